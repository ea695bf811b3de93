/*
 * Turns a Delphi-style pattern into text for one date-time, and reads a typed short date back.
 * format hands the pattern to a PatternWriter, whose write() walks it one character at a time; the
 * run length of each code letter picks a sub-writer. Codes that name other formats (ddddd, dddddd,
 * t, tt, c) call write() again one level deeper, and kMaxNesting stops the second level. Per-level
 * state (position, last letter, 12-hour choice) sits in a Level, so a nested format cannot change
 * the outer one. parseShortDate reads two or three numbers with DateScanner, and dateOrderOf picks
 * day, month and year from the first date letter of ShortDateFormat.
 */
#include "text/DateTimeFormatter.h"

#include <QStringView>
#include <algorithm>
#include <cstdlib>

namespace DateTimeFormatter {
namespace {

// Formats named by a code (ddddd, t, c...) are expanded inside the pattern
// that names them, but no deeper: a settings value naming another cannot loop.
constexpr int kMaxNesting = 2;

// Delphi's zero date, used when the caller hands in an invalid date-time.
const QDate kFallbackDate(1899, 12, 30);

// Only ASCII a to z are folded, so a non-ASCII letter never matches a code and is copied as it
// stands.
char16_t upperAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? char16_t(u - (u'a' - u'A')) : u;
}

bool startsWithIgnoringCase(QStringView text, qsizetype at, QLatin1StringView what)
{
    return text.mid(at).startsWith(what, Qt::CaseInsensitive);
}

QString zeroPadded(int value, int digits)
{
    // The sign goes before the padding, so zeroPadded(-5, 4) gives "-0005"; rightJustified does
    // not truncate, so 123 with two digits stays "123".
    const QString magnitude = QString::number(std::abs(value)).rightJustified(digits, u'0');
    return value < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

class PatternWriter {
public:
    // Date and time are replaced separately: an invalid date with a valid time formats as 30
    // December 1899 at that time.
    PatternWriter(const QDateTime &when, const FormatSettings &settings)
        : settings_(settings),
          date_(when.date().isValid() ? when.date() : kFallbackDate),
          time_(when.time().isValid() ? when.time() : QTime(0, 0))
    {
    }

    void write(QStringView pattern, int depth);
    QString result() const { return out_; }

private:
    // State that lives for one level of the pattern, as an hour code's 12-hour
    // choice does.
    struct Level {
        QStringView pattern;
        qsizetype pos = 0;
        // Starts as a blank so that an "m" at the start of a pattern is a month.
        char16_t lastLetter = u' ';
        // Set once an am/pm form has been written on this level, so every later hour code on the
        // same level is 12-hour too.
        bool use12HourClock = false;
        int depth = 0;
    };

    int takeRun(Level &level, QChar starter);
    bool amPmFollowsBeforeNextHour(const Level &level) const;
    void writeYear(int count);
    void writeMonth(int count);
    void writeDay(int count, int depth);
    void writeHour(const Level &level, int count);
    void writeAmPm(Level &level, QChar starter);
    void writeDateAndTime(int depth);
    void writeQuoted(Level &level, QChar quote);
    void writeSeparator(QChar separator);
    int dayIndex() const { return date_.dayOfWeek() % 7; }  // Sunday first

    const FormatSettings &settings_;
    const QDate date_;
    const QTime time_;
    QString out_;
};

// The starter is already consumed, so the count starts at 1. The match is exact, not case-folded:
// "Dd" is two one-letter day codes, not "dd".
int PatternWriter::takeRun(Level &level, QChar starter)
{
    int count = 1;
    while (level.pos < level.pattern.size() && level.pattern[level.pos] == starter) {
        ++level.pos;
        ++count;
    }
    return count;
}

// An hour code is on the 12-hour clock when an am/pm form comes after it,
// outside quotes, before any other hour code; the first "a" decides.
bool PatternWriter::amPmFollowsBeforeNextHour(const Level &level) const
{
    QChar openQuote;
    for (qsizetype i = level.pos; i < level.pattern.size(); ++i) {
        const QChar c = level.pattern[i];
        if (!openQuote.isNull()) {
            if (c == openQuote)
                openQuote = QChar();
            continue;
        }
        switch (upperAscii(c)) {
        case u'A':
            return startsWithIgnoringCase(level.pattern, i, QLatin1StringView("am/pm")) ||
                   startsWithIgnoringCase(level.pattern, i, QLatin1StringView("a/p")) ||
                   startsWithIgnoringCase(level.pattern, i, QLatin1StringView("ampm"));
        case u'H':
            return false;
        case u'"':
        case u'\'':
            openQuote = c;
            break;
        default:
            break;
        }
    }
    return false;
}

void PatternWriter::writeYear(int count)
{
    const int year = date_.year();
    // "y" and "yy" keep only the last two digits, without sign (2024 gives "24"); three or more
    // letters pad to four digits (year 812 gives "0812").
    out_ += count <= 2 ? zeroPadded(std::abs(year) % 100, 2) : zeroPadded(year, 4);
}

void PatternWriter::writeMonth(int count)
{
    // "m" gives "3" and "mm" gives "03"; runs of five or more also give the long name.
    const int month = date_.month();
    if (count <= 2)
        out_ += zeroPadded(month, count);
    else if (count == 3)
        out_ += settings_.ShortMonthNames[month - 1];
    else
        out_ += settings_.LongMonthNames[month - 1];
}

void PatternWriter::writeDay(int count, int depth)
{
    // Runs of seven or more fall to the default and also expand LongDateFormat.
    switch (count) {
    case 1:
    case 2:
        out_ += zeroPadded(date_.day(), count);
        break;
    case 3:
        out_ += settings_.ShortDayNames[dayIndex()];
        break;
    case 4:
        out_ += settings_.LongDayNames[dayIndex()];
        break;
    case 5:
        // Written one level down, so codes inside the short date format that name further formats
        // write nothing.
        write(settings_.ShortDateFormat, depth + 1);
        break;
    default:
        write(settings_.LongDateFormat, depth + 1);
        break;
    }
}

void PatternWriter::writeHour(const Level &level, int count)
{
    int hour = time_.hour();
    // Hour 0 becomes 12 and 13 to 23 become 1 to 11; 12 stays. With "h am/pm" at 15:00 this gives
    // "3 pm". Runs longer than two still pad to two digits.
    if (level.use12HourClock || amPmFollowsBeforeNextHour(level)) {
        if (hour == 0)
            hour = 12;
        else if (hour > 12)
            hour -= 12;
    }
    out_ += zeroPadded(hour, std::min(count, 2));
}

void PatternWriter::writeAmPm(Level &level, QChar starter)
{
    // The "a" has been consumed, so the form starts one place back. "am/pm" copies two letters of
    // the pattern itself, so "AM/pm" gives "AM" at 09:00 and "pm" at 14:00. An "a" that starts no
    // form is copied and leaves the clock choice as it was.
    const qsizetype start = level.pos - 1;
    const bool afternoon = time_.hour() >= 12;
    if (startsWithIgnoringCase(level.pattern, start, QLatin1StringView("am/pm"))) {
        out_ += level.pattern.mid(afternoon ? start + 3 : start, 2);
        level.pos = start + 5;
        level.use12HourClock = true;
    } else if (startsWithIgnoringCase(level.pattern, start, QLatin1StringView("a/p"))) {
        out_ += level.pattern[afternoon ? start + 2 : start];
        level.pos = start + 3;
        level.use12HourClock = true;
    } else if (startsWithIgnoringCase(level.pattern, start, QLatin1StringView("ampm"))) {
        out_ += afternoon ? settings_.TimePMString : settings_.TimeAMString;
        level.pos = start + 4;
        level.use12HourClock = true;
    } else {
        out_ += starter;
    }
}

void PatternWriter::writeDateAndTime(int depth)
{
    write(settings_.ShortDateFormat, depth + 1);
    // QTime equality counts milliseconds, so only 00:00:00.000 drops the time. An invalid time was
    // made midnight by the constructor, so it drops the time too.
    if (time_ != QTime(0, 0)) {
        out_ += QLatin1Char(' ');
        write(settings_.LongTimeFormat, depth + 1);
    }
}

void PatternWriter::writeQuoted(Level &level, QChar quote)
{
    // level.pos is just past the opening quote. Only the same quote character closes it, so the
    // other kind is copied inside. An unterminated quote takes the rest, and pos is clamped to the
    // end.
    const qsizetype start = level.pos;
    qsizetype end = level.pattern.indexOf(quote, start);
    if (end < 0)
        end = level.pattern.size();
    out_ += level.pattern.mid(start, end - start);
    level.pos = std::min(end + 1, level.pattern.size());
}

void PatternWriter::writeSeparator(QChar separator)
{
    // A null separator in the settings makes "/" or ":" write nothing.
    if (!separator.isNull())
        out_ += separator;
}

void PatternWriter::write(QStringView pattern, int depth)
{
    // Depth 0 is the caller's pattern and depth 1 a named format; anything deeper writes nothing.
    if (depth >= kMaxNesting)
        return;
    Level level{pattern, 0, u' ', false, depth};
    while (level.pos < pattern.size()) {
        const QChar starter = pattern[level.pos++];
        char16_t token = upperAscii(starter);
        if (token >= u'A' && token <= u'Z') {
            // Only the letter just before counts: "hh:mm" gives minutes, but "hh dd mm" gives the
            // month. Any ASCII letter updates lastLetter, including ones copied as they stand,
            // such as "x".
            if (token == u'M' && level.lastLetter == u'H')
                token = u'N';
            level.lastLetter = token;
        }
        switch (token) {
        case u'Y':
            writeYear(takeRun(level, starter));
            break;
        case u'M':
            writeMonth(takeRun(level, starter));
            break;
        case u'D':
            writeDay(takeRun(level, starter), depth);
            break;
        case u'H':
            writeHour(level, takeRun(level, starter));
            break;
        case u'N':
            out_ += zeroPadded(time_.minute(), std::min(takeRun(level, starter), 2));
            break;
        case u'S':
            out_ += zeroPadded(time_.second(), std::min(takeRun(level, starter), 2));
            break;
        case u'Z':
            out_ += zeroPadded(time_.msec(), std::min(takeRun(level, starter), 3));
            break;
        case u'T':
            // "t" gives ShortTimeFormat; "tt" or longer gives LongTimeFormat.
            write(takeRun(level, starter) == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat,
                  depth + 1);
            break;
        case u'A':
            writeAmPm(level, starter);
            break;
        case u'C':
            // The run is consumed and ignored, so "cc" writes the same as "c".
            takeRun(level, starter);
            writeDateAndTime(depth);
            break;
        case u'/':
            writeSeparator(settings_.DateSeparator);
            break;
        case u':':
            writeSeparator(settings_.TimeSeparator);
            break;
        case u'"':
        case u'\'':
            writeQuoted(level, starter);
            break;
        default:
            // Digits, blanks, punctuation and letters that are no code are copied as written.
            out_ += starter;
            break;
        }
    }
}

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The first Y, M or D outside quotes decides: "dd/mm/yyyy" gives day-month-year. With no such
// letter the order is month-day-year.
DateOrder dateOrderOf(const QString &shortDateFormat)
{
    QChar openQuote;
    for (QChar c : shortDateFormat) {
        if (!openQuote.isNull()) {
            if (c == openQuote)
                openQuote = QChar();
            continue;
        }
        switch (upperAscii(c)) {
        case u'Y':
            return DateOrder::YearMonthDay;
        case u'M':
            return DateOrder::MonthDayYear;
        case u'D':
            return DateOrder::DayMonthYear;
        case u'"':
        case u'\'':
            openQuote = c;
            break;
        default:
            break;
        }
    }
    return DateOrder::MonthDayYear;
}

// Walks a typed date: numbers of up to four digits, separators, blanks.
class DateScanner {
public:
    explicit DateScanner(QStringView text) : text_(text) {}

    // Only ASCII digits are read, and reading stops once the value reaches 1000: "12345" reads
    // 1234 and leaves the 5, which then fails the separator or end check. Leading zeros keep the
    // value small, so "00012" is read whole as 12 with five digits.
    bool number(int &value, int &digits)
    {
        skipBlanks();
        value = 0;
        digits = 0;
        while (pos_ < text_.size() && text_[pos_].isDigit() && text_[pos_].unicode() < 0x80 && value < 1000) {
            value = value * 10 + (text_[pos_].unicode() - u'0');
            ++digits;
            ++pos_;
        }
        return digits > 0;
    }
    bool character(QChar wanted)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == wanted) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool atEnd()
    {
        skipBlanks();
        return pos_ == text_.size();
    }

private:
    // Only the space character counts as a blank; a tab ends the scan.
    void skipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_] == u' ')
            ++pos_;
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

