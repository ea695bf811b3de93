#pragma once

#include "engine/VbValue.h"

#include <QList>
#include <QStringList>

struct VbFunction;

// One step of a compiled expression, run on a value stack.
struct VbInstruction {
    enum class Kind : quint8 {
        Push,         // constants[index]
        Unary,        // VbOperators::Unary(op) on the top value
        Binary,       // VbOperators::Binary(op) on the two top values
        Call,         // functions[index] with argumentCount values
        CallUnknown,  // a call of unknownNames[index]: a run-time error
    };

    Kind kind = Kind::Push;
    quint8 op = 0;
    bool leftIsLiteral = false;
    bool rightIsLiteral = false;
    qint32 index = 0;
    qint32 argumentCount = 0;
};

// An expression compiled to postfix order. Empty code is the empty
// expression, whose value is Empty.
struct VbProgram {
    QList<VbInstruction> code;
    QList<VbValue> constants;
    QList<const VbFunction *> functions;
    QStringList unknownNames;
};
