#pragma once

#include "engine/VbFunctions.h"
#include "engine/VbProgram.h"

// Runs a compiled expression on a value stack (no recursion, so a long
// expression cannot exhaust the call stack) and returns its value. Throws
// VbError for run-time errors: a wrong argument count (450), a call of an
// unknown name (13) and whatever the operators and functions raise.
namespace VbEvaluator {

VbValue run(const VbProgram &program, VbCallContext &context);

}  // namespace VbEvaluator
