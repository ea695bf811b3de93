/*
 * Checks the expansion of %name% variables in clock display strings and the date and time texts
 * built from them. Each Fixture wires fake store, screen, clock, debug output and system info into
 * a TVornadelSettings and a DisplayString. The clock is fixed at 14 March 2026, 09:26:53, one hour
 * ahead of UTC, with 5000 ticks. The fake system's readings are behind values such as 63 and
 * 192.168.1.20. Tests change the fakes or settings before expanding, then compare the text, and
 * sometimes count how often each source was read.
 */
#include "engine/DisplayString.h"
#include "settings/TVornadelSettings.h"

#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeSystemInfo.h"

#include <QTest>

namespace {

// Shown before the volume by %vol%.
const QString kSpeaker = QStringLiteral("\U0001F508");
// Shown alone by %pow% on mains without a battery.
const QString kPlug = QStringLiteral("\U0001F50C");

// Month-first dates; every other format field keeps its default.
FormatSettings monthFirst()
{
    FormatSettings s;
    s.ShortDateFormat = QStringLiteral("m/d/yyyy");
    return s;
}

// Day-first dates with "." as the separator, 24-hour times and no AM/PM strings. The "14.3"
// results below show "/" in a pattern printing as this separator.
FormatSettings dayFirst()
{
    FormatSettings s;
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.DateSeparator = u'.';
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.TimeAMString.clear();
    s.TimePMString.clear();
    return s;
}

// Local time one hour ahead of UTC, so %gmt% is the same on every test machine.
QDateTime localTime(const QDate &date, const QTime &time = QTime(9, 26, 53))
{
    // The offset is 3600 s, so 09:26:53 local is 08:26:53 UTC on any machine. That gives %gmt% its
    // "3/14 08:26".
    return QDateTime(date, time, Qt::OffsetFromUTC, 3600);
}

// The settings, fakes and display of one test.
struct Fixture {
    // The initialisers hand store, screen, clock, debug and system to settings and display. This
    // works only because members are built in declaration order, so keep those members declared
    // above settings and display.
    explicit Fixture(const FormatSettings &format = monthFirst(), const QString &userName = QStringLiteral("alice"))
        : settings(store, screen, clock, debug, QString(), QStringLiteral("M/d/yy")),
          display(settings, system, clock, QStringLiteral("DESK-7"), userName, format)
    {
        // 14 March 2026 is day 73 (31 + 28 + 14), a Saturday in ISO week 11.
        clock.current = localTime(QDate(2026, 3, 14));
        clock.ticks = 5000;
    }

    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    TVornadelSettings settings;
    FakeSystemInfo system;
    DisplayString display;
};

}  // namespace

class TestDisplayString : public QObject {
    Q_OBJECT

private slots:
    void expandsVariables_data();
    void expandsVariables();
    void readsOnlyTheSourcesNamed();
    void weekNumbersAreNotWrapped_data();
    void weekNumbersAreNotWrapped();
    void countsDaysToAndFromDates_data();
    void countsDaysToAndFromDates();
    void showsCpuLevels_data();
    void showsCpuLevels();
    void measuresCpuSinceThePreviousReading();
    void showsPowerState_data();
    void showsPowerState();
    void picksTheFirstRoutableAddress_data();
    void picksTheFirstRoutableAddress();
    void cachesTheAddress();
    void formatsDateAndTimeTexts_data();
    void formatsDateAndTimeTexts();
    void namesWithQuotesStayText();
};

