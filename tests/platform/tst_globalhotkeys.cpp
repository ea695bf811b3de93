/*
 * Exercises LinuxGlobalHotkeys on a live X server. Registering a combination grabs its key on the
 * root window, and presses played through xdotool must emit hotkeyPressed with the registered id
 * and a nonzero timestamp. OtherClient opens a second connection that stands in for a competing
 * program: by trying grabs it learns which combinations LinuxGlobalHotkeys still holds, and by
 * owning one it forces a registration to fail. Other tests cover lock keys, auto-repeat,
 * re-registering an id, keys that do not exist, the captured Win keys that report as the bring-up
 * id, and a keyboard mapping change.
 */
#include "platform/linux/LinuxGlobalHotkeys.h"
#include "platform/linux/VirtualKeyMap.h"
#include "support/FakeDebugOutput.h"
#include "DesktopTestMain.h"

#include <QSignalSpy>

#include <xcb/xcb_keysyms.h>

namespace {

constexpr int kVkQ = 0x51;
constexpr int kVkR = 0x52;
constexpr int kVkSpace = 0x20;
constexpr int kVkF6 = 0x75;
constexpr int kVkF9 = 0x78;
// The id the captured Win keys report as; the capture test also registers Win+Q under it.
constexpr int kBringUp = 1;

// A second X client, as another program holding keys would be.
class OtherClient {
public:
    // Connects to the default display and loads its keysym table, which grab uses to turn a keysym
    // into a keycode; the destructor frees the table before closing the connection.
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)), m_symbols(xcb_key_symbols_alloc(m_connection)) {}
    ~OtherClient()
    {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    // True when the X server granted the grab.
    bool grab(int virtualKey, std::uint16_t modifiers)
    {
        // Takes the first keycode bound to the keysym; if the keysym has no keycode, 0 is used.
        xcb_keycode_t *keycodes = xcb_key_symbols_get_keycode(m_symbols, VirtualKeyMap::keysymFor(virtualKey));
        const xcb_keycode_t keycode = keycodes ? keycodes[0] : 0;
        std::free(keycodes);
        // The checked request together with xcb_request_check waits for the server's answer, so an
        // access error for a combination another client owns is seen right here and does not
        // arrive later as an event.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, root(), modifiers, keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return error == nullptr;
    }
    void ungrabAll()
    {
        // Releases every key grab this connection holds on the root window, whatever the
        // modifiers.
        xcb_ungrab_key(m_connection, XCB_GRAB_ANY, root(), XCB_MOD_MASK_ANY);
        // The round trip ensures the ungrab has taken effect before the test registers the same
        // combination again.
        xcb_aux_sync();
    }

private:
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }
    // Fetching the input focus serves as a sync, because its reply comes only after the server has
    // handled every earlier request on this connection.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t *m_connection;
    xcb_key_symbols_t *m_symbols;
};

} // namespace

class TestGlobalHotkeys : public QObject {
    Q_OBJECT
private slots:
    void firesForTheRegisteredCombination_data();
    void firesForTheRegisteredCombination();
    void otherCombinationsDoNotFire();
    void heldKeyFiresOnce();
    void combinationOwnedByAnotherClientFailsAndKeepsNothing();
    void registeringAnIdAgainReplacesItsCombination();
    void keysThatDoNotExistFail();
    void capturedWinKeysFireAsBringUpOnce();
    void survivesAKeyboardMappingChange();
};

void TestGlobalHotkeys::firesForTheRegisteredCombination_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("Win+Q") << int(IGlobalHotkeys::Win) << kVkQ << QStringList{"super+q"};
    QTest::newRow("Ctrl+Shift+F6") << (IGlobalHotkeys::Ctrl | IGlobalHotkeys::Shift) << kVkF6
                                   << QStringList{"ctrl+shift+F6"};
    QTest::newRow("Alt+1") << int(IGlobalHotkeys::Alt) << 0x31 << QStringList{"alt+1"};
    QTest::newRow("Win+Space") << int(IGlobalHotkeys::Win) << kVkSpace << QStringList{"super+space"};
    // Caps Lock is turned on around the press and off again after it, so the lock modifier is
    // active during the press and must not stop the hotkey from matching.
    QTest::newRow("Win+Q with Caps Lock on") << int(IGlobalHotkeys::Win) << kVkQ
                                             << QStringList{"Caps_Lock", "super+q", "Caps_Lock"};
    // The same check for Num Lock, which also sets a modifier bit during the press.
    QTest::newRow("Win+Q with Num Lock on") << int(IGlobalHotkeys::Win) << kVkQ
                                            << QStringList{"Num_Lock", "super+q", "Num_Lock"};
}

