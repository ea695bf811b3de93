/*
 * Tests SystemEventReactions, which turns desktop events into trace lines and into runs of the
 * _DISPLAYCHANGE event word. It is built with the debug output, a callback that runs a word with
 * its data and returns a bool, and a callback that applies a refreshed environment. Each test
 * passes lambdas that record the calls it checks and leaves the unused callback empty ({}).
 */
#include "app/SystemEventReactions.h"
#include "support/FakeDebugOutput.h"

#include <QTest>

class TestSystemEventReactions : public QObject {
    Q_OBJECT
  private slots:
    void aDisplayChangeRunsTheEventWordWithTheSize_data();
    void aDisplayChangeRunsTheEventWordWithTheSize();
    void anUnlockRunsTheEventWordWithoutData();
    void aRefreshedEnvironmentIsTracedAndHandedOn();
};

void TestSystemEventReactions::aDisplayChangeRunsTheEventWordWithTheSize_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("traces");
    const QString line = QStringLiteral("Display Change: 32bits 1920 x 1080");
    // A real size runs the word with "width height" as its data and, as expected here, writes the
    // display line twice.
    QTest::newRow("a new resolution")
        << 32 << 1920 << 1080 << QStringList{"_DISPLAYCHANGE|1920 1080"} << QStringList{line, line};
    // With a size of zero the word is not run and the line is written only once.
    QTest::newRow("no screen left: only the line")
        << 24 << 0 << 0 << QStringList{} << QStringList{"Display Change: 24bits 0 x 0"};
}

void TestSystemEventReactions::aDisplayChangeRunsTheEventWordWithTheSize()
{
    QFETCH(int, bits);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QStringList, runs);
    QFETCH(QStringList, traces);
    FakeDebugOutput debug;
    QStringList ran;
    SystemEventReactions reactions(debug,
                                   [&ran](const QString &word, const QString &data) {
                                       ran.append(word + QLatin1Char('|') + data);
                                       // The run callback reports success here.
                                       return true;
                                   },
                                   {});
    reactions.DisplayChanged(bits, width, height);
    QCOMPARE(ran, runs);
    QCOMPARE(debug.lines(), traces);
}

void TestSystemEventReactions::anUnlockRunsTheEventWordWithoutData()
{
    FakeDebugOutput debug;
    QStringList ran;
    SystemEventReactions reactions(debug,
                                   [&ran](const QString &word, const QString &data) {
                                       ran.append(word + QLatin1Char('|') + data);
                                       // The run callback reports failure here, and the test
                                       // checks only that the word runs, with empty data.
                                       return false;
                                   },
                                   {});
    reactions.SessionUnlocked();
    QCOMPARE(ran, QStringList{"_DISPLAYCHANGE|"});
}

void TestSystemEventReactions::aRefreshedEnvironmentIsTracedAndHandedOn()
{
    FakeDebugOutput debug;
    int applied = 0;
    // No run callback is given, since only the environment path is used.
    SystemEventReactions reactions(debug, {}, [&applied] { ++applied; });
    reactions.EnvironmentRefreshed({QStringLiteral("EDITOR")});
    QCOMPARE(applied, 1);
    // The trace names the area in quotes and then confirms the update, and the apply callback runs
    // exactly once.
    QCOMPARE(debug.lines(), (QStringList{"WM_SettingChange in area \"Environment\"",
                                         "Vornadel Process Environment Block updated."}));
}

QTEST_GUILESS_MAIN(TestSystemEventReactions)
#include "tst_systemeventreactions.moc"
