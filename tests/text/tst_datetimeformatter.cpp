/*
 * Table-driven checks of the date and time formatter and the short-date parser against two
 * hand-built locales. Each format row pairs a locale name, a pattern, an instant and the exact
 * expected text. The rows cover every code, the rules that make h use the 12-hour clock and m mean
 * minutes, nested standard formats, quoting and copied text. Parser rows read text against a fixed
 * reference date, and an invalid QDate stands for no result.
 */
#include "text/DateTimeFormatter.h"

#include <QTest>

namespace {

// A month-first locale with AM/PM texts.
FormatSettings unitedStates()
{
    // Only the date and time formats are set here; the English names, slash and colon separators
    // and AM/PM texts that the us rows expect come from the defaults of FormatSettings.
    FormatSettings s;
    s.ShortDateFormat = QStringLiteral("m/d/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    s.ShortTimeFormat = QStringLiteral("h:nn AMPM");
    s.LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    return s;
}

// A day-first, 24-hour locale without AM/PM texts.
FormatSettings germany()
{
    FormatSettings s;
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    // The quoted ". " is copied literally, giving the day, a dot and a space, then the month name.
    s.LongDateFormat = QStringLiteral("dddd, d\". \"mmmm yyyy");
    s.DateSeparator = u'.';
    s.TimeSeparator = u':';
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    // Empty AM/PM texts make an ampm code print nothing, while the hour still switches to the
    // 12-hour clock, as a formatsPatterns row checks.
    s.TimeAMString.clear();
    s.TimePMString.clear();
    s.ShortMonthNames = {u"Jan"_qs, u"Feb"_qs, u"Mär"_qs, u"Apr"_qs, u"Mai"_qs, u"Jun"_qs,
                         u"Jul"_qs, u"Aug"_qs, u"Sep"_qs, u"Okt"_qs, u"Nov"_qs, u"Dez"_qs};
    s.LongMonthNames = {u"Januar"_qs, u"Februar"_qs, u"März"_qs,     u"April"_qs,   u"Mai"_qs,      u"Juni"_qs,
                        u"Juli"_qs,   u"August"_qs,  u"September"_qs, u"Oktober"_qs, u"November"_qs, u"Dezember"_qs};
    s.ShortDayNames = {u"So"_qs, u"Mo"_qs, u"Di"_qs, u"Mi"_qs, u"Do"_qs, u"Fr"_qs, u"Sa"_qs};
    s.LongDayNames = {u"Sonntag"_qs,    u"Montag"_qs,  u"Dienstag"_qs, u"Mittwoch"_qs,
                      u"Donnerstag"_qs, u"Freitag"_qs, u"Samstag"_qs};
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    return s;
}

FormatSettings settingsNamed(const QString &name)
{
    // Any other name, iso included, gets the month-first locale; parsesShortDates adjusts iso
    // itself.
    return name == QLatin1String("de") ? germany() : unitedStates();
}

// The 7 milliseconds feed the z rows; the midnight and noon instants test both ends of the 12-hour
// clock and the time-less c output.
const QDateTime kSaturdayMorning(QDate(2026, 3, 14), QTime(9, 26, 53, 7));
const QDateTime kChristmasNight(QDate(2026, 12, 25), QTime(23, 5, 9));
const QDateTime kNewYearMidnight(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime kNoon(QDate(2026, 7, 4), QTime(12, 0));

}  // namespace

class TestDateTimeFormatter : public QObject {
    Q_OBJECT

private slots:
    void formatsPatterns_data();
    void formatsPatterns();
    void nestedFormatsStopAfterOneLevel();
    void invalidInstantFormatsWithoutCrashing();
    void parsesShortDates_data();
    void parsesShortDates();
};

void TestDateTimeFormatter::formatsPatterns_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");

    const QString us = QStringLiteral("us"), de = QStringLiteral("de");
    // clang-format off
    QTest::newRow("day codes give number, padded number, short and long name")
        << us << "d dd ddd dddd" << kNewYearMidnight << "1 01 Thu Thursday";
    QTest::newRow("day names come from the locale")
        << de << "d dd ddd dddd" << kNewYearMidnight << "1 01 Do Donnerstag";
    QTest::newRow("month codes give number, padded number, short and long name")
        << us << "m mm mmm mmmm mmmmm" << kSaturdayMorning << "3 03 Mar March March";
    QTest::newRow("month names come from the locale")
        << de << "mmm mmmm" << kSaturdayMorning << "Mär März";
    QTest::newRow("one or two y give two digits, more give four")
        << us << "y yy yyy yyyy" << kSaturdayMorning << "26 26 2026 2026";
    QTest::newRow("slash is the date separator of the locale")
        << de << "d/m" << kSaturdayMorning << "14.3";
    QTest::newRow("default month-first date display")
        << us << "\"Mem: \"63\" - \"m/d" << kSaturdayMorning << "Mem: 63 - 3/14";
    QTest::newRow("am/pm in the morning")
        << us << "h:nn am/pm" << kSaturdayMorning << "9:26 am";
    QTest::newRow("am/pm late at night")
        << us << "h:nn am/pm" << kChristmasNight << "11:05 pm";
    // Hour 0 prints as 12 am and hour 12 as 12 pm, so 12-hour output runs from 1 to 12.
    QTest::newRow("midnight is twelve am")
        << us << "h:nn am/pm" << kNewYearMidnight << "12:00 am";
    QTest::newRow("noon is twelve pm")
        << us << "h:nn am/pm" << kNoon << "12:00 pm";
    // An am/pm form is written in the case of each of its letters, so Am/pM gives pM at night.
    QTest::newRow("am/pm text keeps the letter case of the pattern")
        << us << "h Am/pM, h AM/PM" << kChristmasNight << "11 pM, 11 PM";
    QTest::newRow("a/p gives one letter in the pattern's case")
        << us << "h:nna/p h:nnA/P" << kChristmasNight << "11:05p 11:05P";
    QTest::newRow("ampm takes the locale's text")
        << us << "h:nn ampm" << kChristmasNight << "11:05 PM";
    // The trailing space in the expected text is the pattern's space before the empty AMPM.
    QTest::newRow("ampm in a locale without texts is empty but still 12-hour")
        << de << "h:nn AMPM" << kChristmasNight << "11:05 ";
    // With no am/pm form after them, h and hh print the 24-hour hour.
    QTest::newRow("hour is 24-hour without an am/pm form")
        << de << "h:nn hh:nn:ss" << kChristmasNight << "23:05 23:05:09";
    // An am/pm form that came earlier still makes a later h use the 12-hour clock, so 23 o'clock
    // prints as 11.
    QTest::newRow("an am/pm form that came earlier keeps the 12-hour clock")
        << us << "am/pm h" << kChristmasNight << "pm 11";
    QTest::newRow("a quoted am/pm does not switch the clock")
        << us << "h \"am/pm\" nn" << kChristmasNight << "23 am/pm 05";
    // Each hour code looks ahead for an am/pm form only as far as the next hour code, so the first
    // h stays 24-hour and prints 23, while hh prints 11.
    QTest::newRow("the next hour code ends the search for am/pm")
        << us << "h hh am/pm" << kChristmasNight << "23 11 pm";
    // A letter a that starts no am/pm form also stops the look-ahead, so the first h prints 23,
    // while the later am/pm still prints pm.
    QTest::newRow("an a that starts no am/pm form ends the search and is copied")
        << us << "h:nn ax am/pm" << kChristmasNight << "23:05 ax pm";
    // An m directly after an hour code, with only separators or quoted text between them, reads as
    // minutes; any other letter in between makes it the month again.
    QTest::newRow("m right after an hour code is minutes")
        << us << "h:m hh mm" << kSaturdayMorning << "9:26 09 26";
    QTest::newRow("m before any hour code is the month")
        << us << "m/d h" << kSaturdayMorning << "3/14 9";
    QTest::newRow("quoted text between hour and m keeps m as minutes")
        << us << "h\" and \"m" << kSaturdayMorning << "9 and 26";
    QTest::newRow("another letter between hour and m makes m the month")
        << us << "h x m" << kSaturdayMorning << "9 x 3";
    QTest::newRow("n and s give minutes and seconds, padded when doubled")
        << us << "n nn s ss nnn" << kChristmasNight << "5 05 9 09 05";
    // z pads to two or three digits when doubled or tripled, and a fourth z adds nothing beyond
    // three digits.
    QTest::newRow("z gives milliseconds up to three digits")
        << us << "z zz zzz zzzz" << kSaturdayMorning << "7 07 007 007";
    QTest::newRow("colon is the time separator of the locale")
        << us << "hh:nn" << kSaturdayMorning << "09:26";
    // ddddd, dddddd, t and tt expand the locale's own short and long formats, so their output
    // follows each locale's order and separators.
    QTest::newRow("ddddd is the short date format")
        << us << "ddddd" << kSaturdayMorning << "3/14/2026";
    QTest::newRow("ddddd in a day-first locale")
        << de << "ddddd" << kSaturdayMorning << "14.03.2026";
    QTest::newRow("dddddd is the long date format")
        << us << "dddddd" << kSaturdayMorning << "Saturday, March 14, 2026";
    QTest::newRow("dddddd in a day-first locale")
        << de << "dddddd" << kSaturdayMorning << "Samstag, 14. März 2026";
    QTest::newRow("t and tt are the short and long time formats")
        << us << "t|tt" << kChristmasNight << "11:05 PM|11:05:09 PM";
    QTest::newRow("t and tt in a 24-hour locale")
        << de << "t|tt" << kChristmasNight << "23:05|23:05:09";
    // c is the short date, a space and the long time, but at exactly midnight it is the date
    // alone.
    QTest::newRow("c is the short date and the long time")
        << us << "c" << kSaturdayMorning << "3/14/2026 9:26:53 AM";
    QTest::newRow("c at exactly midnight is the date alone")
        << de << "c" << kNewYearMidnight << "01.01.2026";
    QTest::newRow("an empty pattern formats like c")
        << us << "" << kChristmasNight << "12/25/2026 11:05:09 PM";
    QTest::newRow("codes ignore letter case")
        << us << "D/M/YYYY H:NN DDD" << kSaturdayMorning << "14/3/2026 9:26 Sat";
    QTest::newRow("single and double quotes copy their text")
        << us << "'d' \"m\" d" << kSaturdayMorning << "d m 14";
    // Inside double quotes a single quote is plain text, and the reverse.
    QTest::newRow("the other kind of quote inside a quote is text")
        << us << "\"it's\" '\"hi\"'" << kSaturdayMorning << "it's \"hi\"";
    // With no closing quote, the rest of the pattern is copied, codes included.
    QTest::newRow("an unterminated quote runs to the end")
        << us << "d \"Mem: m/d" << kSaturdayMorning << "14 Mem: m/d";
    QTest::newRow("other characters are copied as written")
        << us << "[#] -.,;!? 1234 \u00e9 \U0001F508" << kSaturdayMorning << "[#] -.,;!? 1234 \u00e9 \U0001F508";
    QTest::newRow("letters that are no codes are copied")
        << us << "bfgijklopqruvwx" << kSaturdayMorning << "bfgijklopqruvwx";
    // clang-format on
}

void TestDateTimeFormatter::formatsPatterns()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    QCOMPARE(DateTimeFormatter::format(pattern, when, settingsNamed(locale)), expected);
}

