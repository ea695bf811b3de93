/*
 * Compiles an expression straight into postfix form with precedence climbing. Operands emit Push
 * or Call instructions. An operator is emitted after both of its operands, so VbEvaluator::run
 * needs only a stack. Constants, functions and unknown names go into side tables that instructions
 * refer to by index. NestingGuard counts parentheses, argument lists and prefix operators, and
 * throws 28 beyond MaxNesting.
 */
#include "engine/VbExpressionParser.h"

#include "engine/VbConstants.h"
#include "engine/VbError.h"
#include "engine/VbFunctions.h"

namespace {

using Binary = VbOperators::Binary;

// Binding strength, loosest first; prefix Not and unary minus sit between.
enum Level {
    ImpLevel = 1, EqvLevel, XorLevel, OrLevel, AndLevel, NotLevel, ComparisonLevel, ConcatenationLevel,
    AdditionLevel, ModuloLevel, IntegerDivisionLevel, MultiplicationLevel, NegationLevel, PowerLevel
};

struct NamedOperator {
    const char *spelling;
    Binary op;
    int level;
};

// These arrive as identifier tokens and match without regard to case. Is shares the comparison
// level.
constexpr NamedOperator keywordOperators[] = {
    {"Imp", Binary::Imp, ImpLevel}, {"Eqv", Binary::Eqv, EqvLevel},     {"Xor", Binary::Xor, XorLevel},
    {"Or", Binary::Or, OrLevel},    {"And", Binary::And, AndLevel},     {"Is", Binary::Is, ComparisonLevel},
    {"Mod", Binary::Modulo, ModuloLevel},
};

// These match their token spelling exactly. * and / share one level.
constexpr NamedOperator symbolOperators[] = {
    {"=", Binary::Equal, ComparisonLevel},         {"<>", Binary::NotEqual, ComparisonLevel},
    {"<", Binary::Less, ComparisonLevel},          {">", Binary::Greater, ComparisonLevel},
    {"<=", Binary::LessOrEqual, ComparisonLevel},  {">=", Binary::GreaterOrEqual, ComparisonLevel},
    {"&", Binary::Concatenate, ConcatenationLevel}, {"+", Binary::Add, AdditionLevel},
    {"-", Binary::Subtract, AdditionLevel},        {"\\", Binary::IntegerDivide, IntegerDivisionLevel},
    {"*", Binary::Multiply, MultiplicationLevel},  {"/", Binary::Divide, MultiplicationLevel},
    {"^", Binary::Power, PowerLevel},
};

// These words cannot be names: "Mod" on its own as an operand is a syntax error.
bool isReservedWord(const QString &name)
{
    for (const NamedOperator &keyword : keywordOperators) {
        if (name.compare(QLatin1String(keyword.spelling), Qt::CaseInsensitive) == 0)
            return true;
    }
    return name.compare(QLatin1String("Not"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Counts one level of nesting for as long as it lives.
class VbExpressionParser::NestingGuard {
public:
    explicit NestingGuard(int &nesting) : m_nesting(nesting)
    {
        if (++m_nesting > MaxNesting)
            throw VbError::outOfStackSpace();
    }
    ~NestingGuard() { --m_nesting; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

private:
    int &m_nesting;
};

// Each call uses a fresh parser, and the finished program is moved out of it.
VbProgram VbExpressionParser::parse(QStringView source)
{
    VbExpressionParser parser(source);
    parser.parseWhole();
    return std::move(parser.m_program);
}

VbExpressionParser::VbExpressionParser(QStringView source) : m_lexer(source)
{
    // Reads the first token, so m_current always holds the lookahead.
    advance();
}

void VbExpressionParser::advance()
{
    m_current = m_lexer.next();
}

bool VbExpressionParser::currentIsKeyword(const char *keyword) const
{
    return m_current.kind == VbToken::Kind::Identifier
           && m_current.spelling.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool VbExpressionParser::binaryOperatorAtCurrent(BinaryOperator *found) const
{
    if (m_current.kind == VbToken::Kind::Identifier) {
        for (const NamedOperator &keyword : keywordOperators) {
            if (currentIsKeyword(keyword.spelling)) {
                *found = {keyword.op, keyword.level};
                return true;
            }
        }
    } else if (m_current.kind == VbToken::Kind::Symbol) {
        for (const NamedOperator &symbol : symbolOperators) {
            if (m_current.spelling == QLatin1String(symbol.spelling)) {
                *found = {symbol.op, symbol.level};
                return true;
            }
        }
    }
    return false;
}

void VbExpressionParser::parseWhole()
{
    // An empty source gives an empty program, which evaluates to Empty.
    if (m_current.kind == VbToken::Kind::End)
        return;
    parseExpression(ImpLevel);
    // A stray ")" is reported as a syntax error rather than as expected end of statement.
    if (m_current.kind == VbToken::Kind::RightParenthesis)
        throw VbError::syntaxError();
    if (m_current.kind != VbToken::Kind::End)
        throw VbError::expectedEndOfStatement();
}

// The right side is parsed at level + 1, so operators of equal level group to the left. 1-2-3
// emits push 1, push 2, sub, push 3, sub, and 2^3^2 is (2^3)^2, which is 64.
VbExpressionParser::Operand VbExpressionParser::parseExpression(int minimumLevel)
{
    Operand left = parseUnary();
    BinaryOperator found{};
    while (binaryOperatorAtCurrent(&found) && found.level >= minimumLevel) {
        advance();
        const Operand right = parseExpression(found.level + 1);
        emitBinary(found.op, left, right);
        // The result of an operator is never a literal.
        left = Operand{};
    }
    return left;
}

VbExpressionParser::Operand VbExpressionParser::parseUnary()
{
    if (currentIsKeyword("Not")) {
        NestingGuard guard(m_nesting);
        advance();
        // Parsing from the comparison level keeps comparisons and tighter operators inside Not:
        // Not a = b is Not (a = b), while Not a And b is (Not a) And b.
        parseExpression(ComparisonLevel);
        emitUnary(VbOperators::Unary::Not);
        return {};
    }
    const bool minus = m_current.kind == VbToken::Kind::Symbol && m_current.spelling == QLatin1String("-");
    const bool plus = m_current.kind == VbToken::Kind::Symbol && m_current.spelling == QLatin1String("+");
    if (minus || plus) {
        NestingGuard guard(m_nesting);
        advance();
        // Only ^ binds tighter than a sign: -2^2 is -(2^2). A signed literal
        // still counts as a literal.
        const Operand operand = parseExpression(PowerLevel);
        emitUnary(minus ? VbOperators::Unary::Negate : VbOperators::Unary::Plus);
        return operand;
    }
    return parsePrimary();
}

VbExpressionParser::Operand VbExpressionParser::parsePrimary()
{
    switch (m_current.kind) {
    case VbToken::Kind::Number:
    case VbToken::Kind::Text:
        emitPush(m_current.value);
        advance();
        // Number and text tokens carry their value and are marked literal.
        return {true};
    case VbToken::Kind::LeftParenthesis: {
        // The grouped expression is marked not literal, so (1) no longer counts as one.
        NestingGuard guard(m_nesting);
        advance();
        parseExpression(ImpLevel);
        if (m_current.kind != VbToken::Kind::RightParenthesis)
            throw VbError::expectedClosingParenthesis();
        advance();
        return {};
    }
    case VbToken::Kind::Identifier:
        return parseName();
    default:
        throw VbError::syntaxError();
    }
}

VbExpressionParser::Operand VbExpressionParser::parseName()
{
    const QString name = m_current.spelling;
    if (isReservedWord(name))
        throw VbError::syntaxError();
    // Constants are tried before functions and pushed as literals, so vbTab is text.
    if (const std::optional<VbValue> constant = VbConstants::find(name)) {
        emitPush(*constant);
        advance();
        return {true};
    }
    advance();
    const VbFunction *function = VbFunctions::find(name);
    // Only a following "(" makes a call. A known function without one is called with no arguments,
    // and the evaluator checks that count.
    const bool hasArguments = m_current.kind == VbToken::Kind::LeftParenthesis;
    if (!function && !hasArguments) {
        emitPush(VbValue());  // an undeclared variable is Empty
        return {};
    }
    const int argumentCount = hasArguments ? parseArguments() : 0;
    if (function) {
        m_program.functions.append(function);
        emitCall(VbInstruction::Kind::Call, qint32(m_program.functions.size() - 1), argumentCount);
    } else {
        // The arguments are still compiled, so they are evaluated, and their own errors raised,
        // before the unknown-name error.
        m_program.unknownNames.append(name);
        emitCall(VbInstruction::Kind::CallUnknown, qint32(m_program.unknownNames.size() - 1), argumentCount);
    }
    return {};
}

// "()" gives 0 arguments. "f(1,)" fails in parsePrimary, because ")" cannot start an expression.
int VbExpressionParser::parseArguments()
{
    NestingGuard guard(m_nesting);
    advance();  // "("
    int count = 0;
    if (m_current.kind != VbToken::Kind::RightParenthesis) {
        for (;;) {
            parseExpression(ImpLevel);
            ++count;
            if (m_current.kind != VbToken::Kind::Comma)
                break;
            advance();
        }
    }
    if (m_current.kind != VbToken::Kind::RightParenthesis)
        throw VbError::expectedClosingParenthesis();
    advance();
    return count;
}

void VbExpressionParser::emitPush(const VbValue &value)
{
    m_program.constants.append(value);
    VbInstruction instruction;
    instruction.kind = VbInstruction::Kind::Push;
    // Each push appends its own constant, so the index is always the last slot.
    instruction.index = qint32(m_program.constants.size() - 1);
    m_program.code.append(instruction);
}

void VbExpressionParser::emitUnary(VbOperators::Unary op)
{
    VbInstruction instruction;
    instruction.kind = VbInstruction::Kind::Unary;
    // The operator is stored as one byte, and the evaluator casts it back to its enum.
    instruction.op = quint8(op);
    m_program.code.append(instruction);
}

void VbExpressionParser::emitBinary(VbOperators::Binary op, Operand left, Operand right)
{
    VbInstruction instruction;
    instruction.kind = VbInstruction::Kind::Binary;
    instruction.op = quint8(op);
    instruction.leftIsLiteral = left.isLiteral;
    instruction.rightIsLiteral = right.isLiteral;
    m_program.code.append(instruction);
}

void VbExpressionParser::emitCall(VbInstruction::Kind kind, qint32 index, int argumentCount)
{
    VbInstruction instruction;
    instruction.kind = kind;
    instruction.index = index;
    instruction.argumentCount = argumentCount;
    m_program.code.append(instruction);
}
