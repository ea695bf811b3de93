/*
 * Tests ShutdownSequence, which runs the window's teardown steps, then saves the settings, magic
 * words and history through the VornadelContext, and finally frees the program objects, writing
 * trace lines along the way. The window's steps are injected as callbacks that log their names
 * into the same list as the trace lines, so the expected order of both can be checked as one list.
 * init points the settings folder at a temporary directory, loads, records one history line and
 * clears the log, so only shutdown output remains. cleanup destroys the context and deletes the
 * history file before the next test.
 */
#include "app/ShutdownSequence.h"
#include "support/FakeClock.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeUserNotifier.h"

#include "platform/IDebugOutput.h"
#include "settings/HistoryFile.h"
#include "settings/VornadelContext.h"

#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace {

// Trace lines and the window's steps in one list, so their order shows.
class OrderLog : public IDebugOutput {
  public:
    void trace(const QString &line) override { lines.append(line); }
    // The returned closure captures this, so this OrderLog must outlive every Steps built from it;
    // as a member of the test object it does.
    std::function<void()> step(const QString &name)
    {
        return [this, name] { lines.append(QLatin1Char('[') + name + QLatin1Char(']')); };
    }
    QStringList lines;
};

} // namespace

class TestShutdownSequence : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void theStepsRunInOrderThenEverythingIsSavedAndReleased();
    void aSecondCallOnlyWritesItsFirstLine();
    void anErrorWhileTearingDownDoesNotStopTheSave();
    void aRunningCommandKeepsTheObjectsUntilItEnds();

  private:
    ShutdownSequence::Steps recordedSteps();

    // One temporary directory serves all tests and is removed only with the test object, so
    // cleanup has to clear it between tests.
    QTemporaryDir dataFolder;
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    OrderLog log;
    FakeUserNotifier notifier;
    std::unique_ptr<VornadelContext> context;
};

void TestShutdownSequence::init()
{
    log.lines.clear();
    // The context is expected to save into the folder stored under this key, which is where the
    // tests later look for Vornadel.ini and the history file.
    store.set(IPerUserStore::kProgramKey, QStringLiteral("SettingsPath"), dataFolder.path());
    context = std::make_unique<VornadelContext>(
        VornadelContext::Services{store, screen, clock, log, notifier},
        dataFolder.filePath(QStringLiteral("vornadel")), QStringLiteral("M/d/yyyy"));
    context->StartUpLoad();
    context->RecordHistoryLine(QStringLiteral("notepad"));
    // Clearing again after loading and recording leaves only what the shutdown itself writes.
    log.lines.clear();
}

void TestShutdownSequence::cleanup()
{
    context.reset();
    // Without this, a history file left by one test would satisfy the existence checks of the
    // next.
    QFile::remove(dataFolder.filePath(VornadelContext::kHistoryFileName));
}

ShutdownSequence::Steps TestShutdownSequence::recordedSteps()
{
    // The six callbacks are given in the order of the Steps fields, and each logs the name of the
    // field it fills.
    return {log.step("StopTimers"),         log.step("SaveSubformPositions"),
            log.step("RemoveKeyboardHook"), log.step("UnregisterNotifications"),
            log.step("RemoveTrayIcon"),     log.step("UnregisterHotkeys")};
}