void TestDisplayString::expandsVariables_data()
{
    QTest::addColumn<QString>("displayString");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("free memory is 100 minus the load")        << "%fm%" << "63";
    // A name written only in upper case is left as text.
    QTest::newRow("an upper-case name alone is not expanded") << "%FM% m" << "%FM% m";
    // Once a lower-case form appears in the string, every case variant of it expands as well. The
    // next-but-one %USERNAME% row relies on the same rule through %pcname%.
    QTest::newRow("with a lower-case one, all cases go")      << "%FM% %fm% %Fm%" << "63 63 63";
    QTest::newRow("volume is the speaker and both channels")  << "%vol%" << kSpeaker + "4294967295";
    // %wk-1% and %wk1% are the current ISO week minus and plus one: 11, 10 and 12.
    QTest::newRow("week number and its neighbours")           << "%wk% %wk-1% %wk1%" << "11 10 12";
    QTest::newRow("day of the year")                          << "%doy%" << "73";
    QTest::newRow("the host address")                         << "%ip%" << "192.168.1.20";
    QTest::newRow("UTC in month/day hours:minutes")           << "%gmt%" << "3/14 08:26";
    // A variable needs both percent signs.
    QTest::newRow("%gmt without its closing % stays")         << "%gmt %GMT" << "%gmt %GMT";
    QTest::newRow("remote-session flag at the console")      << "%ts%" << "0";
    // The computer and user names come from the DisplayString constructor and are wrapped in
    // double quotes. Format letters inside a name therefore stay text later.
    QTest::newRow("computer and user name in quotes")         << "%pcname% %USERNAME%" << "\"DESK-7\" \"alice\"";
    QTest::newRow("text without variables is unchanged")      << "\"Mem: \" m/d %x%" << "\"Mem: \" m/d %x%";
    QTest::newRow("a half variable is left")                  << "%fm %wk" << "%fm %wk";
    // clang-format on
}

void TestDisplayString::expandsVariables()
{
    QFETCH(QString, displayString);
    Fixture f;
    QTEST(f.display.expandVariables(displayString), "expected");
}

void TestDisplayString::readsOnlyTheSourcesNamed()
{
    Fixture f;
    // Only %fm% needs a system reading. The result shows that formats and %pcname% query nothing,
    // and that memory is read exactly once for both texts.
    f.display.dateText(QStringLiteral("\"Mem: \"%fm%\" - \"m/d"));
    f.display.timeText(QStringLiteral("h:nn am/pm %pcname%"));
    QCOMPARE(f.system.memoryCalls, 1);
    QCOMPARE(f.system.totalCalls(), 1);
}

void TestDisplayString::weekNumbersAreNotWrapped_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("weekAdjust");
    QTest::addColumn<QString>("expected");
    // 1 January 2026 is in week 1, and its previous week shows as 0 rather than the last week of
    // 2025.
    QTest::newRow("week 1 minus one is 0") << QDate(2026, 1, 1) << 0 << "1 0 2";
    // 3 January 2027 is still in week 53 of 2026, so the next week shows as 54.
    QTest::newRow("the last week plus one is 54") << QDate(2027, 1, 3) << 0 << "53 52 54";
    // 2 January 2022 is a Sunday in week 52 of 2021.
    QTest::newRow("early January in the last week of before") << QDate(2022, 1, 2) << 0 << "52 51 53";
    // iWeekAdjust is added to every week value: 11 becomes 10, 9 and 11.
    QTest::newRow("the adjustment is added") << QDate(2026, 3, 14) << -1 << "10 9 11";
}

void TestDisplayString::weekNumbersAreNotWrapped()
{
    QFETCH(QDate, today);
    QFETCH(int, weekAdjust);
    Fixture f;
    f.clock.current = localTime(today);
    f.settings.iWeekAdjust = weekAdjust;
    QTEST(f.display.expandVariables(QStringLiteral("%wk% %wk-1% %wk1%")), "expected");
}

