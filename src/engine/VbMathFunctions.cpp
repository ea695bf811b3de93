// Abs Atn Cos Exp Fix Hex Int Log Oct Rnd Round Sgn Sin Sqr Tan.
#include "engine/VbConvert.h"
#include "engine/VbError.h"
#include "engine/VbFunctions.h"
#include "engine/VbRandom.h"

#include <cmath>
#include <limits>

namespace {

using Type = VbValue::Type;
using Arguments = QList<VbValue>;

// The conversion uses the call's decimal separator, which matters when the argument is text.
double realArgument(const VbValue &value, const VbCallContext &context)
{
    return VbConvert::toDouble(value, context.decimalSeparator);
}

// Functions of one Double that give a Double; Null in, Null out.
template <double (*Function)(double)>
VbValue realFunction(const Arguments &arguments, VbCallContext &context)
{
    // Null is returned before any conversion. Every other result passes through checkedDouble, so
    // an infinite result such as Exp(1000) is not returned as a plain Double.
    if (arguments[0].isNull())
        return VbValue::null();
    return VbConvert::checkedDouble(Function(realArgument(arguments[0], context)));
}

double arcTangent(double x) { return std::atan(x); }
double cosine(double x) { return std::cos(x); }
double sine(double x) { return std::sin(x); }
double tangent(double x) { return std::tan(x); }
double exponential(double x) { return std::exp(x); }

// Log of zero or of a negative number raises an invalid-call error instead of returning -inf or
// NaN.
double naturalLogarithm(double x)
{
    if (x <= 0)
        throw VbError::invalidCall();
    return std::log(x);
}

// -0.0 is not less than zero, so Sqr(-0) passes and returns -0.0 from std::sqrt.
double squareRoot(double x)
{
    if (x < 0)
        throw VbError::invalidCall();
    return std::sqrt(x);
}

// Applies a whole-number rounding (towards zero, down, half to even) while
// keeping the argument's subtype, as Fix, Int and Round do.
template <typename Rounding>
VbValue keepingType(const VbValue &value, const VbCallContext &context, Rounding round)
{
    // Null and the whole subtypes are already whole, so they come back unchanged. Empty and
    // Boolean come back as Integer.
    switch (value.type()) {
    case Type::Null:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return value;
    case Type::Empty:
    case Type::Boolean:
        return VbValue::fromInteger(value.wholeValue());
    // A Single is rounded in double precision and then stored back as a Single.
    case Type::Single:
        return VbValue::fromSingle(round(value.realValue()));
    // A Currency is rounded as a Double and converted back to units. For example, Fix of Currency
    // 1.5 gives Currency 1.
    case Type::Currency:
        return VbValue::fromCurrencyUnits(VbConvert::currencyUnitsOf(round(realArgument(value, context))));
    // Every other subtype, such as Double or text, comes out as a Double.
    default:
        return VbValue::fromDouble(round(realArgument(value, context)));
    }
}

VbValue fixFunction(const Arguments &arguments, VbCallContext &context)
{
    // std::trunc rounds towards zero, so Fix(-2.5) is -2.
    return keepingType(arguments[0], context, [](double x) { return std::trunc(x); });
}

VbValue intFunction(const Arguments &arguments, VbCallContext &context)
{
    // std::floor rounds downwards, so Int(-2.5) is -3.
    return keepingType(arguments[0], context, [](double x) { return std::floor(x); });
}

// The value is scaled by 10^decimals, rounded half to even and scaled back. For example,
// Round(0.125, 2) scales to 12.5, rounds to 12 and gives 0.12. A very large decimals makes the
// scale infinite, and the value is then returned unchanged.
double roundedToDecimals(double value, qint64 decimals)
{
    const double scale = std::pow(10.0, double(decimals));
    const double scaled = value * scale;
    // Beyond 2^52 a Double has no fraction left at that many decimals.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return value;
    return VbConvert::roundHalfEven(scaled) / scale;
}

VbValue roundFunction(const Arguments &arguments, VbCallContext &context)
{
    // The number of decimals defaults to 0 and is converted with toLong. A negative count raises
    // an invalid-call error.
    qint64 decimals = 0;
    if (arguments.size() > 1)
        decimals = VbConvert::toLong(arguments[1], context.decimalSeparator);
    if (decimals < 0)
        throw VbError::invalidCall();
    return keepingType(arguments[0], context,
                       [decimals](double x) { return roundedToDecimals(x, decimals); });
}

// The subtype is kept. Byte is returned unchanged, and Empty and Boolean come out as Integer.
VbValue absFunction(const Arguments &arguments, VbCallContext &context)
{
    const VbValue &value = arguments[0];
    switch (value.type()) {
    case Type::Null:
    case Type::Byte:
        return value;
    case Type::Empty:
    case Type::Boolean:
    case Type::Integer:
        return VbValue::fromWholeNumber(std::abs(value.wholeValue()), Type::Integer);
    case Type::Long:
        return VbValue::fromWholeNumber(std::abs(value.wholeValue()), Type::Long);
    case Type::Single:
        return VbValue::fromSingle(std::fabs(value.realValue()));
    case Type::Currency:
        // The smallest Currency unit count has no positive counterpart in qint64, so taking its
        // absolute value would overflow.
        if (value.currencyUnits() == std::numeric_limits<qint64>::min())
            throw VbError::overflow();
        return VbValue::fromCurrencyUnits(std::abs(value.currencyUnits()));
    default:
        return VbValue::fromDouble(std::fabs(realArgument(value, context)));
    }
}

VbValue sgnFunction(const Arguments &arguments, VbCallContext &context)
{
    if (arguments[0].isNull())
        return VbValue::null();
    // For a Currency, the sign is taken from the raw unit count rather than from a Double
    // conversion. The result is always an Integer -1, 0 or 1.
    const double value = arguments[0].type() == Type::Currency ? double(arguments[0].currencyUnits())
                                                                : realArgument(arguments[0], context);
    return VbValue::fromInteger(value > 0 ? 1 : (value < 0 ? -1 : 0));
}

// Hex and Oct show negative numbers in two's complement: 16 bits for the
// 16-bit subtypes, 32 bits for everything else.
VbValue radixText(const VbValue &value, const VbCallContext &context, int radix)
{
    // Null is returned as it is. Empty leaves bits at 0, which prints as "0".
    if (value.isNull())
        return value;
    quint32 bits = 0;
    switch (value.type()) {
    case Type::Empty:
        break;
    // These subtypes are shown with 16 bits. Integer -1 becomes 0xFFFF, which is "FFFF" in Hex,
    // and Byte 255 is "FF".
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
        bits = quint16(value.wholeValue());
        break;
    default:
        // All other subtypes go through toLong and keep 32 bits, so Long -1 is "FFFFFFFF".
        bits = quint32(VbConvert::toLong(value, context.decimalSeparator));
        break;
    }
    // QString::number writes radix digits in lower case, so the text is upper-cased to give "FF"
    // rather than "ff".
    return VbValue::fromString(QString::number(bits, radix).toUpper());
}

VbValue hexFunction(const Arguments &arguments, VbCallContext &context)
{
    return radixText(arguments[0], context, 16);
}

VbValue octFunction(const Arguments &arguments, VbCallContext &context)
{
    return radixText(arguments[0], context, 8);
}

VbValue rndFunction(const Arguments &arguments, VbCallContext &context)
{
    // With no argument, Rnd behaves as Rnd(1). VbRandom::next decides what the number means, and
    // the result is a Single.
    const double number = arguments.isEmpty() ? 1.0 : realArgument(arguments[0], context);
    return VbValue::fromSingle(context.random.next(number));
}

}  // namespace

QList<VbFunction> VbFunctions::mathFunctions()
{
    // Each entry gives the name, the smallest and largest argument counts, and the body. Rnd takes
    // 0 or 1 arguments and Round takes 1 or 2; all the others take exactly 1.
    return {
        {"Abs", 1, 1, absFunction},
        {"Atn", 1, 1, realFunction<arcTangent>},
        {"Cos", 1, 1, realFunction<cosine>},
        {"Exp", 1, 1, realFunction<exponential>},
        {"Fix", 1, 1, fixFunction},
        {"Hex", 1, 1, hexFunction},
        {"Int", 1, 1, intFunction},
        {"Log", 1, 1, realFunction<naturalLogarithm>},
        {"Oct", 1, 1, octFunction},
        {"Rnd", 0, 1, rndFunction},
        {"Round", 1, 2, roundFunction},
        {"Sgn", 1, 1, sgnFunction},
        {"Sin", 1, 1, realFunction<sine>},
        {"Sqr", 1, 1, realFunction<squareRoot>},
        {"Tan", 1, 1, realFunction<tangent>},
    };
}
