#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// Number <-> text the way the expression language converts them: 15
// significant digits for a Double, 7 for a Single, up to 4 decimals for a
// Currency, no digit grouping, "E+20"/"E-05" exponents, and the locale's
// decimal separator. Pure functions; any thread.
namespace VbNumberText {

QString formatDouble(double value, QChar decimalSeparator);
QString formatSingle(double value, QChar decimalSeparator);
QString formatCurrency(qint64 tenThousandths, QChar decimalSeparator);

struct Parsed {
    enum class Status { Ok, NotANumber, Overflow };
    Status status = Status::NotANumber;
    double value = 0;
    // True for a "&H"/"&O" number, which keeps the 16/32-bit reading of its
    // digits (so "&HFFFF" is -1).
    bool isWhole = false;
};

// Reads a number from text as the language's string-to-number conversion
// does: blanks around it, a sign, digits with "." or the given decimal
// separator, an exponent, or "&H" hexadecimal and "&O" octal digits.
Parsed parse(QStringView text, QChar decimalSeparator);

// The value of "&H"/"&O" digits: up to 16 bits they read as a signed 16-bit
// number, up to 32 bits as a signed 32-bit number; false beyond that.
bool radixDigitsValue(QStringView digits, int radix, qint64 *value);

}  // namespace VbNumberText
