#pragma once

#include "engine/VbValue.h"

#include <QChar>
#include <QList>
#include <QStringView>

class VbRandom;

// What a built-in function may use besides its arguments.
struct VbCallContext {
    QChar decimalSeparator;
    VbRandom &random;
};

using VbFunctionBody = VbValue (*)(const QList<VbValue> &arguments, VbCallContext &context);

// One built-in function of the expression language. The evaluator checks
// the argument count against minArguments..maxArguments before calling the
// body; a body throws VbError for bad arguments.
struct VbFunction {
    const char *name;
    int minArguments;
    int maxArguments;
    VbFunctionBody body;
};

// The built-in functions: math (Abs Atn Cos Exp Fix Hex Int Log Oct Rnd
// Round Sgn Sin Sqr Tan), conversions (CBool CByte CCur CDbl CInt CLng CSng
// CStr and the Is.../TypeName/VarType tests) and text (Asc AscW Chr ChrW
// InStr InStrRev LCase Left Len LTrim Mid Replace Right RTrim Space StrComp
// String StrReverse Trim UCase). Lookup ignores letter case. The table is
// built once; any thread may read it.
namespace VbFunctions {

const VbFunction *find(QStringView name);

// The groups the table is built from (one source file each).
QList<VbFunction> mathFunctions();
QList<VbFunction> conversionFunctions();
QList<VbFunction> textFunctions();

}  // namespace VbFunctions
