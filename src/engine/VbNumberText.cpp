/*
 * Numbers are formatted as text and text is read back as numbers for the language's conversions.
 * formatDouble and formatSingle use Qt's "G" format and then put in the requested decimal
 * separator, while formatCurrency prints exact ten-thousandths with integer arithmetic. parse
 * trims blanks and sends "&H"/"&O" text to radixDigitsValue. Otherwise it rebuilds the text by
 * hand in C-locale form, so the syntax and the separator are checked before QLocale::c() reads the
 * value.
 */
#include "engine/VbNumberText.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace VbNumberText {
namespace {

QString withSeparator(QString text, QChar decimalSeparator)
{
    // Qt writes "-0" for a negative zero; the language never shows one.
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    // "G" output has no digit grouping, so any "." is the decimal point. The "E+20" exponent part
    // contains no "." and is left alone.
    if (decimalSeparator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

bool isBlank(QChar c)
{
    // Only spaces and tabs count as blanks here. Other whitespace, such as a newline, makes the
    // text not a number.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Characters that are not digits keep value == radix and so fail the final test, as do digits too
// large for the radix. For example, '8' in radix 8 or 'g' in radix 16 gives -1.
int digitValue(QChar c, int radix)
{
    int value = radix;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        value = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        value = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        value = c.unicode() - 'A' + 10;
    return value < radix ? value : -1;
}

Parsed parseRadix(QStringView digits, int radix)
{
    Parsed parsed;
    qint64 value = 0;
    // An empty digit run, as in a bare "&H", is reported as not a number.
    if (digits.isEmpty() || !radixDigitsValue(digits, radix, &value)) {
        parsed.status = digits.isEmpty() ? Parsed::Status::NotANumber : Parsed::Status::Overflow;
        return parsed;
    }
    parsed.status = Parsed::Status::Ok;
    parsed.value = double(value);
    // isWhole tells callers to keep the 16/32-bit reading, so "&HFFFF" gives -1 rather than 65535.
    parsed.isWhole = true;
    return parsed;
}

// Copies a decimal number into C-locale form ("." point), or returns an
// empty string when the text is not one.
QString normalisedDecimal(QStringView text, QChar decimalSeparator)
{
    QString normal;
    normal.reserve(text.size());
    qsizetype i = 0;
    // At most one leading sign is allowed, and it is copied as written.
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        normal.append(text[i++]);
    int mantissaDigits = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only ASCII digits are accepted. QChar::isDigit also accepts digits from other scripts,
        // which QLocale::c() cannot read.
        if (c.isDigit() && c.unicode() < 128) {
            normal.append(c);
            ++mantissaDigits;
        } else if (!seenPoint && (c == QLatin1Char('.') || c == decimalSeparator)) {
            normal.append(QLatin1Char('.'));
            seenPoint = true;
        } else {
            break;
        }
    }
    // A sign or point with no digits, such as "", "-" or ".", is not a number.
    if (mantissaDigits == 0)
        return {};
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        normal.append(QLatin1Char('e'));
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            normal.append(text[i++]);
        int exponentDigits = 0;
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i, ++exponentDigits)
            normal.append(text[i]);
        // An exponent marker needs at least one digit after its optional sign. "1e" and "1e+" are
        // rejected, while "1e+5" is accepted.
        if (exponentDigits == 0)
            return {};
    }
    // Any trailing character, as in "12abc", rejects the whole text.
    return i == text.size() ? normal : QString();
}

}  // namespace

QString formatDouble(double value, QChar decimalSeparator)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as "0.3", and 1e20 prints as
    // "1E+20".
    return withSeparator(QString::number(value, 'G', 15), decimalSeparator);
}

QString formatSingle(double value, QChar decimalSeparator)
{
    // The value is narrowed to float first, so the seven digits shown are those of the stored
    // Single.
    return withSeparator(QString::number(double(float(value)), 'G', 7), decimalSeparator);
}

QString formatCurrency(qint64 tenThousandths, QChar decimalSeparator)
{
    const bool negative = tenThousandths < 0;
    // The magnitude is negated in unsigned arithmetic, so the smallest qint64 does not overflow.
    // For example, -12500 prints as "-1.25" and 30000 prints as "3".
    const quint64 magnitude = negative ? 0 - quint64(tenThousandths) : quint64(tenThousandths);
    QString text = QString::number(magnitude / 10000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += decimalSeparator + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

bool radixDigitsValue(QStringView digits, int radix, qint64 *value)
{
    // The 32-bit limit is checked after each digit, so the magnitude cannot overflow quint64
    // before rejection. An empty run yields 0 and true.
    quint64 magnitude = 0;
    for (QChar c : digits) {
        const int digit = digitValue(c, radix);
        if (digit < 0)
            return false;
        magnitude = magnitude * quint64(radix) + quint64(digit);
        if (magnitude > 0xFFFFFFFFull)
            return false;
    }
    // The magnitude is reinterpreted by size. "8000" and "FFFF" read as the 16-bit values -32768
    // and -1. "10000" reads as 65536, and "FFFFFFFF" reads as the 32-bit value -1.
    if (magnitude <= 0xFFFF)
        *value = qint16(quint16(magnitude));
    else
        *value = qint32(quint32(magnitude));
    return true;
}

Parsed parse(QStringView text, QChar decimalSeparator)
{
    const QStringView number = trimmedBlanks(text);
    // "&" followed by anything other than H or O returns a default Parsed, which is not a number.
    // A lone "&" goes on to normalisedDecimal, which rejects it.
    if (number.size() >= 2 && number[0] == QLatin1Char('&')) {
        const QChar kind = number[1].toUpper();
        if (kind == QLatin1Char('H'))
            return parseRadix(number.sliced(2), 16);
        if (kind == QLatin1Char('O'))
            return parseRadix(number.sliced(2), 8);
        return {};
    }
    const QString normal = normalisedDecimal(number, decimalSeparator);
    Parsed parsed;
    if (normal.isEmpty())
        return parsed;
    bool ok = false;
    const double value = QLocale::c().toDouble(normal, &ok);
    // A conversion that fails with an infinite result is an overflow. The only other failure left
    // is a value too small for a Double.
    if (!ok && std::isinf(value)) {
        parsed.status = Parsed::Status::Overflow;
        return parsed;
    }
    // A value too small for a Double reads as zero.
    parsed.status = Parsed::Status::Ok;
    parsed.value = ok ? value : 0.0;
    return parsed;
}

}  // namespace VbNumberText
