// Hotkey to focused command box, end to end on a real X display (run it inside
// scripts/desktop-session.sh; it needs xdotool): from the moment the bring-up
// hotkey's key press reaches the program until the box has the keyboard focus
// in the active window. The floor is a bare Qt window with a line edit raised
// and activated on the same X grab; the budget is one frame (16 ms) above it.
#include "support/FakeClipboard.h"
#include "support/FakeDebugOutput.h"
#include "support/FakeEngineScheduler.h"
#include "support/FakePowerSession.h"
#include "support/FakeShell.h"
#include "support/FakeSoundPlayer.h"
#include "support/FakeSystemEvents.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeUserNotifier.h"

#include "app/StripStacking.h"
#include "platform/SystemClock.h"
#include "app/TMain.h"
#include "platform/SystemFacts.h"
#include "platform/linux/LinuxForegroundActivator.h"
#include "platform/linux/LinuxGlobalHotkeys.h"
#include "platform/linux/LinuxScreenInfo.h"
#include "platform/linux/LinuxScreenSaver.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/XdgPerUserStore.h"
#include "settings/VornadelContext.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kBringUpId = 1;
constexpr int kTimeoutMs = 3000;

// Another window that takes the focus between two measurements.
QWidget &otherWindow()
{
    static QWidget widget;
    if (!widget.isVisible()) {
        widget.setWindowTitle(QStringLiteral("other"));
        widget.setGeometry(100, 100, 300, 200);
        widget.show();
    }
    return widget;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs = kTimeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Starts a clock when a key press reaches this program from the X server,
// before any other filter (the hotkeys' own) sees it: the filter installed
// last runs first.
class ArrivalClock : public QAbstractNativeEventFilter {
  public:
    ArrivalClock() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~ArrivalClock() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (eventType == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_KEY_PRESS &&
            !sinceKeyPress.isValid())
            sinceKeyPress.start();
        return false;
    }
    QElapsedTimer sinceKeyPress;
};

// Presses the hotkey and returns the seconds from its arrival in this
// program until `box` had the focus in an active window; negative on a
// timeout.
double measureOnce(IGlobalHotkeys &hotkeys, QLineEdit *box, const std::function<void()> &idle)
{
    Q_UNUSED(hotkeys);
    idle();
    QWidget &other = otherWindow();
    other.activateWindow();
    other.raise();
    if (!waitFor([&] { return other.isActiveWindow() && !box->window()->isActiveWindow(); }))
        return -1;
    ArrivalClock clock;
    QProcess press;
    press.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("super+q")});
    const bool focused = waitFor([&] {
        return clock.sinceKeyPress.isValid() && box->window()->isActiveWindow() &&
               QApplication::focusWidget() == box;
    });
    const double seconds = focused ? clock.sinceKeyPress.nsecsElapsed() / 1e9 : -1;
    // The key releases must be done before the next press, or the two
    // presses' events interleave.
    press.waitForFinished(kTimeoutMs);
    return seconds;
}

// A press that never reached the box counts as zero time and is reported
// in "timeouts"; the first, unmeasured press maps the windows.
void report(benchmark::State &state, IGlobalHotkeys &hotkeys, QLineEdit *box,
            const std::function<void()> &idle)
{
    measureOnce(hotkeys, box, idle);
    int timeouts = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const double seconds = measureOnce(hotkeys, box, idle);
        if (seconds < 0) {
            ++timeouts;
            state.SetIterationTime(0);
        } else {
            samples.push_back(seconds);
            state.SetIterationTime(seconds);
        }
    }
    state.counters["timeouts"] = timeouts;
    if (!samples.empty()) {
        std::sort(samples.begin(), samples.end());
        state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
        state.counters["max_ms"] = samples.back() * 1000;
    }
}

// The floor: a bare window raised and activated by Qt on the hotkey.
void BM_HotkeyToFocusedBox_BareQtWindow(benchmark::State &state)
{
    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    if (!hotkeys.registerHotkey(kBringUpId, IGlobalHotkeys::Win, 'Q')) {
        state.SkipWithError("Win+Q cannot be grabbed");
        return;
    }
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(600, 500, 250, 22);
    auto *box = new QLineEdit(&window);
    box->setGeometry(4, 2, 242, 18);
    QObject::connect(&hotkeys, &IGlobalHotkeys::hotkeyPressed, &window, [&] {
        window.show();
        window.raise();
        window.activateWindow();
        box->setFocus();
    });
    report(state, hotkeys, box, [&] { window.hide(); });
}
BENCHMARK(BM_HotkeyToFocusedBox_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The strip: TMain with the real hotkeys, activation and keyboard hold.
void BM_HotkeyToFocusedBox_Vornadel(benchmark::State &state)
{
    QTemporaryDir data;
    QTemporaryDir config;
    XdgPerUserStore store(config.path());
    store.writeValue(IPerUserStore::kProgramKey, QStringLiteral("SettingsPath"), data.path());
    LinuxScreenInfo screen;
    SystemClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    VornadelContext context({store, screen, clock, debug, notifier}, data.path() + "/vornadel");
    LinuxGlobalHotkeys hotkeys(debug);
    LinuxForegroundActivator activator;
    LinuxScreenSaver screenSaver;
    FakeSystemEvents systemEvents;
    FakeSystemInfo systemInfo;
    FakeShell shell;
    FakeSoundPlayer sound;
    FakeClipboard clipboard;
    FakePowerSession power;
    FakeEngineScheduler scheduler;
    SystemFacts facts;
    TMain main({context, hotkeys, activator, screenSaver, systemEvents, systemInfo, shell, sound, clipboard,
                power, scheduler, notifier, facts});
    main.FormCreate();
    main.show();
    if (!main.hotkeyRegistration().bringUp ||
        main.hotkeyRegistration().bringUp->modifiers != IGlobalHotkeys::Win) {
        state.SkipWithError("Win+Q cannot be grabbed");
        return;
    }
    report(state, hotkeys, main.e_Cmd, [] {});
}
BENCHMARK(BM_HotkeyToFocusedBox_Vornadel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// One look at the stacking order from the X server (the stay-on-top step
// does it only after the window manager announced a new order).
void BM_StayOnTopCheck(benchmark::State &state)
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(600, 500, 250, 22);
    window.show();
    waitFor([&] { return window.isVisible(); });
    QCoreApplication::processEvents();
    bool top = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(top = StripStacking::ReadIsTopOfStack(window.winId()));
    state.counters["top"] = top;
}
BENCHMARK(BM_StayOnTopCheck)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_hotkey needs an X display: run it inside scripts/desktop-session.sh\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
