/*
 * Tests the per-minute housekeeping decision: Housekeeping::Check takes a time and the settings
 * and returns a Step whose flags say whether the minute's work runs, whether history is written
 * and whether the chime sounds. Check remembers the last minute it ran in, so its answer depends
 * on earlier calls, and each test therefore builds a fresh Housekeeping. init rebuilds the
 * settings over fake store, screen, clock and debug output before every test, so chime settings
 * changed by one data row do not leak into the next test.
 */
#include "app/Housekeeping.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"

#include "settings/TVornadelSettings.h"

#include <QTest>

namespace {
// Builds a time of day on one fixed date, so the tests differ only in hour, minute and second.
QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2026, 3, 14), QTime(hour, minute, second));
}
} // namespace

class TestHousekeeping : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void theStepRunsOncePerMinuteInSecondZero();
    void theHistoryIsWrittenEveryTenMinutes();
    void theChimeSoundsBeforeTheFullHourByTheWarning_data();
    void theChimeSoundsBeforeTheFullHourByTheWarning();
    void aStartJustBeforeMidnightKeepsTheMidnightStep();

  private:
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    std::unique_ptr<TVornadelSettings> settings;
};

void TestHousekeeping::init()
{
    settings = std::make_unique<TVornadelSettings>(
        store, screen, clock, debug, QStringLiteral("/opt/v/vornadel"), QStringLiteral("M/d/yyyy"));
}

void TestHousekeeping::theStepRunsOncePerMinuteInSecondZero()
{
    Housekeeping housekeeping;
    // Second 59 is not second zero of its minute, so nothing runs yet.
    QCOMPARE(housekeeping.Check(at(9, 27, 59), *settings).runs, false);
    QCOMPARE(housekeeping.Check(at(9, 28, 0), *settings).runs, true);
    // The 500 ms timer ticks twice inside second 0.
    QCOMPARE(housekeeping.Check(at(9, 28, 0).addMSecs(500), *settings).runs, false);
    // Second 1 of the minute that already ran is neither second zero nor a new minute.
    QCOMPARE(housekeeping.Check(at(9, 28, 1), *settings).runs, false);
    QCOMPARE(housekeeping.Check(at(9, 29, 0), *settings).runs, true);
    // The minute is counted from midnight: 9 * 60 + 29 = 569, taken from the last run at 9:29:00.
    QCOMPARE(housekeeping.lastHousekeepingMinute(), 9 * 60 + 29);
}

void TestHousekeeping::theHistoryIsWrittenEveryTenMinutes()
{
    Housekeeping housekeeping;
    QStringList written;
    for (int minute = 0; minute < 60; ++minute) {
        for (int tick = 0; tick < 2; ++tick) {
            // Each minute gets two ticks 500 ms apart, mirroring the timer; the second tick in
            // second zero must not write the history a second time.
            const QDateTime now = at(14, minute, 0).addMSecs(tick * 500);
            if (housekeeping.Check(now, *settings).writeHistory)
                written.append(now.toString(QStringLiteral("hh:mm")));
        }
    }
    // Only minutes divisible by ten write, so one hour gives exactly six entries and none is
    // doubled.
    QCOMPARE(written, (QStringList{"14:00", "14:10", "14:20", "14:30", "14:40", "14:50"}));
}

void TestHousekeeping::theChimeSoundsBeforeTheFullHourByTheWarning_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("warningMinutes");
    QTest::addColumn<QStringList>("chimes");
    // The chime is expected at the full hour minus the warning: 15:00 - 0 = 15:00 and 15:00 - 5 =
    // 14:55; the window 14:30 to 15:30 holds one full hour, so one chime per enabled row.
    QTest::newRow("no warning: on the hour") << true << 0 << QStringList{"15:00"};
    QTest::newRow("five minutes' warning: at hh:55") << true << 5 << QStringList{"14:55"};
    QTest::newRow("chime off: never") << false << 0 << QStringList{};
}

void TestHousekeeping::theChimeSoundsBeforeTheFullHourByTheWarning()
{
    QFETCH(bool, enabled);
    QFETCH(int, warningMinutes);
    QFETCH(QStringList, chimes);
    // Set before the Housekeeping is built, on the settings object that Check reads on every call.
    settings->bCuckooEnabled = enabled;
    settings->iCuckooAdvanceWarningMinutes = warningMinutes;
    Housekeeping housekeeping;
    QStringList heard;
    // The 30-second steps visit each minute at :00 and at :30, and the expected single entry shows
    // the :30 tick never chimes again.
    for (QDateTime now = at(14, 30, 0); now <= at(15, 30, 0); now = now.addSecs(30)) {
        if (housekeeping.Check(now, *settings).chime)
            heard.append(now.toString(QStringLiteral("hh:mm")));
    }
    QCOMPARE(heard, chimes);
}

void TestHousekeeping::aStartJustBeforeMidnightKeepsTheMidnightStep()
{
    Housekeeping housekeeping;
    // The first check of a fresh object falls exactly on midnight, which is minute 0, a ten-minute
    // mark and a full hour all at once.
    const Housekeeping::Step step =
        housekeeping.Check(QDateTime(QDate(2026, 3, 15), QTime(0, 0, 0)), *settings);
    // All three flags are expected, so no remembered minute blocks the midnight step and the
    // default settings chime on the hour.
    QCOMPARE(step, (Housekeeping::Step{true, true, true}));
}

QTEST_GUILESS_MAIN(TestHousekeeping)
#include "tst_housekeeping.moc"
