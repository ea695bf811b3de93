#pragma once

#include "engine/KeyState.h"

#include <QString>
#include <functional>

// RunCommandLine(line, record-in-history, quiet, keys held): the command
// dispatch, handed in by the program. True when the command box is to be
// emptied (false for a calculator line, whose result stays in the box).
using CommandLineRunner = std::function<bool(const QString &line, bool recordInHistory, bool quiet, KeyState keys)>;
