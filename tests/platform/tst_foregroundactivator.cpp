/*
 * Drives LinuxForegroundActivator against a real X server, which needs a window manager. The
 * activator reports the foreground window, holds the keyboard for a window and forces a window to
 * the front. The hotkey test wires a LinuxGlobalHotkeys press to the same order of steps the
 * bring-up uses, types with xdotool straight after, and requires every key to land in the strip's
 * box. The other tests cover focus going back to an older window, the keyboard hold ending after
 * kLongestHoldMs, and zero or false answers when there is no X display.
 */
#include "platform/linux/LinuxForegroundActivator.h"
#include "platform/linux/LinuxGlobalHotkeys.h"
#include "platform/linux/LinuxWindowBehaviour.h"
#include "support/FakeDebugOutput.h"
#include "DesktopTestMain.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kVkQ = 0x51;

// A top-level window holding one line edit.
class BoxWindow : public QWidget {
public:
    explicit BoxWindow(Qt::WindowFlags flags = {}) : QWidget(nullptr, flags), box(new QLineEdit(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(box);
        resize(300, 40);
    }
    QLineEdit *box;
};

// Opens its own X connection and tries to grab the whole keyboard on the root window, so success
// means no other client, the activator included, still holds it. Closing the connection right
// after also drops the grab it just gained.
bool anotherClientCanGrabTheKeyboard()
{
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    auto reply = ownReply(xcb_grab_keyboard_reply(
        other, xcb_grab_keyboard(other, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
    const bool granted = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    xcb_disconnect(other);
    return granted;
}

} // namespace

class TestForegroundActivator : public QObject {
    Q_OBJECT
private slots:
    void init();
    void keysTypedRightAfterTheHotkeyReachTheBox_data();
    void keysTypedRightAfterTheHotkeyReachTheBox();
    void focusGoesBackToThePreviousWindow();
    void heldKeyboardIsFreedAfterTheLimit();
    void nothingHappensWithoutX();
};

void TestForegroundActivator::init()
{
    // Offscreen runs are not skipped here, so nothingHappensWithoutX can still run; only an X
    // display without a window manager is skipped.
    if (X11Connection::isAvailable() && !X11Connection::hasWindowManager())
        QSKIP("needs a window manager (scripts/desktop-session.sh starts openbox)");
}

void TestForegroundActivator::keysTypedRightAfterTheHotkeyReachTheBox_data()
{
    QTest::addColumn<bool>("hiddenUntilTheHotkey");
    QTest::newRow("strip shown but inactive") << false;
    QTest::newRow("strip hidden until the hotkey") << true;
}

// What the bring-up hotkey does: remember the previous window, show the box,
// hold the keyboard for it and ask for the focus, all in the handler.
void TestForegroundActivator::keysTypedRightAfterTheHotkeyReachTheBox()
{
    SKIP_WITHOUT_XDOTOOL();
    QFETCH(bool, hiddenUntilTheHotkey);
    BoxWindow previous;
    previous.show();
    previous.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&previous));

    // The strip gets the flags from LinuxWindowBehaviour, so activation is tested on the same kind
    // of window the program shows.
    BoxWindow strip(LinuxWindowBehaviour::stripWindowFlags(false, true));
    if (!hiddenUntilTheHotkey) {
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
    }
    QVERIFY(previous.isActiveWindow());

    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    LinuxForegroundActivator activator;
    QVERIFY(hotkeys.registerHotkey(1, IGlobalHotkeys::Win, kVkQ));
    quintptr remembered = 0;
    bool held = false;
    // All steps run inside the handler with the hotkey's X timestamp. The previous window is read
    // first, while it is still the foreground one.
    connect(&hotkeys, &IGlobalHotkeys::hotkeyPressed, this, [&](int, quint32 timestamp) {
        remembered = activator.foregroundWindow();
        strip.show();
        strip.box->setFocus();
        // The keyboard is held before the focus request, so keys typed while the window manager
        // switches focus can go to the strip and not to the previous window.
        held = activator.holdKeyboardFor(strip.winId(), timestamp);
        activator.forceForeground(strip.winId(), timestamp);
    });

    // Typed without any pause after the hotkey; xdotool runs on while the
    // window manager is still switching the focus.
    QProcess typing;
    typing.start(QStringLiteral("xdotool"), {"key", "super+q", "type", "--delay", "0", "hello world"});
    QVERIFY(typing.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(strip.box->text(), QStringLiteral("hello world"), 5000);
    QTRY_COMPARE(typing.state(), QProcess::NotRunning);
    QVERIFY(held);
    QCOMPARE(remembered, quintptr(previous.winId()));
    // An empty box in the previous window shows that no keystroke leaked there during the switch.
    QCOMPARE(previous.box->text(), QString());
    QTRY_VERIFY(strip.isActiveWindow());
    QCOMPARE(activator.foregroundWindow(), quintptr(strip.winId()));
    // The hold must end once the strip is active, letting another client grab the keyboard again.
    QTRY_VERIFY(anotherClientCanGrabTheKeyboard());
}

void TestForegroundActivator::focusGoesBackToThePreviousWindow()
{
    SKIP_WITHOUT_X11();
    BoxWindow previous;
    previous.show();
    QVERIFY(QTest::qWaitForWindowExposed(&previous));
    BoxWindow strip;
    strip.show();
    strip.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&strip));

    LinuxForegroundActivator activator;
    // Zero is X's CurrentTime, used because there is no input event to take a timestamp from.
    QVERIFY(activator.forceForeground(previous.winId(), 0));
    QTRY_VERIFY(previous.isActiveWindow());
    QTRY_COMPARE(activator.foregroundWindow(), quintptr(previous.winId()));
}

void TestForegroundActivator::heldKeyboardIsFreedAfterTheLimit()
{
    SKIP_WITHOUT_X11();
    BoxWindow elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    // WindowDoesNotAcceptFocus keeps this window from ever becoming active, so only the time limit
    // can end the hold.
    BoxWindow neverActivated(Qt::WindowDoesNotAcceptFocus);
    neverActivated.show();
    QVERIFY(QTest::qWaitForWindowExposed(&neverActivated));

    LinuxForegroundActivator activator;
    QVERIFY(activator.holdKeyboardFor(neverActivated.winId(), 0));
    QVERIFY(!anotherClientCanGrabTheKeyboard());
    // Waits 200 ms past the longest hold so the timed release has surely happened.
    QTest::qWait(LinuxForegroundActivator::kLongestHoldMs + 200);
    QVERIFY(anotherClientCanGrabTheKeyboard());
}

void TestForegroundActivator::nothingHappensWithoutX()
{
    if (X11Connection::isAvailable())
        QSKIP("runs offscreen only");
    // Runs only without an X display; each call must answer zero or false instead of failing.
    LinuxForegroundActivator activator;
    QCOMPARE(activator.foregroundWindow(), quintptr(0));
    QVERIFY(!activator.forceForeground(42, 0));
    QVERIFY(!activator.holdKeyboardFor(42, 0));
}

VORNADEL_DESKTOP_TEST_MAIN(TestForegroundActivator)
#include "tst_foregroundactivator.moc"