void TestDisplayString::countsDaysToAndFromDates_data()
{
    QTest::addColumn<bool>("dayFirstLocale");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("displayString");
    QTest::addColumn<QString>("expected");
    const QDate march14(2026, 3, 14);
    // clang-format off
    QTest::newRow("on the day itself")                      << false << QDate(2026, 12, 25) << "%days:12/25%" << "0";
    QTest::newRow("the day before")                         << false << QDate(2026, 12, 24) << "%days:12/25%" << "1";
    // From 26 December 2026 to 25 December 2027 is 364 days, since 2027 has no 29 February.
    QTest::newRow("the day after counts to next year")      << false << QDate(2026, 12, 26) << "%days:12/25%" << "364";
    // 2028 is a leap year, so the same step takes 365 days.
    QTest::newRow("the day after, before a leap year")      << false << QDate(2027, 12, 26) << "%days:12/25%" << "365";
    QTest::newRow("a day-first locale reads day first")     << true  << QDate(2026, 12, 26) << "%days:25/12%" << "364";
    // From 2 January 2020 to 2 January 2026 is 2192 days (two leap days). The 71 days to 14 March
    // make 2263.
    QTest::newRow("a past date with a year counts since")   << false << march14 << "%days:1/2/2020%" << "2263";
    // ":" and "-" both work as markers. From day 73 to day 365 of 2026 is 292 days.
    QTest::newRow("a future date with a year counts until") << false << march14 << "%days-12/31/2026%" << "292";
    // The next 1 January is 365 - 73 + 1 = 293 days away.
    QTest::newRow("several tokens, each on its own")        << false << march14 << "a %days:1/1% b %days:3/14% c" << "a 293 b 0 c";
    // 364 days after 1 March 2024 is 28 February 2025, the nearest day in a year without a 29th.
    QTest::newRow("a passed 29 February moves a year on")   << false << QDate(2024, 3, 1) << "%days:2/29%" << "364";
    QTest::newRow("a date that does not exist")             << false << march14 << "x%days:99/99%y" << "x???y";
    QTest::newRow("no date at all")                         << false << march14 << "%days%%days:%" << "??????";
    QTest::newRow("without a closing % the rest stays")     << false << march14 << "%days:1/1% %days:12/25" << "293 %days:12/25";
    // Unlike the other names, the days marker must be lower case.
    QTest::newRow("the marker is case-sensitive")           << false << march14 << "%Days:1/1%" << "%Days:1/1%";
    // clang-format on
}

void TestDisplayString::countsDaysToAndFromDates()
{
    QFETCH(bool, dayFirstLocale);
    QFETCH(QDate, today);
    QFETCH(QString, displayString);
    Fixture f(dayFirstLocale ? dayFirst() : monthFirst());
    f.clock.current = localTime(today);
    QTEST(f.display.expandVariables(displayString), "expected");
}

void TestDisplayString::showsCpuLevels_data()
{
    QTest::addColumn<int>("busyPercent");
    QTest::addColumn<QString>("expected");
    // The bars step up at 5, 15, 30, 50 and 75 % busy. Below 5 % the result is two blanks.
    QTest::newRow("idle") << 0 << "  ";
    QTest::newRow("4 %") << 4 << "  ";
    QTest::newRow("5 %") << 5 << "\u2582";
    QTest::newRow("14 %") << 14 << "\u2582";
    QTest::newRow("15 %") << 15 << "\u2583";
    QTest::newRow("29 %") << 29 << "\u2583";
    QTest::newRow("30 %") << 30 << "\u2585";
    QTest::newRow("49 %") << 49 << "\u2585";
    QTest::newRow("50 %") << 50 << "\u2586";
    QTest::newRow("74 %") << 74 << "\u2586";
    QTest::newRow("75 %") << 75 << "\u2588";
    QTest::newRow("fully busy") << 100 << "\u2588";
}

void TestDisplayString::showsCpuLevels()
{
    QFETCH(int, busyPercent);
    Fixture f;
    // 1000 ticks since boot, the busy ones split between kernel and user;
    // the kernel time includes the idle time.
    const std::uint64_t idle = 1000 - std::uint64_t(busyPercent) * 10;
    const std::uint64_t kernel = idle + (1000 - idle) / 2;
    f.system.cpu = CpuTimes{idle, kernel, 1000 - kernel};
    QTEST(f.display.expandVariables(QStringLiteral("%cpu%")), "expected");
}

