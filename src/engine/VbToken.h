#pragma once

#include "engine/VbValue.h"

#include <QString>

// One token of an expression. Keywords (And, Mod, Not, True, ...) arrive as
// identifiers; the parser tells them apart ignoring letter case.
struct VbToken {
    enum class Kind { End, Number, Text, Identifier, Symbol, LeftParenthesis, RightParenthesis, Comma };

    Kind kind = Kind::End;
    QString spelling;  // identifier name or operator symbol ("+", "<=", ...)
    VbValue value;     // the literal's value for Number and Text
};
