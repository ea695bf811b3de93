#include "engine/VbConvert.h"

#include "engine/VbError.h"
#include "engine/VbNumberText.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace VbConvert {
namespace {

// An overflow throws 6 at once. NotANumber breaks out of the switch and reaches the type-mismatch
// throw below.
double parsedNumber(const QString &text, QChar decimalSeparator)
{
    const VbNumberText::Parsed parsed = VbNumberText::parse(text, decimalSeparator);
    switch (parsed.status) {
    case VbNumberText::Parsed::Status::Ok:
        return parsed.value;
    case VbNumberText::Parsed::Status::Overflow:
        throw VbError::overflow();
    case VbNumberText::Parsed::Status::NotANumber:
        break;
    }
    throw VbError::typeMismatch();
}

// Rounds before checking the range. CByte(255.4) becomes 255 and passes, CByte(255.5) becomes 256
// and overflows, and -0.5 rounds to 0 and passes.
double roundedInRange(const VbValue &value, QChar decimalSeparator, double lowest, double highest)
{
    const double rounded = roundHalfEven(toDouble(value, decimalSeparator));
    if (rounded < lowest || rounded > highest)
        throw VbError::overflow();
    return rounded;
}

}  // namespace

// 2.5: floor 2, fraction 0.5, 2 is even, so 2. 3.5 gives 4. -2.5: floor -3, fmod(-3, 2) is -1, so
// the result is -2.
double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

double toDouble(const VbValue &value, QChar decimalSeparator)
{
    switch (value.type()) {
    case VbValue::Type::Empty:
        return 0;
    case VbValue::Type::Null:
        throw VbError::invalidUseOfNull();
    case VbValue::Type::Boolean:
    case VbValue::Type::Byte:
    case VbValue::Type::Integer:
    case VbValue::Type::Long:
        return double(value.wholeValue());
    case VbValue::Type::Single:
    case VbValue::Type::Double:
        return value.realValue();
    case VbValue::Type::Currency:
        // Units are ten-thousandths: 12345 units read as 1.2345.
        return double(value.currencyUnits()) / 10000.0;
    case VbValue::Type::String:
        return parsedNumber(value.text(), decimalSeparator);
    case VbValue::Type::Object:
        break;
    }
    throw VbError::typeMismatch();
}

qint64 toLong(const VbValue &value, QChar decimalSeparator)
{
    // A value whose isWhole holds is returned as its whole value without rounding or a range
    // check. Other values are rounded and limited to the 32-bit range.
    if (value.isWhole())
        return value.wholeValue();
    return qint64(roundedInRange(value, decimalSeparator, std::numeric_limits<qint32>::min(),
                                 std::numeric_limits<qint32>::max()));
}

VbValue toArithmetic(const VbValue &value, QChar decimalSeparator)
{
    switch (value.type()) {
    case VbValue::Type::Empty:
        return VbValue::fromInteger(0);
    case VbValue::Type::Boolean:
        return VbValue::fromInteger(value.wholeValue());
    case VbValue::Type::String:
        return VbValue::fromDouble(parsedNumber(value.text(), decimalSeparator));
    case VbValue::Type::Object:
        throw VbError::typeMismatch();
    default:
        // Null and the numeric subtypes pass through unchanged.
        return value;
    }
}

QString toText(const VbValue &value, QChar decimalSeparator)
{
    switch (value.type()) {
    case VbValue::Type::Empty:
        return {};
    case VbValue::Type::Null:
        throw VbError::invalidUseOfNull();
    case VbValue::Type::Boolean:
        // Uses the words True and False whatever the decimal separator. Numbers below use the
        // separator.
        return value.wholeValue() ? QStringLiteral("True") : QStringLiteral("False");
    case VbValue::Type::Byte:
    case VbValue::Type::Integer:
    case VbValue::Type::Long:
        return QString::number(value.wholeValue());
    case VbValue::Type::Single:
        return VbNumberText::formatSingle(value.realValue(), decimalSeparator);
    case VbValue::Type::Double:
        return VbNumberText::formatDouble(value.realValue(), decimalSeparator);
    case VbValue::Type::Currency:
        return VbNumberText::formatCurrency(value.currencyUnits(), decimalSeparator);
    case VbValue::Type::String:
        return value.text();
    case VbValue::Type::Object:
        break;
    }
    throw VbError::typeMismatch();
}

// Text is first compared with True and False, ignoring case and surrounding blanks, so " true " is
// true. Other text is read as a number: "0" is false and "abc" throws 13.
bool toBool(const VbValue &value, QChar decimalSeparator)
{
    if (value.isString()) {
        const QString word = value.text().trimmed();
        if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Currency is tested on its units without going through a double.
    if (value.type() == VbValue::Type::Currency)
        return value.currencyUnits() != 0;
    return toDouble(value, decimalSeparator) != 0;
}

VbValue toByte(const VbValue &value, QChar decimalSeparator)
{
    return VbValue::fromByte(qint64(roundedInRange(value, decimalSeparator, 0, 255)));
}

VbValue toInteger(const VbValue &value, QChar decimalSeparator)
{
    return VbValue::fromInteger(qint64(roundedInRange(value, decimalSeparator, std::numeric_limits<qint16>::min(),
                                                      std::numeric_limits<qint16>::max())));
}

VbValue toLongValue(const VbValue &value, QChar decimalSeparator)
{
    return VbValue::fromLong(toLong(value, decimalSeparator));
}

VbValue toSingle(const VbValue &value, QChar decimalSeparator)
{
    const double number = toDouble(value, decimalSeparator);
    // The magnitude is checked against FLT_MAX before narrowing, so 1e39 and infinity throw 6.
    if (std::fabs(number) > double(FLT_MAX))
        throw VbError::overflow();
    return VbValue::fromSingle(number);
}

VbValue toDoubleValue(const VbValue &value, QChar decimalSeparator)
{
    return VbValue::fromDouble(toDouble(value, decimalSeparator));
}

VbValue toCurrency(const VbValue &value, QChar decimalSeparator)
{
    if (value.type() == VbValue::Type::Currency)
        return value;
    // Whole values are scaled straight to units without a double: 3 becomes 30000.
    if (value.isWhole())
        return VbValue::fromCurrencyUnits(value.wholeValue() * 10000);
    return VbValue::fromCurrencyUnits(currencyUnitsOf(toDouble(value, decimalSeparator)));
}

VbValue checkedDouble(double value)
{
    // Rejects both infinities and NaN.
    if (!std::isfinite(value))
        throw VbError::overflow();
    return VbValue::fromDouble(value);
}

qint64 currencyUnitsOf(double value)
{
    // 1.23456 gives about 12345.6 units, which rounds to 12346.
    const double units = roundHalfEven(value * 10000.0);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // The negated test also rejects NaN, because every comparison with NaN is false. -2^63 is
    // accepted, since it is the qint64 minimum.
    if (!(units < limit && units >= -limit))
        throw VbError::overflow();
    return qint64(units);
}

}  // namespace VbConvert
