/*
 * Drives MultiCommandRunner on a fake scheduler whose clock moves only as the scheduler runs, so
 * each line's start time can be checked exactly. The harness callback stands in for running one
 * line. It logs the line with the fake time and, for nested lines, calls Start on the same runner
 * from inside the callback. That re-entry is how the tests reach queuing and the depth limit.
 */
#include "support/FakeEngineScheduler.h"

#include "engine/MultiCommandRunner.h"

#include <QTest>

// Runs "@multi@" Params texts; a line "multi:TEXT" starts a nested sequence,
// as a MagicWord with the target "@multi@" would, and "loop" starts the
// sequence "loop@tail" that calls itself.
class MultiHarness {
public:
    MultiHarness()
        : runner(scheduler, [this](const QString &line, KeyState keys) {
              ran.append(QStringLiteral("%1@%2").arg(line).arg(scheduler.nowMs));
              lastKeys = keys;
              // mid(6) drops the six characters of "multi:", so "multi:x" starts the sequence "x";
              // the line "loop" always restarts its own sequence.
              const QString nested = line == QLatin1String("loop") ? QStringLiteral("loop@tail") : line.mid(6);
              if ((line == QLatin1String("loop") || line.startsWith(QLatin1String("multi:"))) &&
                  !runner.Start(nested, keys))
                  refused.append(line);
          })
    {
    }

    // Members are built in declaration order, so the scheduler and the fields the callback writes
    // to exist before runner, which takes the scheduler and may call back into them.
    FakeEngineScheduler scheduler;
    QStringList ran;  // line@time
    QStringList refused;
    KeyState lastKeys;
    MultiCommandRunner runner;
};

class TestMultiCommandRunner : public QObject {
    Q_OBJECT
private slots:
    void runsLinesWithTheirPauses_data();
    void runsLinesWithTheirPauses();
    void nestedSequenceRunsBeforeTheRestOfTheOuterOne();
    void sequenceCallingItselfStopsAtTheDepthLimit();
    void sequenceStartedDuringAnotherWaitsForIt();
    void keepsAtMost9999CharactersAfterEachSeparator();
    void keepsTheKeysOfTheLineThatStartedIt();
};

void TestMultiCommandRunner::runsLinesWithTheirPauses_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<qint64>("endMs");
    // Each line is followed by a 100 ms pause. An empty item at the start or between separators
    // costs 1000 ms plus its pause. So in "a@@b", b runs at 0 + 100 + 1100 = 1200, while a
    // trailing "@" adds nothing.
    QTest::newRow("two lines 100 ms apart") << "a@b" << QStringList{"a@0", "b@100"} << qint64(200);
    QTest::newRow("a doubled @ waits a second more") << "a@@b" << QStringList{"a@0", "b@1200"} << qint64(1300);
    QTest::newRow("a closing @ adds no line") << "a@" << QStringList{"a@0"} << qint64(100);
    QTest::newRow("an opening @ waits first") << "@a" << QStringList{"a@1100"} << qint64(1200);
    QTest::newRow("empty params wait a second") << "" << QStringList{} << qint64(1100);
}

void TestMultiCommandRunner::runsLinesWithTheirPauses()
{
    QFETCH(QString, params);
    QFETCH(QStringList, ran);
    QFETCH(qint64, endMs);
    MultiHarness harness;
    QVERIFY(harness.runner.Start(params, {}));
    QVERIFY(harness.scheduler.runUntilIdle());
    QCOMPARE(harness.ran, ran);
    QCOMPARE(harness.scheduler.nowMs, endMs);
    QVERIFY(!harness.runner.IsRunning());
}

void TestMultiCommandRunner::nestedSequenceRunsBeforeTheRestOfTheOuterOne()
{
    MultiHarness harness;
    // x runs at 100 in the same step as the line that started it. y then waits for x's 100 ms
    // pause and the outer line's own 100 ms, hence 300.
    harness.runner.Start(QStringLiteral("a@multi:x@y@b"), {});
    QVERIFY(harness.scheduler.runUntilIdle());
    // The nested text is "x" alone: the outer "@" ends it.
    QCOMPARE(harness.ran, (QStringList{"a@0", "multi:x@100", "x@100", "y@300", "b@400"}));
}

void TestMultiCommandRunner::sequenceCallingItselfStopsAtTheDepthLimit()
{
    MultiHarness harness;
    // Eleven nested "multi:" levels exceed the depth limit, so exactly one Start is refused and
    // "end" never runs.
    harness.runner.Start(QStringLiteral("multi:multi:multi:multi:multi:multi:multi:multi:multi:multi:multi:end"),
                         {});
    QVERIFY(harness.scheduler.runUntilIdle(1000));
    QCOMPARE(harness.refused.size(), 1);
    QVERIFY(!harness.ran.contains(QStringLiteral("end@0")));
    QVERIFY(!harness.runner.IsRunning());

    // A real loop: the line runs the very sequence it belongs to.
    MultiHarness loop;
    loop.runner.Start(QStringLiteral("loop@tail"), {});
    QVERIFY(loop.scheduler.runUntilIdle(1000));
    // Each level runs only its "loop" line before starting the next, so the count of lines run
    // equals the depth limit and the first refused Start ends the chain.
    QCOMPARE(loop.ran.size(), MultiCommandRunner::kMaxDepth);
    QCOMPARE(loop.refused, QStringList{QStringLiteral("loop")});
    QVERIFY(!loop.runner.IsRunning());
}

void TestMultiCommandRunner::sequenceStartedDuringAnotherWaitsForIt()
{
    MultiHarness harness;
    harness.runner.Start(QStringLiteral("a@b"), {});
    // This Start comes while "a@b" is still running; the expected log holds c back until the first
    // sequence ends at 200 ms.
    harness.scheduler.advanceMs(50);
    harness.runner.Start(QStringLiteral("c"), {});
    QCOMPARE(harness.ran, QStringList{"a@0"});
    QVERIFY(harness.scheduler.runUntilIdle());
    QCOMPARE(harness.ran, (QStringList{"a@0", "b@100", "c@200"}));
}

void TestMultiCommandRunner::keepsAtMost9999CharactersAfterEachSeparator()
{
    MultiHarness harness;
    const QString longTail = QString(12000, QLatin1Char('x'));
    harness.runner.Start(QStringLiteral("a@") + longTail, {});
    QVERIFY(harness.scheduler.runUntilIdle());
    QCOMPARE(harness.ran.size(), 2);
    // Of the 12000 characters after the separator only the first 9999 form the line, which runs at
    // 100 ms after a.
    QCOMPARE(harness.ran.at(1), QString(9999, QLatin1Char('x')) + QStringLiteral("@100"));
}

void TestMultiCommandRunner::keepsTheKeysOfTheLineThatStartedIt()
{
    MultiHarness harness;
    const KeyState elevated{true, true, false};
    harness.runner.Start(QStringLiteral("a@b"), elevated);
    QVERIFY(harness.scheduler.runUntilIdle());
    // lastKeys holds only the keys passed with the final line, b, so this shows the starting keys
    // reach the last line too.
    QCOMPARE(harness.lastKeys, elevated);
}

QTEST_GUILESS_MAIN(TestMultiCommandRunner)
#include "tst_multicommandrunner.moc"
