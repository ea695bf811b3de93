// Start-up of the desktop program to the first painted strip, with a library
// of 10,000 MagicWords and a history of 100,000 lines: the load (settings,
// history, library), the main window's creation with its FormCreate, and the
// first paint. Platform services that would touch the desktop (hotkeys,
// activation, notifications) are the test fakes; files, the display string
// and the widgets are the real ones. Runs offscreen unless a platform is set.
#include "support/FakeClipboard.h"
#include "support/FakeDebugOutput.h"
#include "support/FakeEngineScheduler.h"
#include "support/FakeForegroundActivator.h"
#include "support/FakeGlobalHotkeys.h"
#include "support/FakePowerSession.h"
#include "support/FakeScreenSaver.h"
#include "support/FakeShell.h"
#include "support/FakeSoundPlayer.h"
#include "support/FakeSystemEvents.h"
#include "support/FakeUserNotifier.h"

#include "platform/SystemClock.h"
#include "app/TMain.h"
#include "library/TMagicWordList.h"
#include "platform/linux/LinuxScreenInfo.h"
#include "platform/linux/LinuxSystemFacts.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/XdgPerUserStore.h"
#include "settings/HistoryFile.h"
#include "settings/VornadelContext.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// Reported as counters at the end of the start-up benchmark.
constexpr int kMagicWords = 10000;
constexpr int kHistoryLines = 100000;

// A data folder with the library and the history, written once.
class DataFolder {
  public:
    // Writes the library and history once, under the file names VornadelContext uses; every fifth
    // entry gets parameters and every third gets notes.
    DataFolder()
    {
        TMagicWordList library;
        QList<TMagicWord> entries;
        for (int i = 0; i < kMagicWords; ++i) {
            entries.append(NewMagicWord(QStringLiteral("word%1").arg(i),
                                        QStringLiteral("/usr/bin/program%1").arg(i), {},
                                        i % 5 == 0 ? QStringLiteral("--open \"$W$\"") : QString(),
                                        i % 3 == 0 ? QStringLiteral("Notes for %1").arg(i) : QString(), 1));
        }
        // Entries go in by index without a Sort, so the file holds them in that order.
        library.AddAll(entries);
        library.SaveToFile(m_dir.filePath(VornadelContext::kLibraryFileName), true);
        QStringList history;
        for (int i = 0; i < kHistoryLines; ++i)
            history.append(QStringLiteral("word%1 some parameters %2").arg(i % kMagicWords).arg(i));
        QString error;
        HistoryFile::write(m_dir.filePath(VornadelContext::kHistoryFileName), history, &error);
    }
    QString path() const { return m_dir.path(); }
    QString configHome() const { return m_config.path(); }

  private:
    // Each temporary folder is removed when the DataFolder is destroyed, which for the static
    // instance is at program exit.
    QTemporaryDir m_dir;
    QTemporaryDir m_config;
};

void BM_StartUpToFirstPaintedStrip(benchmark::State &state)
{
    // Static, so the files are written on the first run only, and before the timed loop.
    static DataFolder data;
    const SystemFacts facts = LinuxSystemFacts::collect();
    XdgPerUserStore store(data.configHome());
    // Points the program's SettingsPath at the generated folder, so each new context loads those
    // files.
    store.writeValue(IPerUserStore::kProgramKey, QStringLiteral("SettingsPath"), data.path());
    LinuxScreenInfo screen;
    SystemClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    LinuxSystemInfo systemInfo;
    FakeGlobalHotkeys hotkeys;
    FakeForegroundActivator activator;
    FakeScreenSaver screenSaver;
    FakeSystemEvents systemEvents;
    FakeShell shell;
    FakeSoundPlayer sound;
    FakeClipboard clipboard;
    FakePowerSession power;
    FakeEngineScheduler scheduler;

    for (auto _ : state) {
        // Context and window are made inside the loop, so every iteration times a full load and
        // creation.
        auto context = std::make_unique<VornadelContext>(
            VornadelContext::Services{store, screen, clock, debug, notifier}, data.path() + "/vornadel");
        // TMain keeps the context by reference, which is why the context is released only after
        // the window.
        auto main = std::make_unique<TMain>(TMain::Services{*context, hotkeys, activator, screenSaver,
                                                            systemEvents, systemInfo, shell, sound, clipboard,
                                                            power, scheduler, notifier, facts});
        // Waits for firstPainted; the 5000 ms single shot ends the wait if no paint comes, so a
        // missing signal costs five seconds per iteration instead of a hang.
        QEventLoop painted;
        // Connected before FormCreate and show, so the signal cannot fire before anyone listens.
        QObject::connect(main.get(), &TMain::firstPainted, &painted, &QEventLoop::quit);
        QTimer::singleShot(5000, &painted, &QEventLoop::quit);
        main->FormCreate();
        main->show();
        painted.exec();

        // Teardown is paused; main goes first because it holds a reference to the context.
        state.PauseTiming();
        main.reset();
        context.reset();
        state.ResumeTiming();
    }
    state.counters["magicWords"] = kMagicWords;
    state.counters["historyLines"] = kHistoryLines;
}
// Ten fixed iterations, since each one loads 100,000 history lines and builds a window.
BENCHMARK(BM_StartUpToFirstPaintedStrip)->Unit(benchmark::kMillisecond)->Iterations(10);

// One tick of Timer_General on an idle strip with the default display
// strings: the part of the idle CPU that is the program's own.
void BM_IdleGeneralTimerTick(benchmark::State &state)
{
    // Fresh, empty folders: no library or history file, so the strip runs with its defaults.
    QTemporaryDir data;
    QTemporaryDir config;
    const SystemFacts facts = LinuxSystemFacts::collect();
    XdgPerUserStore store(config.path());
    store.writeValue(IPerUserStore::kProgramKey, QStringLiteral("SettingsPath"), data.path());
    LinuxScreenInfo screen;
    SystemClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    LinuxSystemInfo systemInfo;
    FakeGlobalHotkeys hotkeys;
    FakeForegroundActivator activator;
    FakeScreenSaver screenSaver;
    FakeSystemEvents systemEvents;
    FakeShell shell;
    FakeSoundPlayer sound;
    FakeClipboard clipboard;
    FakePowerSession power;
    FakeEngineScheduler scheduler;
    VornadelContext context({store, screen, clock, debug, notifier}, data.path() + "/vornadel");
    TMain main({context, hotkeys, activator, screenSaver, systemEvents, systemInfo, shell, sound, clipboard,
                power, scheduler, notifier, facts});
    main.FormCreate();
    main.show();
    // Stopped so only the ticks called below run; otherwise the timer could also fire inside
    // processEvents and add untimed work to the measurement.
    main.Timer_General.stop();
    for (auto _ : state) {
        main.Timer_GeneralTimer();
        // Handles the events the tick posted, inside the timed part.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_IdleGeneralTimerTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Defaults to offscreen so the benchmark runs without a display; a platform already set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
