/*
 * Tests for FormatSettings, which holds date and time patterns, separators, AM/PM texts, and day
 * and month names. One group checks fromLocale: each locale pattern becomes a letter pattern using
 * d, m, yy, nn and AMPM, with '/' and ':' standing in for the locale's separators.
 * DateTimeFormatter is then run with those settings and must produce the locale's own output. The
 * last groups parse line-based Key=value text with fromKeyValueText. Missing keys keep their
 * defaults, and any error gives a line-numbered message and default settings.
 */
#include "text/DateTimeFormatter.h"
#include "text/FormatSettings.h"

#include <QTest>

class TestFormatSettings : public QObject {
    Q_OBJECT

private slots:
    void convertsLocalePatterns_data();
    void convertsLocalePatterns();
    void localeNamesAndNumbers();
    void localeSettingsFormatAsTheLocaleWrites_data();
    void localeSettingsFormatAsTheLocaleWrites();
    void readsKeyValueText();
    void keyValueTextKeepsDefaultsForMissingKeys();
    void rejectsBadKeyValueText_data();
    void rejectsBadKeyValueText();
};

void TestFormatSettings::convertsLocalePatterns_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("longDate");
    QTest::addColumn<QString>("dateSeparator");
    QTest::addColumn<QString>("shortTime");
    QTest::addColumn<QString>("longTime");
    QTest::addColumn<QString>("timeSeparator");
    QTest::addColumn<QString>("amPm");

    // clang-format off
    QTest::newRow("month-first 12-hour locale; the time zone is dropped")
        << "en_US" << "m/d/yy" << "dddd, mmmm d, yyyy" << "/" << "h:nn AMPM" << "h:nn:ss AMPM" << ":" << "AM|PM";
    // The locale's dot appears as '/' in the pattern, and the real character moves to
    // DateSeparator; with no AM/PM texts, the joined column is just "|".
    QTest::newRow("day-first 24-hour locale has no AM/PM texts")
        << "de_DE" << "dd/mm/yy" << "dddd, d/ mmmm yyyy" << "." << "hh:nn" << "hh:nn:ss" << ":" << "|";
    QTest::newRow("quoted words stay text; a bracketed zone goes with its brackets")
        << "es_ES" << "d/m/yy" << "dddd, d \"de\" mmmm \"de\" yyyy" << "/" << "h:nn" << "h:nn:ss" << ":" << "|";
    // The separator is found even though a blank follows it, so each date part is followed by "/
    // ", and AMPM may come before the hour.
    QTest::newRow("AM/PM before the hour; the separator after a blank")
        << "ko_KR" << "yy/ m/ d/" << "yyyy\ub144 m\uc6d4 d\uc77c dddd" << "." << "AMPM h:nn"
        << "AMPM h\uc2dc n\ubd84 s\ucd08" << ":" << "\uc624\uc804|\uc624\ud6c4";
    QTest::newRow("a leading time zone is dropped")
        << "zh_CN" << "yyyy/m/d" << "yyyy\u5e74m\u6708d\u65e5dddd" << "/" << "hh:nn" << "hh:nn:ss" << ":" << "|";
    QTest::newRow("a dot as time separator")
        << "fi_FI" << "d/m/yyyy" << "dddd d/ mmmm yyyy" << "." << "h:nn" << "h:nn:ss" << "." << "|";
    // The right-to-left marks stay in the pattern as text, but only the slash is taken as the date
    // separator.
    QTest::newRow("direction marks are not separators")
        << "ar_EG" << "d\u200f/m\u200f/yyyy" << "dddd\u060c d mmmm yyyy" << "/" << "h:nn AMPM" << "h:nn:ss AMPM"
        << ":" << "\u0635|\u0645";
    // clang-format on
}