void TestDisplayString::measuresCpuSinceThePreviousReading()
{
    Fixture f;
    // The first reading is measured against zero, so the whole time since boot counts: 100 busy of
    // 1000.
    f.system.cpu = CpuTimes{900, 950, 50};  // 10 % busy since boot
    QCOMPARE(f.display.expandVariables(QStringLiteral("%cpu%")), QStringLiteral("\u2582"));
    // Differences since the last reading: idle 100, kernel 150, user 100. Busy is 250 - 100 = 150
    // of 250.
    f.system.cpu = CpuTimes{1000, 1100, 150};  // then 100 idle of 250: 60 %
    QCOMPARE(f.display.expandVariables(QStringLiteral("%cpu%")), QStringLiteral("\u2586"));
    f.system.cpu.reset();  // unreadable: 0 %, and the sample stays
    QCOMPARE(f.display.expandVariables(QStringLiteral("%cpu%")), QStringLiteral("  "));
    // Measured from the kept {1000, 1100, 150}: user grew by 100 and idle by 0.
    f.system.cpu = CpuTimes{1000, 1100, 250};  // 100 busy of 100 since the kept sample
    QCOMPARE(f.display.expandVariables(QStringLiteral("%cpu%")), QStringLiteral("\u2588"));
    // Reading the same values again gives no elapsed time, and that shows as idle.
    QCOMPARE(f.display.expandVariables(QStringLiteral("%cpu%")), QStringLiteral("  "));  // no time passed
}

void TestDisplayString::showsPowerState_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("acLine");
    QTest::addColumn<int>("batteryFlag");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("a desktop without a battery")   << true  << 1 << 128 << 255 << kPlug;
    // The result is the battery percentage, then "-" when off mains or "+" when charging.
    QTest::newRow("a laptop at 80 % on battery")   << true  << 0 << 0 << 80 << "80-";
    QTest::newRow("a laptop charging")             << true  << 1 << 8 << 55 << "55+";
    // Any mains value other than 1 reads as off mains.
    QTest::newRow("unknown mains counts as off")   << true  << 255 << 0 << 12 << "12-";
    QTest::newRow("no status at all")              << false << 0 << 0 << 0 << "??";
    // clang-format on
}

void TestDisplayString::showsPowerState()
{
    QFETCH(bool, readable);
    QFETCH(int, acLine);
    QFETCH(int, batteryFlag);
    QFETCH(int, percent);
    Fixture f;
    f.system.power = readable ? std::optional<PowerStatus>(PowerStatus{acLine, batteryFlag, percent}) : std::nullopt;
    QFETCH(QString, expected);
    // The names after %pow% are expanded even when the status cannot be read.
    QCOMPARE(f.display.expandVariables(QStringLiteral("[%pow%] %pcname%")),
             u'[' + expected + QStringLiteral("] \"DESK-7\""));
}

void TestDisplayString::picksTheFirstRoutableAddress_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("only a link-local address")                << QStringList{"169.254.3.4"} << "169.254.3.4";
    QTest::newRow("link-local, then a routable one")          << QStringList{"169.254.3.4", "10.0.0.7"} << "10.0.0.7";
    QTest::newRow("the first routable one wins")              << QStringList{"10.0.0.7", "192.168.1.2"} << "10.0.0.7";
    // With only link-local addresses, the last one seen is kept.
    QTest::newRow("several link-local ones: the last stays")  << QStringList{"169.254.1.1", "169.254.2.2"} << "169.254.2.2";
    // No address at all shows as 0.0.0.0.
    QTest::newRow("no address")                               << QStringList{} << "0.0.0.0";
    // clang-format on
}

void TestDisplayString::picksTheFirstRoutableAddress()
{
    QFETCH(QStringList, addresses);
    Fixture f;
    f.system.addresses = addresses;
    QTEST(f.display.expandVariables(QStringLiteral("%ip%")), "expected");
}

