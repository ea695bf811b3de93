#pragma once

#include <QString>

// A value longer than two characters whose first and last characters are both
// a double quote loses them; anything else is returned unchanged.
QString UnquoteIniValue(const QString &value);
QStringView UnquoteIniValue(QStringView value);

// The inverse: a text longer than two characters that begins and ends with a
// double quote gets one more quote at each end; anything else is unchanged.
QString QuoteIniValue(const QString &value);
