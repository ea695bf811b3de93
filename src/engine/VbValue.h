#pragma once

#include <QString>
#include <QtGlobal>

// One value of the expression language: a variant with the language's
// subtypes. Integer is 16-bit, Long 32-bit, Single a float, Currency a 64-bit
// count of ten-thousandths. Boolean True is -1. Object only ever holds
// Nothing, the one object an expression can name.
//
// A plain value: copy it freely. The constructors trust their arguments to
// be in range; the operators and functions check ranges before building one.
class VbValue {
public:
    enum class Type { Empty, Null, Boolean, Byte, Integer, Long, Single, Double, Currency, String, Object };

    VbValue() = default;  // Empty

    static VbValue null();
    static VbValue nothing();
    static VbValue fromBool(bool value);
    static VbValue fromByte(qint64 value);
    static VbValue fromInteger(qint64 value);
    static VbValue fromLong(qint64 value);
    static VbValue fromSingle(double value);
    static VbValue fromDouble(double value);
    static VbValue fromCurrencyUnits(qint64 tenThousandths);
    static VbValue fromString(const QString &text);

    // The narrowest of Byte, Integer and Long, starting at `narrowest`, that
    // holds value; a Double beyond the Long range.
    static VbValue fromWholeNumber(qint64 value, Type narrowest);

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNull() const { return m_type == Type::Null; }
    bool isString() const { return m_type == Type::String; }
    bool isObject() const { return m_type == Type::Object; }
    // Boolean, Byte, Integer, Long, Single, Double, Currency.
    bool isNumeric() const;
    // Boolean, Byte, Integer, Long.
    bool isWhole() const;

    // For Boolean (-1/0), Byte, Integer and Long.
    qint64 wholeValue() const { return m_whole; }
    // For Single and Double.
    double realValue() const { return m_real; }
    // For Currency.
    qint64 currencyUnits() const { return m_whole; }
    // For String.
    const QString &text() const { return m_text; }

    // The language's name of the subtype ("Integer", "Nothing", ...) and its
    // variant type number.
    QString typeName() const;
    int varType() const;

private:
    Type m_type = Type::Empty;
    qint64 m_whole = 0;
    double m_real = 0;
    QString m_text;
};