void TestGlobalHotkeys::firesForTheRegisteredCombination()
{
    SKIP_WITHOUT_XDOTOOL();
    QFETCH(int, modifiers);
    QFETCH(int, virtualKey);
    QFETCH(QStringList, keys);
    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    QVERIFY(hotkeys.registerHotkey(7, modifiers, virtualKey));
    QSignalSpy pressed(&hotkeys, &IGlobalHotkeys::hotkeyPressed);

    QVERIFY(playKeys(QStringList{"key"} + keys));
    QVERIFY(pressed.wait(2000));
    // A short extra wait after the first signal catches an unwanted second one.
    QTest::qWait(100);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().at(0).toInt(), 7);
    // The second signal argument is the event's X timestamp, which the activator needs later.
    QVERIFY(pressed.first().at(1).toUInt() != 0);
}

void TestGlobalHotkeys::otherCombinationsDoNotFire()
{
    SKIP_WITHOUT_XDOTOOL();
    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    QVERIFY(hotkeys.registerHotkey(1, IGlobalHotkeys::Win | IGlobalHotkeys::Shift, kVkQ));
    QSignalSpy pressed(&hotkeys, &IGlobalHotkeys::hotkeyPressed);
    // Win+Q lacks Shift and the second press adds Ctrl, so neither matches Win+Shift+Q exactly.
    QVERIFY(playKeys({"key", "super+q", "ctrl+super+shift+q"}));
    QTest::qWait(300);
    QCOMPARE(pressed.size(), 0);
}

void TestGlobalHotkeys::heldKeyFiresOnce()
{
    SKIP_WITHOUT_XDOTOOL();
    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    QVERIFY(hotkeys.registerHotkey(1, IGlobalHotkeys::Win, kVkQ));
    QSignalSpy pressed(&hotkeys, &IGlobalHotkeys::hotkeyPressed);
    // Longer than the X server's auto-repeat delay, so repeats arrive.
    QVERIFY(playKeys({"keydown", "super+q", "sleep", "1.2", "keyup", "q", "keyup", "super"}));
    QTest::qWait(300);
    // The auto-repeated presses during the 1.2 s hold must not fire again.
    QCOMPARE(pressed.size(), 1);

    // A new press after the release must fire again.
    QVERIFY(playKeys({"key", "super+q"}));
    QTRY_COMPARE(pressed.size(), 2);
}