void TestFormatSettings::convertsLocalePatterns()
{
    QFETCH(QString, locale);
    const FormatSettings settings = FormatSettings::fromLocale(QLocale(locale));
    QTEST(settings.ShortDateFormat, "shortDate");
    QTEST(settings.LongDateFormat, "longDate");
    // The separators are single QChars, so they are wrapped in QString to compare with the string
    // column; an empty separator compares as "".
    QTEST(QString(settings.DateSeparator), "dateSeparator");
    QTEST(settings.ShortTimeFormat, "shortTime");
    QTEST(settings.LongTimeFormat, "longTime");
    QTEST(QString(settings.TimeSeparator), "timeSeparator");
    // Joining with '|' lets one column check both texts, so "|" means both are empty.
    QTEST(settings.TimeAMString + u'|' + settings.TimePMString, "amPm");
}

void TestFormatSettings::localeNamesAndNumbers()
{
    const FormatSettings us = FormatSettings::fromLocale(QLocale(QStringLiteral("en_US")));
    // Day arrays start with Sunday at index 0, and month arrays with January at index 0, so [6] is
    // Saturday and [11] is December.
    QCOMPARE(us.ShortDayNames[0], QStringLiteral("Sun"));
    QCOMPARE(us.LongDayNames[6], QStringLiteral("Saturday"));
    QCOMPARE(us.ShortMonthNames[0], QStringLiteral("Jan"));
    QCOMPARE(us.LongMonthNames[11], QStringLiteral("December"));
    QCOMPARE(us.DecimalSeparator, QChar(u'.'));
    QCOMPARE(us.ThousandSeparator, QChar(u','));

    const FormatSettings de = FormatSettings::fromLocale(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(de.LongDayNames[0], QStringLiteral("Sonntag"));
    QCOMPARE(de.LongMonthNames[2], QStringLiteral("M\u00e4rz"));
    QCOMPARE(de.DecimalSeparator, QChar(u','));
    QCOMPARE(de.ThousandSeparator, QChar(u'.'));

    // The C locale writes its short date with blanks only ("d MMM yyyy").
    QCOMPARE(FormatSettings::fromLocale(QLocale::c()).DateSeparator, QChar(u'/'));
}

void TestFormatSettings::localeSettingsFormatAsTheLocaleWrites_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // As the rows show, "c" writes the short date followed by the long time, "dddddd" the long
    // date, and "t" the short time.
    const QString c = QStringLiteral("c"), longDate = QStringLiteral("dddddd");
    QTest::newRow("en_US date and time") << "en_US" << c << "3/14/26 9:26:53 AM";
    // The pattern dd/mm/yy has its '/' written as the locale's dot, giving 14.03.26, and hh gives
    // the zero-padded 09.
    QTest::newRow("de_DE date and time") << "de_DE" << c << "14.03.26 09:26:53";
    QTest::newRow("de_DE long date") << "de_DE" << longDate << "Samstag, 14. M\u00e4rz 2026";
    QTest::newRow("es_ES long date") << "es_ES" << longDate << "s\u00e1bado, 14 de marzo de 2026";
    // The h:nn pattern with Finnish's '.' time separator gives 9.26.
    QTest::newRow("fi_FI short time") << "fi_FI" << "t" << "9.26";
}

void TestFormatSettings::localeSettingsFormatAsTheLocaleWrites()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    const QDateTime when(QDate(2026, 3, 14), QTime(9, 26, 53));
    QTEST(DateTimeFormatter::format(pattern, when, FormatSettings::fromLocale(QLocale(locale))), "expected");
}

