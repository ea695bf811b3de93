/*
 * Adds or strips one outer pair of double quotes on texts longer than two characters that already
 * begin and end with one, so unquoting undoes quoting.
 */
#include "library/IniQuoting.h"

namespace {

bool isWrappedInQuotes(QStringView value)
{
    // A bare "" has size two and stays unchanged.
    return value.size() > 2 && value.startsWith(u'"') && value.endsWith(u'"');
}

}  // namespace

QString UnquoteIniValue(const QString &value)
{
    return isWrappedInQuotes(value) ? value.sliced(1, value.size() - 2) : value;
}

QStringView UnquoteIniValue(QStringView value)
{
    return isWrappedInQuotes(value) ? value.sliced(1, value.size() - 2) : value;
}

QString QuoteIniValue(const QString &value)
{
    return isWrappedInQuotes(value) ? u'"' + value + u'"' : value;
}
