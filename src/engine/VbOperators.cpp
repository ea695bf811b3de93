/*
 * The language's operators are evaluated on VbValue operands. binary hands each operator to an
 * arithmetic, division, whole-division, power, concatenation, logical or comparison helper. unary
 * handles negation, Not and unary plus. Most helpers first turn a Null operand into a Null result,
 * then convert with the given decimal separator and choose the result subtype from the operands'
 * subtypes. Comparisons also use the literal flags in Operands to decide how a number is compared
 * with text.
 */
#include "engine/VbOperators.h"

#include "engine/VbConvert.h"
#include "engine/VbError.h"
#include "engine/VbNumberText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace VbOperators {
namespace {

using Type = VbValue::Type;

// ---- arithmetic ------------------------------------------------------------

int arithmeticRank(Type type)
{
    // The rank orders Byte < Integer < Long < Single < Double < Currency, and the higher-ranked
    // operand decides the result. For example, Integer + Double gives Double and Currency * Double
    // gives Currency.
    switch (type) {
    case Type::Byte: return 0;
    case Type::Integer: return 1;
    case Type::Long: return 2;
    case Type::Single: return 3;
    case Type::Double: return 4;
    default: return 5;  // Currency
    }
}

Type arithmeticResultType(Type left, Type right)
{
    // A Long does not fit a Single's 24-bit mantissa, so the pair goes to Double.
    if ((left == Type::Single && right == Type::Long) || (left == Type::Long && right == Type::Single))
        return Type::Double;
    return arithmeticRank(left) >= arithmeticRank(right) ? left : right;
}

// For values that are already numbers, where no text is read.
double asDouble(const VbValue &value)
{
    return VbConvert::toDouble(value, QLatin1Char('.'));
}

qint64 currencyUnits(const VbValue &value)
{
    // Whole numbers are scaled exactly, so 3 becomes 30000. Other real values go through
    // currencyUnitsOf.
    if (value.type() == Type::Currency)
        return value.currencyUnits();
    if (value.isWhole())
        return value.wholeValue() * 10000;
    return VbConvert::currencyUnitsOf(value.realValue());
}

qint64 checkedUnits(__int128 units)
{
    // An __int128 holds any sum, difference or product of two qint64 values, so this range test is
    // exact and nothing wraps before it.
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        throw VbError::overflow();
    return qint64(units);
}

// The product of two ten-thousandth counts, back in ten-thousandths.
qint64 currencyProduct(qint64 left, qint64 right)
{
    // A product of unit counts has eight decimal places, so it is divided by 10000 and rounded
    // half to even. 15000 × 15000 gives 22500, which is 2.25. 3 × 5000 = 15000 has a quotient of 1
    // and half a unit left over, so the odd quotient rounds to 2. 1 × 5000 stays 0.
    const __int128 product = __int128(left) * right;
    __int128 quotient = product / 10000;
    const __int128 remainder = product % 10000;
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    // Integer division truncates towards zero, so rounding a negative product moves the quotient
    // down, away from zero.
    const int direction = product < 0 ? -1 : 1;
    if (twice > 10000 || (twice == 10000 && quotient % 2 != 0))
        quotient += direction;
    return checkedUnits(quotient);
}

VbValue currencyArithmetic(Binary op, const VbValue &left, const VbValue &right)
{
    const qint64 a = currencyUnits(left);
    const qint64 b = currencyUnits(right);
    switch (op) {
    // Add and Subtract are done in 128 bits and then range-checked. Every other operator that
    // reaches this point multiplies.
    case Binary::Add: return VbValue::fromCurrencyUnits(checkedUnits(__int128(a) + b));
    case Binary::Subtract: return VbValue::fromCurrencyUnits(checkedUnits(__int128(a) - b));
    default: return VbValue::fromCurrencyUnits(currencyProduct(a, b));
    }
}

// Add and Subtract are handled here and every other operator multiplies. It is used with qint64
// for the whole subtypes and with double for the real ones.
template <typename Number>
Number applyArithmetic(Binary op, Number a, Number b)
{
    switch (op) {
    case Binary::Add: return a + b;
    case Binary::Subtract: return a - b;
    default: return a * b;
    }
}

// + - * on two values already made arithmetic (no Null, no text).
VbValue numericArithmetic(Binary op, const VbValue &left, const VbValue &right)
{
    const Type type = arithmeticResultType(left.type(), right.type());
    switch (type) {
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        // Operands are at most 32-bit, so the exact result fits 64 bits.
        return VbValue::fromWholeNumber(applyArithmetic(op, left.wholeValue(), right.wholeValue()), type);
    case Type::Single: {
        const double result = applyArithmetic(op, asDouble(left), asDouble(right));
        // A Single result larger than FLT_MAX becomes a checked Double rather than an overflow
        // error.
        return std::fabs(result) <= double(FLT_MAX) ? VbValue::fromSingle(result) : VbConvert::checkedDouble(result);
    }
    case Type::Currency:
        return currencyArithmetic(op, left, right);
    default:
        return VbConvert::checkedDouble(applyArithmetic(op, asDouble(left), asDouble(right)));
    }
}

VbValue concatenated(const QString &left, const QString &right)
{
    // The length is checked before the strings are joined, so an oversized result throws before
    // any memory is allocated for it.
    checkTextLength(left.size() + right.size());
    return VbValue::fromString(left + right);
}

VbValue arithmetic(Binary op, const VbValue &left, const VbValue &right, QChar decimalSeparator)
{
    if (left.isNull() || right.isNull())
        return VbValue::null();
    // "ab" + Empty and Empty + "ab" both give "ab". "1" + 2 falls through to numeric addition
    // after toArithmetic.
    if (op == Binary::Add) {
        // "+" joins text with text (or with Empty) and adds everything else.
        if (left.isString() && (right.isString() || right.isEmpty()))
            return concatenated(left.text(), right.text());
        if (left.isEmpty() && right.isString())
            return right;
    }
    return numericArithmetic(op, VbConvert::toArithmetic(left, decimalSeparator),
                             VbConvert::toArithmetic(right, decimalSeparator));
}

VbValue divide(const VbValue &left, const VbValue &right, QChar decimalSeparator)
{
    if (left.isNull() || right.isNull())
        return VbValue::null();
    // "/" always works in Double. Zero divided by zero is an overflow error, and any other number
    // divided by zero is a division-by-zero error.
    const double dividend = VbConvert::toDouble(left, decimalSeparator);
    const double divisor = VbConvert::toDouble(right, decimalSeparator);
    if (divisor == 0)
        throw dividend == 0 ? VbError::overflow() : VbError::divisionByZero();
    return VbConvert::checkedDouble(dividend / divisor);
}

struct WholeOperand {
    qint64 value;
    Type type;
};

// Empty and Boolean count as Integer. Every other subtype is converted by toLong and counts as
// Long.
WholeOperand wholeOperand(const VbValue &value, QChar decimalSeparator)
{
    switch (value.type()) {
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return {value.wholeValue(), value.type()};
    case Type::Empty:
    case Type::Boolean:
        return {value.wholeValue(), Type::Integer};
    default:
        return {VbConvert::toLong(value, decimalSeparator), Type::Long};
    }
}

VbValue wholeDivision(Binary op, const VbValue &left, const VbValue &right, QChar decimalSeparator)
{
    if (left.isNull() || right.isNull())
        return VbValue::null();
    const WholeOperand dividend = wholeOperand(left, decimalSeparator);
    const WholeOperand divisor = wholeOperand(right, decimalSeparator);
    if (divisor.value == 0)
        throw VbError::divisionByZero();
    const qint64 result = op == Binary::IntegerDivide ? dividend.value / divisor.value
                                                      : dividend.value % divisor.value;
    // The result takes the wider operand's subtype, so Byte Mod Integer gives an Integer.
    const Type narrowest = arithmeticRank(dividend.type) >= arithmeticRank(divisor.type) ? dividend.type
                                                                                         : divisor.type;
    return VbValue::fromWholeNumber(result, narrowest);
}

VbValue power(const VbValue &left, const VbValue &right, QChar decimalSeparator)
{
    if (left.isNull() || right.isNull())
        return VbValue::null();
    const double base = VbConvert::toDouble(left, decimalSeparator);
    const double exponent = VbConvert::toDouble(right, decimalSeparator);
    // Power is always computed in Double. (-8)^(1/3) and 0^-1 raise invalid-call errors, while 0^0
    // gives std::pow's 1.
    if ((base < 0 && exponent != std::trunc(exponent)) || (base == 0 && exponent < 0))
        throw VbError::invalidCall();
    return VbConvert::checkedDouble(std::pow(base, exponent));
}

VbValue concatenate(const VbValue &left, const VbValue &right, QChar decimalSeparator)
{
    // Null counts as empty text unless both sides are Null, so "a" & Null gives "a".
    if (left.isNull() && right.isNull())
        return VbValue::null();
    const QString a = left.isNull() ? QString() : VbConvert::toText(left, decimalSeparator);
    const QString b = right.isNull() ? QString() : VbConvert::toText(right, decimalSeparator);
    return concatenated(a, b);
}

// ---- comparison ------------------------------------------------------------

template <typename Number>
int threeWay(Number a, Number b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compareNumbers(const VbValue &left, const VbValue &right)
{
    // Whole pairs are compared exactly in qint64. Pairs that mix whole numbers and Currency are
    // compared in ten-thousandths, so Long 2 is less than Currency 2.0001 (20000 < 20001) with no
    // Double rounding.
    if (left.isWhole() && right.isWhole())
        return threeWay(left.wholeValue(), right.wholeValue());
    const bool exact = (left.isWhole() || left.type() == Type::Currency)
                       && (right.isWhole() || right.type() == Type::Currency);
    if (exact)
        return threeWay(currencyUnits(left), currencyUnits(right));
    return threeWay(asDouble(left), asDouble(right));
}

int compareTexts(const QString &left, const QString &right)
{
    // The comparison is case-sensitive and goes by UTF-16 code units, so "a" sorts after "B".
    return threeWay(QString::compare(left, right, Qt::CaseSensitive), 0);
}

// A number against text: see Operands.
int compareNumberWithText(const VbValue &number, bool numberIsLiteral, const VbValue &text,
                          bool textIsLiteral, QChar decimalSeparator)
{
    // If the number is a literal, the text is read as a Double and compared numerically: literal 5
    // < "10". Otherwise, if the text is a literal, the number is converted to text and compared as
    // text: variable 5 > "10". If neither is a literal, the number always sorts first.
    if (numberIsLiteral)
        return compareNumbers(number, VbValue::fromDouble(VbConvert::toDouble(text, decimalSeparator)));
    if (textIsLiteral)
        return compareTexts(VbConvert::toText(number, decimalSeparator), text.text());
    return -1;
}

int compareValues(const Operands &operands, QChar decimalSeparator)
{
    const VbValue &left = operands.left;
    const VbValue &right = operands.right;
    // Empty acts as "" against text and as 0 against numbers. Two Empty values are equal.
    if (left.isEmpty() && right.isEmpty())
        return 0;
    if (left.isEmpty())
        return right.isString() ? compareTexts(QString(), right.text())
                                : compareNumbers(VbValue::fromInteger(0), right);
    if (right.isEmpty())
        return left.isString() ? compareTexts(left.text(), QString())
                               : compareNumbers(left, VbValue::fromInteger(0));
    if (left.isString() && right.isString())
        return compareTexts(left.text(), right.text());
    if (left.isNumeric() && right.isNumeric())
        return compareNumbers(left, right);
    if (left.isNumeric())
        return compareNumberWithText(left, operands.leftIsLiteral, right, operands.rightIsLiteral,
                                     decimalSeparator);
    // Text on the left and a number on the right: the operands are swapped and the sign of the
    // result is negated.
    return -compareNumberWithText(right, operands.rightIsLiteral, left, operands.leftIsLiteral,
                                  decimalSeparator);
}

bool comparisonHolds(Binary op, int order)
{
    switch (op) {
    case Binary::Equal: return order == 0;
    case Binary::NotEqual: return order != 0;
    case Binary::Less: return order < 0;
    case Binary::Greater: return order > 0;
    case Binary::LessOrEqual: return order <= 0;
    // The default branch is the remaining comparison, ">=".
    default: return order >= 0;
    }
}

VbValue compare(Binary op, const Operands &operands, QChar decimalSeparator)
{
    // Is is checked before Null, so Null Is Nothing raises objectRequired rather than giving Null.
    if (op == Binary::Is) {
        if (!operands.left.isObject() || !operands.right.isObject())
            throw VbError::objectRequired();
        return VbValue::fromBool(true);  // Nothing is the only object
    }
    if (operands.left.isNull() || operands.right.isNull())
        return VbValue::null();
    // Null is checked first, so Null = Nothing gives Null, while 1 = Nothing is a type mismatch.
    if (operands.left.isObject() || operands.right.isObject())
        throw VbError::typeMismatch();
    return VbValue::fromBool(comparisonHolds(op, compareValues(operands, decimalSeparator)));
}

// ---- logical ---------------------------------------------------------------

struct Bits {
    // isNull marks a Null operand, whose value is then ignored except by logicalWithNull.
    bool isNull = false;
    Type type = Type::Integer;  // Boolean, Byte, Integer or Long
    qint64 value = 0;
};

// Empty becomes Integer 0. Text that does not parse as a number is read as a Boolean, -1 or 0.
// Numeric text such as "5" falls through and becomes Long 5, as do Single, Double and Currency
// values.
Bits bitsOf(const VbValue &value, QChar decimalSeparator)
{
    switch (value.type()) {
    case Type::Null:
        return {true, Type::Integer, 0};
    case Type::Empty:
        return {false, Type::Integer, 0};
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return {false, value.type(), value.wholeValue()};
    case Type::String:
        if (VbNumberText::parse(value.text(), decimalSeparator).status == VbNumberText::Parsed::Status::NotANumber)
            return {false, Type::Boolean, VbConvert::toBool(value, decimalSeparator) ? -1 : 0};
        [[fallthrough]];
    default:
        return {false, Type::Long, VbConvert::toLong(value, decimalSeparator)};
    }
}

int logicalRank(Type type)
{
    // Boolean and Integer share rank 1, so Boolean combined with Byte gives Integer, and only Byte
    // with Byte stays Byte.
    switch (type) {
    case Type::Byte: return 0;
    case Type::Long: return 2;
    default: return 1;  // Boolean and Integer
    }
}

Type logicalResultType(Type left, Type right)
{
    // Only two Booleans give a Boolean; True And True stays True rather than becoming -1.
    if (left == Type::Boolean && right == Type::Boolean)
        return Type::Boolean;
    const int rank = std::max(logicalRank(left), logicalRank(right));
    return rank == 0 ? Type::Byte : (rank == 1 ? Type::Integer : Type::Long);
}

// The result is masked to the subtype's width and reinterpreted as signed. So ~0 as Integer is -1,
// Not of Byte 0 is 255, and any nonzero Boolean bits give True.
VbValue fromBits(Type type, qint64 bits)
{
    switch (type) {
    case Type::Boolean: return VbValue::fromBool(bits != 0);
    case Type::Byte: return VbValue::fromByte(bits & 0xFF);
    case Type::Integer: return VbValue::fromInteger(qint16(quint16(bits & 0xFFFF)));
    default: return VbValue::fromLong(qint32(quint32(bits & 0xFFFFFFFF)));
    }
}

bool isAllOnes(const Bits &bits)
{
    // A Byte holds 0..255, so it is all ones at 255. The other subtypes are sign-extended and so
    // need -1.
    return bits.type == Type::Byte ? (bits.value & 0xFF) == 0xFF : bits.value == -1;
}

// The few cases where a Null operand still decides the result.
VbValue logicalWithNull(Binary op, const Bits &left, const Bits &right)
{
    // Only these cases decide the result despite a Null: False And Null gives False, Null Or -1
    // gives -1, Null Imp -1 gives -1, and False Imp Null gives True. The result takes the known
    // operand's subtype alone. Xor, Eqv and every other case give Null.
    if (left.isNull && right.isNull)
        return VbValue::null();
    const Bits &known = left.isNull ? right : left;
    switch (op) {
    case Binary::And:
        return known.value == 0 ? fromBits(known.type, 0) : VbValue::null();
    case Binary::Or:
        return isAllOnes(known) ? fromBits(known.type, known.value) : VbValue::null();
    case Binary::Imp:
        if (left.isNull)
            return isAllOnes(right) ? fromBits(right.type, right.value) : VbValue::null();
        return left.value == 0 ? fromBits(left.type, -1) : VbValue::null();
    default:
        return VbValue::null();
    }
}

VbValue logical(Binary op, const VbValue &leftValue, const VbValue &rightValue, QChar decimalSeparator)
{
    // The object check comes before the Null check, so Nothing And Null is a type mismatch.
    if (leftValue.isObject() || rightValue.isObject())
        throw VbError::typeMismatch();
    const Bits left = bitsOf(leftValue, decimalSeparator);
    const Bits right = bitsOf(rightValue, decimalSeparator);
    if (left.isNull || right.isNull)
        return logicalWithNull(op, left, right);
    const qint64 a = left.value;
    const qint64 b = right.value;
    qint64 result = 0;
    switch (op) {
    case Binary::And: result = a & b; break;
    case Binary::Or: result = a | b; break;
    case Binary::Xor: result = a ^ b; break;
    case Binary::Eqv: result = ~(a ^ b); break;
    default: result = ~a | b; break;  // Imp
    }
    // The operands are sign-extended or 0..255, so operating on 64 bits and then masking gives the
    // right low bits. For example, 12 And 10 is 8 and 5 Xor 3 is 6.
    return fromBits(logicalResultType(left.type, right.type), result);
}

VbValue negate(const VbValue &operand, QChar decimalSeparator)
{
    // Empty, Boolean and Byte come out as Integer, so negating Byte 200 gives Integer -200.
    // Negating the smallest Currency overflows through checkedUnits. Text and other subtypes come
    // out as a Double.
    switch (operand.type()) {
    case Type::Null:
        return operand;
    case Type::Empty:
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
        return VbValue::fromWholeNumber(-operand.wholeValue(), Type::Integer);
    case Type::Long:
        return VbValue::fromWholeNumber(-operand.wholeValue(), Type::Long);
    case Type::Single:
        return VbValue::fromSingle(-operand.realValue());
    case Type::Double:
        return VbValue::fromDouble(-operand.realValue());
    case Type::Currency:
        return VbValue::fromCurrencyUnits(checkedUnits(-__int128(operand.currencyUnits())));
    default:
        return VbValue::fromDouble(-VbConvert::toDouble(operand, decimalSeparator));
    }
}

VbValue logicalNot(const VbValue &operand, QChar decimalSeparator)
{
    if (operand.isObject())
        throw VbError::typeMismatch();
    const Bits bits = bitsOf(operand, decimalSeparator);
    // Not flips every bit within the subtype, so Not 5 is -6 and Not True is False.
    return bits.isNull ? VbValue::null() : fromBits(bits.type, ~bits.value);
}

}  // namespace

void checkTextLength(qsizetype length)
{
    // Text longer than MaxTextLength throws outOfMemory instead of being built.
    if (length > MaxTextLength)
        throw VbError::outOfMemory();
}

VbValue binary(Binary op, const Operands &operands, QChar decimalSeparator)
{
    const VbValue &left = operands.left;
    const VbValue &right = operands.right;
    // The default branch is the comparisons, including Is. It receives the whole Operands because
    // only comparisons use the literal flags.
    switch (op) {
    case Binary::Add:
    case Binary::Subtract:
    case Binary::Multiply:
        return arithmetic(op, left, right, decimalSeparator);
    case Binary::Divide:
        return divide(left, right, decimalSeparator);
    case Binary::IntegerDivide:
    case Binary::Modulo:
        return wholeDivision(op, left, right, decimalSeparator);
    case Binary::Power:
        return power(left, right, decimalSeparator);
    case Binary::Concatenate:
        return concatenate(left, right, decimalSeparator);
    case Binary::And:
    case Binary::Or:
    case Binary::Xor:
    case Binary::Eqv:
    case Binary::Imp:
        return logical(op, left, right, decimalSeparator);
    default:
        return compare(op, operands, decimalSeparator);
    }
}

VbValue unary(Unary op, const VbValue &operand, QChar decimalSeparator)
{
    switch (op) {
    case Unary::Negate:
        return negate(operand, decimalSeparator);
    case Unary::Not:
        return logicalNot(operand, decimalSeparator);
    // Unary plus returns the operand unchanged, with no conversion, even for text or Null.
    case Unary::Plus:
        break;
    }
    return operand;
}

}  // namespace VbOperators