// Worked through with current year 2024: the base is 1974 and the century 1900, so 30 becomes
// 1930, below the base, and then 2030, while 80 stays 1980. Three typed digits such as "024" are
// kept as year 24.
int withCentury(int year, int digits, int currentYear)
{
    constexpr int kTwoDigitYearWindow = 50;
    if (year > 99 || digits > 2)
        return year;
    const int centuryBase = currentYear - kTwoDigitYearWindow;
    year += centuryBase / 100 * 100;
    if (year < centuryBase)
        year += 100;
    return year;
}

}  // namespace

QString format(const QString &pattern, const QDateTime &when, const FormatSettings &settings)
{
    PatternWriter writer(when, settings);
    writer.write(pattern.isEmpty() ? QStringView(u"c") : QStringView(pattern), 0);
    return writer.result();
}

std::optional<QDate> parseShortDate(const QString &text, const FormatSettings &settings, const QDate &today)
{
    // With no date separator set, "/" is expected.
    const QChar separator = settings.DateSeparator.isNull() ? QChar(u'/') : settings.DateSeparator;
    DateScanner scanner(text);
    int first = 0, second = 0, third = 0;
    int firstDigits = 0, secondDigits = 0, thirdDigits = 0;
    if (!scanner.number(first, firstDigits) || !scanner.character(separator) ||
        !scanner.number(second, secondDigits))
        return std::nullopt;
    // A third number is read only after a second separator; a trailing separator with no number
    // fails.
    const bool yearGiven = scanner.character(separator);
    if (yearGiven && !scanner.number(third, thirdDigits))
        return std::nullopt;
    if (!scanner.atEnd())
        return std::nullopt;

    int year = today.year(), month = 0, day = 0;
    switch (dateOrderOf(settings.ShortDateFormat)) {
    case DateOrder::MonthDayYear:
        month = first, day = second;
        if (yearGiven)
            year = withCentury(third, thirdDigits, today.year());
        break;
    case DateOrder::DayMonthYear:
        day = first, month = second;
        if (yearGiven)
            year = withCentury(third, thirdDigits, today.year());
        break;
    case DateOrder::YearMonthDay:
        // In year-first order, two numbers are month then day in today's year.
        if (yearGiven) {
            year = withCentury(first, firstDigits, today.year());
            month = second, day = third;
        } else {
            month = first, day = second;
        }
        break;
    }
    // QDate rejects month 13, 31 April and year 0, so such text gives no date.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace DateTimeFormatter
