/*
 * Builds tagged values. Each factory sets the type and fills one payload: the whole field for
 * Boolean, Byte, Integer, Long and Currency, the real field for Single and Double, or the text.
 * fromWholeNumber picks the narrowest whole type that holds a number. The queries classify a value
 * or give its type name and VarType code.
 */
#include "engine/VbValue.h"

#include <limits>

VbValue VbValue::null()
{
    VbValue value;
    value.m_type = Type::Null;
    return value;
}

// Nothing is the Object type with no payload, and typeName reports it as "Nothing".
VbValue VbValue::nothing()
{
    VbValue value;
    value.m_type = Type::Object;
    return value;
}

VbValue VbValue::fromBool(bool truth)
{
    VbValue value;
    value.m_type = Type::Boolean;
    // True is stored as -1, with all bits set, so the bitwise operators give logical results on
    // Booleans.
    value.m_whole = truth ? -1 : 0;
    return value;
}

VbValue VbValue::fromByte(qint64 number)
{
    VbValue value;
    value.m_type = Type::Byte;
    value.m_whole = number;
    return value;
}

VbValue VbValue::fromInteger(qint64 number)
{
    VbValue value;
    value.m_type = Type::Integer;
    value.m_whole = number;
    return value;
}

VbValue VbValue::fromLong(qint64 number)
{
    VbValue value;
    value.m_type = Type::Long;
    value.m_whole = number;
    return value;
}

VbValue VbValue::fromSingle(double number)
{
    VbValue value;
    value.m_type = Type::Single;
    // The number is rounded through float, so a Single keeps only single precision even though it
    // is stored in a double.
    value.m_real = double(float(number));
    return value;
}

VbValue VbValue::fromDouble(double number)
{
    VbValue value;
    value.m_type = Type::Double;
    value.m_real = number;
    return value;
}

VbValue VbValue::fromCurrencyUnits(qint64 tenThousandths)
{
    VbValue value;
    value.m_type = Type::Currency;
    value.m_whole = tenThousandths;
    return value;
}

VbValue VbValue::fromString(const QString &text)
{
    VbValue value;
    value.m_type = Type::String;
    value.m_text = text;
    return value;
}

// Byte is chosen only when asked for and the number is 0..255. Integer is chosen unless Long was
// asked for, then Long, and anything beyond 32 bits becomes Double. For example, 300 with Byte
// gives Integer, 40000 gives Long, and 3000000000 gives Double.
VbValue VbValue::fromWholeNumber(qint64 number, Type narrowest)
{
    if (narrowest == Type::Byte && number >= 0 && number <= 255)
        return fromByte(number);
    if (narrowest != Type::Long && number >= std::numeric_limits<qint16>::min()
        && number <= std::numeric_limits<qint16>::max())
        return fromInteger(number);
    if (number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max())
        return fromLong(number);
    return fromDouble(double(number));
}

bool VbValue::isNumeric() const
{
    switch (m_type) {
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
        return true;
    default:
        return false;
    }
}

bool VbValue::isWhole() const
{
    // Currency is numeric but not whole, though it is held in the whole field as ten-thousandths.
    return m_type == Type::Boolean || m_type == Type::Byte || m_type == Type::Integer || m_type == Type::Long;
}

QString VbValue::typeName() const
{
    switch (m_type) {
    case Type::Empty: return QStringLiteral("Empty");
    case Type::Null: return QStringLiteral("Null");
    case Type::Boolean: return QStringLiteral("Boolean");
    case Type::Byte: return QStringLiteral("Byte");
    case Type::Integer: return QStringLiteral("Integer");
    case Type::Long: return QStringLiteral("Long");
    case Type::Single: return QStringLiteral("Single");
    case Type::Double: return QStringLiteral("Double");
    case Type::Currency: return QStringLiteral("Currency");
    case Type::String: return QStringLiteral("String");
    case Type::Object: return QStringLiteral("Nothing");
    }
    return {};
}

int VbValue::varType() const
{
    switch (m_type) {
    case Type::Empty: return 0;
    case Type::Null: return 1;
    case Type::Integer: return 2;
    case Type::Long: return 3;
    case Type::Single: return 4;
    case Type::Double: return 5;
    case Type::Currency: return 6;
    case Type::String: return 8;
    case Type::Object: return 9;
    case Type::Boolean: return 11;
    case Type::Byte: return 17;
    }
    // Reached only for a type value outside the enumerators.
    return 0;
}
