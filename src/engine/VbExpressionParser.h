#pragma once

#include "engine/VbLexer.h"
#include "engine/VbOperators.h"
#include "engine/VbProgram.h"

#include <QStringView>

// Compiles one expression of the language into a VbProgram, with the
// language's precedence from tightest to loosest: ^, unary -, * and /, \,
// Mod, + and -, &, the comparisons (= <> < > <= >= Is), Not, And, Or, Xor,
// Eqv, Imp; all binary operators group left to right.
//
// Names that are neither keywords, constants nor built-in functions read
// as Empty, as an undeclared variable does; calling one is a run-time
// error. Parentheses, calls and prefix operators nest at most MaxNesting
// deep; deeper input raises "Out of stack space" instead of exhausting the
// stack. Throws VbError for syntax errors. Reentrant; any thread.
class VbExpressionParser {
public:
    static constexpr int MaxNesting = 256;

    static VbProgram parse(QStringView source);

private:
    struct Operand {
        bool isLiteral = false;
    };
    struct BinaryOperator {
        VbOperators::Binary op;
        int level;
    };
    class NestingGuard;

    explicit VbExpressionParser(QStringView source);

    void advance();
    bool currentIsKeyword(const char *keyword) const;
    bool binaryOperatorAtCurrent(BinaryOperator *found) const;

    void parseWhole();
    Operand parseExpression(int minimumLevel);
    Operand parseUnary();
    Operand parsePrimary();
    Operand parseName();
    int parseArguments();

    void emitPush(const VbValue &value);
    void emitUnary(VbOperators::Unary op);
    void emitBinary(VbOperators::Binary op, Operand left, Operand right);
    void emitCall(VbInstruction::Kind kind, qint32 index, int argumentCount);

    VbLexer m_lexer;
    VbToken m_current;
    int m_nesting = 0;
    VbProgram m_program;
};