void TestDateTimeFormatter::nestedFormatsStopAfterOneLevel()
{
    FormatSettings selfNaming = unitedStates();
    selfNaming.ShortDateFormat = QStringLiteral("<ddddd|c|t>d");
    selfNaming.ShortTimeFormat = QStringLiteral("t");
    // Inside an expanded format, a nested ddddd or t prints nothing and c prints only its
    // separating space, so the short date becomes <| |>14; the outer c then adds a space and the
    // unchanged long time.
    QCOMPARE(DateTimeFormatter::format(QStringLiteral("ddddd c"), kSaturdayMorning, selfNaming),
             QStringLiteral("<| |>14 <| |>14 9:26:53 AM"));
}

void TestDateTimeFormatter::invalidInstantFormatsWithoutCrashing()
{
    const QString text =
        DateTimeFormatter::format(QStringLiteral("dddd d mmmm yyyy hh:nn"), QDateTime(), unitedStates());
    // An invalid QDateTime is formatted as the fixed zero instant shown in the expected text,
    // instead of failing or printing nothing.
    QCOMPARE(text, QStringLiteral("Saturday 30 December 1899 00:00"));
}

void TestDateTimeFormatter::parsesShortDates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");  // invalid: not a date

    const QString us = QStringLiteral("us"), de = QStringLiteral("de"), iso = QStringLiteral("iso");
    // clang-format off
    QTest::newRow("month and day mean this year")          << us << "12/25" << QDate(2026, 12, 25);
    QTest::newRow("month, day and four-digit year")         << us << "1/2/2020" << QDate(2020, 1, 2);
    // A two-digit year resolves to within fifty years either side of the reference year, so 80
    // falls in the past and 75 in the future.
    QTest::newRow("two-digit year within fifty years back") << us << "1/2/80" << QDate(1980, 1, 2);
    QTest::newRow("two-digit year within fifty years on")   << us << "1/2/75" << QDate(2075, 1, 2);
    QTest::newRow("blanks around numbers are allowed")      << us << " 12 / 25 " << QDate(2026, 12, 25);
    QTest::newRow("day first in a day-first locale")        << de << "25.12" << QDate(2026, 12, 25);
    QTest::newRow("year first in a year-first locale")      << iso << "2027-1-31" << QDate(2027, 1, 31);
    QTest::newRow("two numbers in a year-first locale")     << iso << "12-25" << QDate(2026, 12, 25);
    // Numbers that are no real month or day, or a leap day in a common year, give no date rather
    // than rolling over.
    QTest::newRow("a day that does not exist")              << us << "99/99" << QDate();
    QTest::newRow("29 February outside a leap year")        << us << "2/29" << QDate();
    // A trailing separator, a fourth number or a five-digit number rejects the whole text.
    QTest::newRow("a trailing separator")                   << us << "12/25/" << QDate();
    QTest::newRow("four numbers")                           << us << "1/2/3/4" << QDate();
    QTest::newRow("five digits")                            << us << "12345/1" << QDate();
    // Only the locale's DateSeparator is accepted, so a slash fails in the dot locale.
    QTest::newRow("the wrong separator")                    << de << "12/25" << QDate();
    QTest::newRow("letters")                                << us << "dec/25" << QDate();
    QTest::newRow("empty text")                             << us << "" << QDate();
    // clang-format on
}

void TestDateTimeFormatter::parsesShortDates()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    FormatSettings settings = settingsNamed(locale);
    if (locale == QLatin1String("iso")) {
        // The order of the numbers comes from ShortDateFormat and the separator from
        // DateSeparator, so iso text uses dashes even though its format is written with slashes.
        settings.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
        settings.DateSeparator = u'-';
    }
    // The reference date supplies the year when the text gives only a month and a day.
    const std::optional<QDate> parsed = DateTimeFormatter::parseShortDate(text, settings, QDate(2026, 3, 14));
    // A missing result is compared as an invalid QDate, which the rows use to mean no date.
    QCOMPARE(parsed.value_or(QDate()), expected);
}

QTEST_GUILESS_MAIN(TestDateTimeFormatter)
#include "tst_datetimeformatter.moc"