void TestShutdownSequence::theStepsRunInOrderThenEverythingIsSavedAndReleased()
{
    ShutdownSequence shutdown(*context, log, recordedSteps());
    QVERIFY(shutdown.DoShutdown());

    // Expected order: timers stop first, subform positions are saved between the start and done
    // lines, the hook, notifications and tray icon go next, then magic words, history and settings
    // are written, and the hotkeys are released last, inside DoFreeStuff.
    const QStringList expected{"Vornadel::DoShutdown()",
                               "[StopTimers]",
                               "Vornadel::DoShutdown()::Start Destroy Subforms",
                               "[SaveSubformPositions]",
                               "Vornadel::DoShutdown()::Done Destroy Subforms",
                               "[RemoveKeyboardHook]",
                               "[UnregisterNotifications]",
                               "[RemoveTrayIcon]",
                               "Vornadel::SaveSettings:Enter",
                               "Vornadel::SaveSettings:WroteMagicWords",
                               "Vornadel::SaveSettings:WroteHistory",
                               "Vornadel::SaveSettings:GetProperties",
                               "Vornadel::SaveSettings:WriteSettings",
                               "Vornadel::SaveSettings:Exit",
                               "Vornadel::DoFreeStuff:Enter",
                               "[UnregisterHotkeys]",
                               "Vornadel::DoFreeStuff:Exit"};
    QCOMPARE(log.lines, expected);
    QVERIFY(shutdown.bShuttingDown());
    QVERIFY(shutdown.released());
    // Once the objects are released, the context's settings and magic words are gone.
    QVERIFY(!context->oSettings);
    QVERIFY(!context->oMagicWords);
    QString error;
    // The history saved at shutdown holds exactly the one line recorded in init.
    QCOMPARE(HistoryFile::read(dataFolder.filePath(VornadelContext::kHistoryFileName), &error),
             std::optional<QStringList>(QStringList{"notepad"}));
    QVERIFY(QFileInfo::exists(dataFolder.filePath(QStringLiteral("Vornadel.ini"))));
}

void TestShutdownSequence::aSecondCallOnlyWritesItsFirstLine()
{
    ShutdownSequence shutdown(*context, log, recordedSteps());
    shutdown.DoShutdown();
    log.lines.clear();
    // A second call returns false and traces only its entry line, so no step, save or release is
    // repeated.
    QVERIFY(!shutdown.DoShutdown());
    QCOMPARE(log.lines, QStringList{"Vornadel::DoShutdown()"});
}

void TestShutdownSequence::anErrorWhileTearingDownDoesNotStopTheSave()
{
    ShutdownSequence::Steps steps = recordedSteps();
    // A step that throws replaces one of the recorded steps to see how DoShutdown copes with the
    // error.
    steps.SaveSubformPositions = [] { throw std::runtime_error("the window is gone"); };
    ShutdownSequence shutdown(*context, log, steps);
    shutdown.DoShutdown();

    QVERIFY(log.lines.contains("Vornadel::DoShutdown:Error:the window is gone"));
    // The error is traced with the exception's message, the remaining teardown steps are skipped,
    // and saving and freeing still run afterwards.
    QVERIFY(!log.lines.contains("[RemoveKeyboardHook]"));
    QVERIFY(log.lines.indexOf("Vornadel::DoShutdown:Error:the window is gone") <
            log.lines.indexOf("Vornadel::SaveSettings:Enter"));
    QVERIFY(log.lines.contains("Vornadel::DoFreeStuff:Exit"));
    QVERIFY(QFileInfo::exists(dataFolder.filePath(VornadelContext::kHistoryFileName)));
}

void TestShutdownSequence::aRunningCommandKeepsTheObjectsUntilItEnds()
{
    ShutdownSequence shutdown(*context, log, recordedSteps());
    // A hold taken before DoShutdown lets the save happen but defers the release until EndHold.
    shutdown.HoldRelease();
    shutdown.DoShutdown();

    QVERIFY(log.lines.contains("Vornadel::SaveSettings:Exit"));
    QVERIFY(QFileInfo::exists(dataFolder.filePath(VornadelContext::kHistoryFileName)));
    QVERIFY(context->oSettings);
    QVERIFY(!shutdown.released());

    shutdown.EndHold();
    QVERIFY(shutdown.released());
    QVERIFY(!context->oSettings);
    // Releasing after the hold runs DoFreeStuff exactly once, not once for DoShutdown and again
    // for EndHold.
    QCOMPARE(log.lines.count("Vornadel::DoFreeStuff:Enter"), 1);
}

QTEST_GUILESS_MAIN(TestShutdownSequence)
#include "tst_shutdownsequence.moc"