void TestDisplayString::cachesTheAddress()
{
    Fixture f;
    // The lookup stores the tick count of the check in tcLastIPCheck.
    f.clock.ticks = 10;  // just after boot: the first use still looks the address up
    QCOMPARE(f.display.expandVariables(QStringLiteral("%ip%")), QStringLiteral("192.168.1.20"));
    QCOMPARE(f.settings.tcLastIPCheck, 10u);

    f.system.addresses = {QStringLiteral("10.0.0.9")};
    // The cache lasts 120000 ticks. At exactly that age it still holds, so only a strictly older
    // check is redone. One lookup serves both %ip% and %IP%.
    f.clock.ticks = 10 + 120000;  // exactly the cache life: still cached
    QCOMPARE(f.display.expandVariables(QStringLiteral("%ip% %IP%")), QStringLiteral("192.168.1.20 192.168.1.20"));
    QCOMPARE(f.system.addressCalls, 1);

    // One tick later the cache has expired, and the new fake address appears.
    f.clock.ticks = 10 + 120001;
    QCOMPARE(f.display.expandVariables(QStringLiteral("%ip%")), QStringLiteral("10.0.0.9"));
    QCOMPARE(f.system.addressCalls, 2);

    // Across the 32-bit tick wrap the cache keeps its life.
    f.settings.tcLastIPCheck = 0xFFFFFF00u;
    // The age is taken in unsigned 32-bit arithmetic: 0x100 - 0xFFFFFF00 wraps to 0x200, which is
    // 512 ticks and still cached.
    f.clock.ticks = 0x100;
    f.system.addresses = {QStringLiteral("10.0.0.10")};
    QCOMPARE(f.display.expandVariables(QStringLiteral("%ip%")), QStringLiteral("10.0.0.9"));
    f.clock.ticks = 120000;
    // Now the age is 120000 + 256 ticks, beyond the cache life, so the address is looked up again.
    QCOMPARE(f.display.expandVariables(QStringLiteral("%ip%")), QStringLiteral("10.0.0.10"));
}

void TestDisplayString::formatsDateAndTimeTexts_data()
{
    QTest::addColumn<bool>("dayFirstLocale");
    QTest::addColumn<bool>("volumeReadable");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("expected");  // date text + "|" + time text
    // clang-format off
    QTest::newRow("the defaults on a month-first locale")
        << false << true << "\"Mem: \"%fm%\" - \"m/d" << "h:nn am/pm" << "Mem: 63 - 3/14  |9:26 am";
    QTest::newRow("the defaults on a day-first locale")
        << true << true << "\"Mem: \"%fm%\" - \"d/m" << "h:nn" << "Mem: 63 - 14.3  |9:26";
    // An empty pattern gives an empty text without the two blanks.
    QTest::newRow("an empty date shows nothing, not even the spaces")
        << false << true << "" << "hh:nn" << "|09:26";
    QTest::newRow("a pattern that formats to nothing keeps the date's spaces")
        << false << true << "''" << "\"\"" << "  |";
    // An empty time pattern shows the full date and long time. The date text " " becomes the blank
    // plus the two appended blanks.
    QTest::newRow("an empty time shows date and time")
        << false << true << " " << "" << "   |3/14/2026 9:26:53 AM";
    QTest::newRow("the %gmt% text takes the locale's separators")
        << true << true << "%gmt%" << "[%wk%] dddd" << "3.14 08:26  |[11] Saturday";
    QTest::newRow("a variable with an unavailable source shows nothing")
        << false << false << "%vol%" << "%vol%" << "|";
    QTest::newRow("an unavailable source beside text keeps the text")
        << false << false << "d %vol%" << "%vol%h" << "14   |9";
    // clang-format on
}

void TestDisplayString::formatsDateAndTimeTexts()
{
    QFETCH(bool, dayFirstLocale);
    QFETCH(bool, volumeReadable);
    QFETCH(QString, dateFormat);
    QFETCH(QString, timeFormat);
    Fixture f(dayFirstLocale ? dayFirst() : monthFirst());
    if (!volumeReadable)
        f.system.volume.reset();
    QTEST(f.display.dateText(dateFormat) + u'|' + f.display.timeText(timeFormat), "expected");
}

void TestDisplayString::namesWithQuotesStayText()
{
    Fixture f(monthFirst(), QStringLiteral("o\"hare's"));
    // The quote and apostrophe inside the user name print as they are, and the h after it still
    // formats as the hour.
    QCOMPARE(f.display.timeText(QStringLiteral("%username% h")), QStringLiteral("o\"hare's 9"));
}

QTEST_GUILESS_MAIN(TestDisplayString)
#include "tst_displaystring.moc"