void TestFormatSettings::readsKeyValueText()
{
    // This covers the parser's leniencies: ';' comment lines, CRLF endings, a blank line, empty
    // values, a key in lower case, and blanks after commas in a name list. The last line's value
    // is a single blank, which is kept as the thousand separator.
    const QString text = QStringLiteral(
        "; settings of a day-first desk\r\n"
        "ShortDateFormat=dd/MM/yyyy\r\n"
        "LongDateFormat=dddd d. MMMM yyyy\r\n"
        "\r\n"
        "DateSeparator=.\r\n"
        "TimeSeparator=:\r\n"
        "ShortTimeFormat=HH:mm\r\n"
        "LongTimeFormat=HH:mm:ss\r\n"
        "TimeAMString=\r\n"
        "timepmstring=\r\n"
        "ShortMonthNames=Jan,Feb,M\u00e4r,Apr,Mai,Jun,Jul,Aug,Sep,Okt,Nov,Dez\r\n"
        "LongMonthNames=Januar, Februar, M\u00e4rz, April, Mai, Juni, Juli, August, September, Oktober, "
        "November, Dezember\r\n"
        "ShortDayNames=So,Mo,Di,Mi,Do,Fr,Sa\r\n"
        "LongDayNames=Sonntag,Montag,Dienstag,Mittwoch,Donnerstag,Freitag,Samstag\r\n"
        "DecimalSeparator=,\r\n"
        "ThousandSeparator= \r\n");
    // Preset to a non-empty value, to prove that a successful parse clears the error.
    QString error = QStringLiteral("stale");
    const FormatSettings settings = FormatSettings::fromKeyValueText(text, &error);
    QCOMPARE(error, QString());
    QCOMPARE(settings.ShortDateFormat, QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(settings.LongTimeFormat, QStringLiteral("HH:mm:ss"));
    QCOMPARE(settings.DateSeparator, QChar(u'.'));
    QCOMPARE(settings.TimeAMString, QString());
    QCOMPARE(settings.TimePMString, QString());
    QCOMPARE(settings.LongMonthNames[2], QStringLiteral("M\u00e4rz"));
    QCOMPARE(settings.ShortDayNames[6], QStringLiteral("Sa"));
    QCOMPARE(settings.DecimalSeparator, QChar(u','));
    QCOMPARE(settings.ThousandSeparator, QChar(u' '));

    // Windows-style letters mean what they say: MM is the month, mm after HH the minutes.
    const QDateTime when(QDate(2026, 12, 25), QTime(23, 5, 9));
    // The short date dd/MM/yyyy, with '.' as separator, and the long time HH:mm:ss give 25.12.2026
    // and 23:05:09.
    QCOMPARE(DateTimeFormatter::format(QStringLiteral("c"), when, settings), QStringLiteral("25.12.2026 23:05:09"));
    QCOMPARE(DateTimeFormatter::format(QStringLiteral("dddddd"), when, settings),
             QStringLiteral("Freitag 25. Dezember 2026"));
}

void TestFormatSettings::keyValueTextKeepsDefaultsForMissingKeys()
{
    QString error;
    const FormatSettings settings =
        FormatSettings::fromKeyValueText(QStringLiteral("# only one key\nDateSeparator=-\n"), &error);
    // Default construction is the baseline, and == compares every field, so only DateSeparator may
    // differ after parsing.
    FormatSettings expected;
    expected.DateSeparator = u'-';
    QCOMPARE(error, QString());
    QVERIFY(settings == expected);
}

void TestFormatSettings::rejectsBadKeyValueText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    // clang-format off
    QTest::newRow("unknown key")
        << "DateSeparator=.\nShortDate=d/m" << "line 2: ShortDate: unknown key";
    QTest::newRow("line without an equals sign")
        << "ShortDateFormat" << "line 1: ShortDateFormat: expected Key=value";
    QTest::newRow("too few month names")
        << "ShortMonthNames=Jan,Feb" << "line 1: ShortMonthNames: needs 12 names";
    QTest::newRow("too many day names")
        << "LongDayNames=a,b,c,d,e,f,g,h" << "line 1: LongDayNames: needs 7 names";
    QTest::newRow("a separator of two characters")
        << "\n\nTimeSeparator=::" << "line 3: TimeSeparator: must be one character or empty";
    // clang-format on
}

void TestFormatSettings::rejectsBadKeyValueText()
{
    QFETCH(QString, text);
    QString error;
    const FormatSettings settings = FormatSettings::fromKeyValueText(text, &error);
    QTEST(error, "error");
    // On error nothing parsed is kept, not even values from valid lines before the bad one.
    QVERIFY(settings == FormatSettings());
}

QTEST_GUILESS_MAIN(TestFormatSettings)
#include "tst_formatsettings.moc"
