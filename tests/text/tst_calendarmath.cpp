/*
 * Table-driven checks of the calendar helpers: ISO week numbering with its week-year, day-of-year
 * counting across leap years, and month steps that clamp the day to the length of the target
 * month. Each _data slot builds the rows, and its twin fetches them and compares the results.
 */
#include "text/CalendarMath.h"

#include <QTest>

class TestCalendarMath : public QObject {
    Q_OBJECT

private slots:
    void isoWeekNumbersAroundYearEnds_data();
    void isoWeekNumbersAroundYearEnds();
    void dayOfYearCountsLeapDays_data();
    void dayOfYearCountsLeapDays();
    void monthSteppingClampsToTheLastDay_data();
    void monthSteppingClampsToTheLastDay();
};

void TestCalendarMath::isoWeekNumbersAroundYearEnds_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("weekYear");
    // clang-format off
    QTest::newRow("a Thursday 1 January is in week 1")                 << QDate(2026, 1, 1) << 1 << 2026;
    // ISO weeks start on Monday, and week 1 is the week that holds the year's first Thursday, so a
    // 1 January falling on Friday, Saturday or Sunday belongs to the last week of the year before.
    QTest::newRow("a Friday 1 January is in the last week of before")   << QDate(2021, 1, 1) << 53 << 2020;
    QTest::newRow("a Sunday 2 January is in week 52 of the year before") << QDate(2022, 1, 2) << 52 << 2021;
    // Likewise, a late-December Monday whose week holds the next year's first Thursday already
    // counts as week 1 of that year.
    QTest::newRow("a Monday 30 December starts week 1 of the next year") << QDate(2024, 12, 30) << 1 << 2025;
    QTest::newRow("a year starting on Thursday has a week 53")           << QDate(2026, 12, 31) << 53 << 2026;
    QTest::newRow("its week 53 runs into the next January")              << QDate(2027, 1, 3) << 53 << 2026;
    QTest::newRow("the Monday after is week 1")                          << QDate(2027, 1, 4) << 1 << 2027;
    QTest::newRow("an ordinary mid-year date")                           << QDate(2026, 3, 14) << 11 << 2026;
    // clang-format on
}

void TestCalendarMath::isoWeekNumbersAroundYearEnds()
{
    QFETCH(QDate, date);
    QFETCH(int, week);
    QFETCH(int, weekYear);
    // Seeded with 0, so a call that never writes the week-year fails the comparison below.
    int actualYear = 0;
    QCOMPARE(CalendarMath::isoWeekNumber(date, &actualYear), week);
    QCOMPARE(actualYear, weekYear);
}

void TestCalendarMath::dayOfYearCountsLeapDays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("day");
    QTest::newRow("first day") << QDate(2026, 1, 1) << 1;
    // The 31 days of January plus the 28 of February put 1 March at day 60; a leap day moves it to
    // 61.
    QTest::newRow("1 March of a common year") << QDate(2026, 3, 1) << 60;
    QTest::newRow("1 March of a leap year") << QDate(2024, 3, 1) << 61;
    QTest::newRow("last day of a common year") << QDate(2026, 12, 31) << 365;
    QTest::newRow("last day of a leap year") << QDate(2024, 12, 31) << 366;
}

void TestCalendarMath::dayOfYearCountsLeapDays()
{
    QFETCH(QDate, date);
    QFETCH(int, day);
    QCOMPARE(CalendarMath::dayOfYear(date), day);
}

void TestCalendarMath::monthSteppingClampsToTheLastDay_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("expected");
    // clang-format off
    QTest::newRow("31 January to a common February")  << QDate(2026, 1, 31) << 1 << QDate(2026, 2, 28);
    QTest::newRow("31 January to a leap February")    << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    // Stepping 12 months from a leap day lands in a February with 28 days, so the day clamps from
    // 29 to 28.
    QTest::newRow("29 February a year on")            << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
    // Negative counts step backwards with the same clamping, and steps past December or before
    // January carry into the year.
    QTest::newRow("31 March back to February")        << QDate(2026, 3, 31) << -1 << QDate(2026, 2, 28);
    QTest::newRow("31 May to 30 June")                << QDate(2026, 5, 31) << 1 << QDate(2026, 6, 30);
    QTest::newRow("December into the next year")      << QDate(2026, 12, 15) << 1 << QDate(2027, 1, 15);
    QTest::newRow("January back into the last year")  << QDate(2026, 1, 15) << -1 << QDate(2025, 12, 15);
    // clang-format on
}

void TestCalendarMath::monthSteppingClampsToTheLastDay()
{
    QFETCH(QDate, from);
    QFETCH(int, months);
    QFETCH(QDate, expected);
    QCOMPARE(CalendarMath::addMonthsClamped(from, months), expected);
}

QTEST_GUILESS_MAIN(TestCalendarMath)
#include "tst_calendarmath.moc"
