#pragma once

#include "engine/VbValue.h"

#include <QChar>
#include <QString>

// The language's implicit and explicit conversions between subtypes. Each
// throws VbError: Type mismatch (13) for text that is no number or for an
// object, Overflow (6) for a value outside the target's range, Invalid use
// of Null (94) where Null cannot convert. Whole-number targets round halves
// to even, as the language does. Pure functions; any thread.
namespace VbConvert {

// Half-way cases go to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// Empty -> 0, Boolean -> -1/0, numbers as they are, text read as a number.
double toDouble(const VbValue &value, QChar decimalSeparator);

// Rounded to a whole number in the Long range.
qint64 toLong(const VbValue &value, QChar decimalSeparator);

// A value an arithmetic operator can work on: Empty and Boolean become
// Integer, text becomes Double, numbers stay; Null stays Null.
VbValue toArithmetic(const VbValue &value, QChar decimalSeparator);

// The text of a value: "" for Empty, "True"/"False", numbers as
// VbNumberText writes them. Null throws 94.
QString toText(const VbValue &value, QChar decimalSeparator);

// Numbers are true when not zero; text may also be "True" or "False".
bool toBool(const VbValue &value, QChar decimalSeparator);

// Explicit conversions (CByte, CInt, CLng, CSng, CDbl, CCur).
VbValue toByte(const VbValue &value, QChar decimalSeparator);
VbValue toInteger(const VbValue &value, QChar decimalSeparator);
VbValue toLongValue(const VbValue &value, QChar decimalSeparator);
VbValue toSingle(const VbValue &value, QChar decimalSeparator);
VbValue toDoubleValue(const VbValue &value, QChar decimalSeparator);
VbValue toCurrency(const VbValue &value, QChar decimalSeparator);

// A Double that left the finite range is an overflow.
VbValue checkedDouble(double value);
// Ten-thousandths of a value, rounded half to even, range-checked.
qint64 currencyUnitsOf(double value);

}  // namespace VbConvert
