#pragma once

#include "engine/VbValue.h"

#include <QChar>

// The operators of the expression language with its typing rules:
// Integer -> Long -> Double promotion on overflow for + - *, "/" and "^"
// always Double, "\" and Mod on operands rounded to whole numbers, "&" on
// text, comparisons that compare numbers as numbers and text as text, and
// Not/And/Or/Xor/Eqv/Imp bitwise on whole numbers (logical on Booleans).
// Null propagates as the language propagates it. Errors are thrown as
// VbError. Pure functions; any thread.
namespace VbOperators {

enum class Binary {
    Power, Multiply, Divide, IntegerDivide, Modulo, Add, Subtract, Concatenate,
    Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Is,
    And, Or, Xor, Eqv, Imp
};

enum class Unary { Negate, Plus, Not };

// A literal in the source is "hard": compared with text of the other kind,
// it decides whether the comparison is numeric (a hard number) or textual
// (a hard string). Two values that are not literals compare a number as
// less than any text.
struct Operands {
    const VbValue &left;
    const VbValue &right;
    bool leftIsLiteral = false;
    bool rightIsLiteral = false;
};

VbValue binary(Binary op, const Operands &operands, QChar decimalSeparator);
VbValue unary(Unary op, const VbValue &operand, QChar decimalSeparator);

// Text results longer than this raise Out of memory rather than exhausting
// it (String(1E9, "x"), repeated doubling with "&").
constexpr qsizetype MaxTextLength = qsizetype(1) << 24;
void checkTextLength(qsizetype length);

}  // namespace VbOperators
