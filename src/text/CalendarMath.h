#pragma once

#include <QDate>

// Calendar arithmetic shared by the idle display and the calendar window.
// Pure functions; any thread. Invalid dates give 0 or an invalid date.
namespace CalendarMath {

// The ISO 8601 week number (1 to 53): weeks start on Monday and week 1 holds
// the year's first Thursday, so early January can be week 52 or 53 of the
// previous year and late December week 1 of the next. `weekYear`, when given,
// receives the year the week belongs to.
int isoWeekNumber(const QDate &date, int *weekYear = nullptr);

// 1 to 366.
int dayOfYear(const QDate &date);

// `months` later (earlier when negative), on the same day of the month or on
// the month's last day when that month is shorter (31 January + 1 = 28 or 29
// February).
QDate addMonthsClamped(const QDate &date, int months);

// Whole days from `from` to `to`; negative when `to` is earlier.
qint64 daysBetween(const QDate &from, const QDate &to);

}  // namespace CalendarMath
