#pragma once

#include "text/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Our own date-time pattern formatter, speaking the Delphi-style pattern
// language of the users' stored display strings (not Qt's):
//
//   d dd          day of the month, without / with a leading zero
//   ddd dddd      short / long day name
//   ddddd dddddd  the short / long date format
//   m mm          month number (minutes when the last letter before it was
//                 an hour code: "h:m", "hh mm")
//   mmm mmmm      short / long month name
//   yy yyyy       two-digit / four-digit year ("y" counts as "yy")
//   h hh          hour, 24-hour unless an am/pm form follows before the next
//                 hour code (or one came earlier)
//   n nn s ss     minute, second
//   z zzz         millisecond
//   t tt          the short / long time format
//   c             short date, then a space and the long time unless the time
//                 is exactly midnight
//   am/pm a/p     "am"/"pm" or "a"/"p" in the letter case written in the
//                 pattern; 12-hour clock
//   ampm          the AM/PM text of the settings; 12-hour clock
//   / :           the date and time separators of the settings
//   "..." '...'   copied as written (an unterminated quote runs to the end)
//
// Letter case of the codes does not matter; every other character is copied.
// An empty pattern formats like "c". Formats named by codes (ddddd, t, c...)
// are expanded one level deep only, so settings that name each other cannot
// recurse. Pure functions; any thread.
namespace DateTimeFormatter {

QString format(const QString &pattern, const QDateTime &when, const FormatSettings &settings);

// Reads a date typed in the order of the settings' short date format (day,
// month and year numbers separated by the date separator, surrounding blanks
// allowed). Two numbers mean a date in `today`'s year; a year of one or two
// digits lies within 50 years of `today`'s year. Empty when the text is not
// such a date or names a day that does not exist.
std::optional<QDate> parseShortDate(const QString &text, const FormatSettings &settings, const QDate &today);

}  // namespace DateTimeFormatter
