#include "text/CalendarMath.h"

namespace CalendarMath {

int isoWeekNumber(const QDate &date, int *weekYear)
{
    return date.weekNumber(weekYear);
}

int dayOfYear(const QDate &date)
{
    return date.dayOfYear();
}

QDate addMonthsClamped(const QDate &date, int months)
{
    // QDate::addMonths already falls back to the month's last day.
    return date.addMonths(months);
}

qint64 daysBetween(const QDate &from, const QDate &to)
{
    return from.daysTo(to);
}

}  // namespace CalendarMath