void TestGlobalHotkeys::combinationOwnedByAnotherClientFailsAndKeepsNothing()
{
    SKIP_WITHOUT_X11();
    OtherClient other;
    // The other program owns only the plain variant; the lock-key variants
    // this program would take first must be given back on failure.
    QVERIFY(other.grab(kVkF9, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    // Fails because the plain Ctrl+Shift variant is already owned.
    QVERIFY(!hotkeys.registerHotkey(1, IGlobalHotkeys::Ctrl | IGlobalHotkeys::Shift, kVkF9));
    // This grab can only succeed if the Caps Lock variant was released after the failed
    // registration.
    QVERIFY(other.grab(kVkF9, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK));

    // Another combination of the same key is still free.
    QVERIFY(hotkeys.registerHotkey(1, IGlobalHotkeys::Ctrl | IGlobalHotkeys::Shift | IGlobalHotkeys::Alt, kVkF9));

    // Once the other client lets go, a different id can take the combination that failed before.
    other.ungrabAll();
    QVERIFY(hotkeys.registerHotkey(2, IGlobalHotkeys::Ctrl | IGlobalHotkeys::Shift, kVkF9));
}

void TestGlobalHotkeys::registeringAnIdAgainReplacesItsCombination()
{
    SKIP_WITHOUT_X11();
    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    QVERIFY(hotkeys.registerHotkey(1, IGlobalHotkeys::Win, kVkQ));
    QVERIFY(hotkeys.registerHotkey(1, IGlobalHotkeys::Win, kVkR));
    OtherClient other;
    // XCB_MOD_MASK_4 is the modifier these tests pair with Win. After id 1 is re-registered on R,
    // Q is free again while R stays held; unregistering then frees R.
    QVERIFY(other.grab(kVkQ, XCB_MOD_MASK_4));
    QVERIFY(!other.grab(kVkR, XCB_MOD_MASK_4));
    hotkeys.unregisterHotkey(1);
    QVERIFY(other.grab(kVkR, XCB_MOD_MASK_4));
}

void TestGlobalHotkeys::keysThatDoNotExistFail()
{
    SKIP_WITHOUT_X11();
    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    // A virtual key without a keysym is refused, and so is a modifier bit outside the named flags.
    QVERIFY(!hotkeys.registerHotkey(1, IGlobalHotkeys::Win, 0xFF));
    QVERIFY(!hotkeys.registerHotkey(1, IGlobalHotkeys::Win | 16, kVkQ));
}

void TestGlobalHotkeys::capturedWinKeysFireAsBringUpOnce()
{
    SKIP_WITHOUT_XDOTOOL();
    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    QVERIFY(hotkeys.registerHotkey(kBringUp, IGlobalHotkeys::Win, kVkQ));
    QVERIFY(hotkeys.setCapturedWinKeys(kBringUp, true, true, true));
    QSignalSpy pressed(&hotkeys, &IGlobalHotkeys::hotkeyPressed);

    // Win+R and Win+Space were never registered, yet with the captures on they report as the
    // bring-up id, just as the registered Win+Q does.
    QVERIFY(playKeys({"key", "super+r", "super+space", "super+q"}));
    QTRY_COMPARE(pressed.size(), 3);
    // The extra wait checks that no press fired twice.
    QTest::qWait(200);
    QCOMPARE(pressed.size(), 3);
    for (const QList<QVariant> &signal : std::as_const(pressed))
        QCOMPARE(signal.at(0).toInt(), kBringUp);

    // Releasing the captures keeps the registered hotkey.
    QVERIFY(hotkeys.setCapturedWinKeys(kBringUp, false, false, false));
    OtherClient other;
    // R is free again after the captures are released, while Q stays grabbed for the registered
    // hotkey.
    QVERIFY(other.grab(kVkR, XCB_MOD_MASK_4));
    QVERIFY(!other.grab(kVkQ, XCB_MOD_MASK_4));
}

void TestGlobalHotkeys::survivesAKeyboardMappingChange()
{
    SKIP_WITHOUT_XDOTOOL();
    if (QStandardPaths::findExecutable(QStringLiteral("xmodmap")).isEmpty())
        QSKIP("needs xmodmap");
    FakeDebugOutput debug;
    LinuxGlobalHotkeys hotkeys(debug);
    QVERIFY(hotkeys.registerHotkey(1, IGlobalHotkeys::Ctrl | IGlobalHotkeys::Shift, kVkF6));
    QSignalSpy pressed(&hotkeys, &IGlobalHotkeys::hotkeyPressed);

    // Re-stating a key's symbols sends MappingNotify to every client.
    QCOMPARE(QProcess::execute(QStringLiteral("xmodmap"), {"-e", "keysym F6 = F6"}), 0);
    // Gives the MappingNotify time to arrive and be handled before the keys are played.
    QTest::qWait(300);
    // The hotkey must still fire, which needs its grab to be in place after the mapping change.
    QVERIFY(playKeys({"key", "ctrl+shift+F6"}));
    QVERIFY(pressed.wait(2000));
}

VORNADEL_DESKTOP_TEST_MAIN(TestGlobalHotkeys)
#include "tst_globalhotkeys.moc"
