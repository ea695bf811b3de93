/*
 * Turns registered hotkeys and the captured Win+Q/R/Space keys into passive key grabs on the root
 * window, one grab per keycode and lock combination. Each binding records the grabs it took, and
 * m_grabUsers counts how many bindings share each (keycode, modifiers) pair, so a grab is released
 * only when its last binding goes. Presses reach the native event filter, are matched against the
 * bindings' grabs with the lock bits removed, and emit hotkeyPressed once per physical press
 * rather than once per auto-repeat. A keymap change starts a zero-delay single-shot timer whose
 * regrabAll drops every grab, rereads the keysym table and modifier bits, and grabs again.
 */
#include "platform/linux/LinuxGlobalHotkeys.h"

#include "platform/IDebugOutput.h"
#include "platform/linux/VirtualKeyMap.h"
#include "platform/linux/X11Connection.h"

#include <QCoreApplication>

#include <xcb/xcb_keysyms.h>

#define XK_MISCELLANY
#include <X11/keysymdef.h>

#include <functional>
#include <iterator>
#include <optional>

namespace {

// BadAccess is the expected answer when another client already holds the combination, so it fails
// the grab without a trace message.
constexpr std::uint8_t kBadAccess = 10;
// XKB events share one event code; the XKB event kind sits in the byte after response_type, which
// nativeEventFilter compares with these two values.
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;
// The eight core modifier bits; masking a key event's state with them drops the pointer-button
// bits that X also reports there.
constexpr std::uint16_t kModifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL
                                        | XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3
                                        | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;
// Auto-repeat sends a press at least this often while a key is held.
constexpr std::uint32_t kLongestRepeatGapMs = 1000;
// Virtual key codes in the same order as the winQ, winR and winSpace flags of setCapturedWinKeys.
constexpr int kCapturedKeys[] = {0x51 /* Q */, 0x52 /* R */, 0x20 /* Space */};

// Packs the keycode above the 16 modifier bits, giving one hash key per pair: keycode 24 with
// Control (0x4) gives 0x180004.
quint32 grabKey(std::uint8_t keycode, std::uint16_t modifiers) { return quint32(keycode) << 16 | modifiers; }

} // namespace

LinuxGlobalHotkeys::LinuxGlobalHotkeys(IDebugOutput &debug, QObject *parent)
    : IGlobalHotkeys(parent), m_debug(debug)
{
    // A zero-delay single-shot timer turns a burst of mapping notifications in one event-loop pass
    // into a single regrab.
    m_regrabTimer.setSingleShot(true);
    m_regrabTimer.setInterval(0);
    connect(&m_regrabTimer, &QTimer::timeout, this, &LinuxGlobalHotkeys::regrabAll);
    // Without an X connection no key symbols are allocated and the masks stay zero, so keycodesFor
    // and x11Modifiers fail and every registration returns false.
    if (xcb_connection_t *c = X11Connection::connection()) {
        m_keySymbols = xcb_key_symbols_alloc(c);
        m_xkbFirstEvent = X11Connection::extensionFirstEvent("XKEYBOARD");
        readKeyboardMapping();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

LinuxGlobalHotkeys::~LinuxGlobalHotkeys()
{
    // The filter goes first so no event reaches the object while its bindings are torn down; the
    // final flush sends the ungrab requests to the server.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    removeBindings([](const Binding &) { return true; });
    if (m_keySymbols)
        xcb_key_symbols_free(m_keySymbols);
    if (xcb_connection_t *c = X11Connection::connection())
        xcb_flush(c);
}

bool LinuxGlobalHotkeys::registerHotkey(int id, int modifiers, int virtualKey)
{
    // Registering an id again replaces its earlier binding, and capture bindings that share the id
    // are left alone. If the new grab fails, the old binding is already gone.
    removeBindings([id](const Binding &b) { return !b.isCapture && b.id == id; });
    return addBinding({id, modifiers, virtualKey, false, {}});
}

void LinuxGlobalHotkeys::unregisterHotkey(int id)
{
    removeBindings([id](const Binding &b) { return !b.isCapture && b.id == id; });
}

bool LinuxGlobalHotkeys::setCapturedWinKeys(int bringUpId, bool winQ, bool winR, bool winSpace)
{
    removeBindings([](const Binding &b) { return b.isCapture; });
    const bool wanted[] = {winQ, winR, winSpace};
    bool allTaken = true;
    for (std::size_t i = 0; i < std::size(kCapturedKeys); ++i) {
        if (wanted[i])
            allTaken = addBinding({bringUpId, Win, kCapturedKeys[i], true, {}}) && allTaken;
    }
    return allTaken;
}

bool LinuxGlobalHotkeys::addBinding(Binding binding)
{
    if (!grabBinding(binding))
        return false;
    // A binding is stored only once all its grabs are held.
    m_bindings.append(binding);
    return true;
}

void LinuxGlobalHotkeys::removeBindings(const std::function<bool(const Binding &)> &which)
{
    for (auto it = m_bindings.begin(); it != m_bindings.end();) {
        if (which(*it)) {
            releaseGrabs(it->grabs);
            it = m_bindings.erase(it);
        } else {
            ++it;
        }
    }
    // One flush after all removals sends the ungrab requests together.
    if (xcb_connection_t *c = X11Connection::connection())
        xcb_flush(c);
}

// Takes every grab the binding needs, or none of them.
bool LinuxGlobalHotkeys::grabBinding(Binding &binding)
{
    binding.grabs.clear();
    const std::optional<std::uint16_t> modifiers = x11Modifiers(binding.modifiers);
    // A keysym can sit on several keycodes, and each one needs its own grab.
    const QList<std::uint8_t> keycodes = keycodesFor(binding.virtualKey);
    if (!modifiers || keycodes.isEmpty())
        return false;
    for (std::uint8_t keycode : keycodes) {
        const Grab grab{keycode, *modifiers};
        // operator[] inserts a zero count for a new pair, so a failed first grab has to remove
        // that entry again, as well as release the grabs this binding already counted.
        int &users = m_grabUsers[grabKey(keycode, *modifiers)];
        if (users == 0 && !grabAllLockVariants(grab)) {
            m_grabUsers.remove(grabKey(keycode, *modifiers));
            releaseGrabs(binding.grabs);
            binding.grabs.clear();
            return false;
        }
        ++users;
        binding.grabs.append(grab);
    }
    return true;
}

void LinuxGlobalHotkeys::releaseGrabs(const QList<Grab> &grabs)
{
    for (const Grab &grab : grabs) {
        const quint32 key = grabKey(grab.keycode, grab.modifiers);
        // Only the last user's release ungrabs: two bindings on Ctrl+Q bring the count to 2, and
        // the first release only lowers it to 1.
        if (--m_grabUsers[key] <= 0) {
            m_grabUsers.remove(key);
            ungrabAllLockVariants(grab);
        }
    }
}

bool LinuxGlobalHotkeys::grabAllLockVariants(const Grab &grab)
{
    xcb_connection_t *c = X11Connection::connection();
    const xcb_window_t root = X11Connection::rootWindow();
    QList<xcb_void_cookie_t> cookies;
    // All requests are sent as checked requests before any reply is awaited, so they travel as one
    // batch.
    for (std::uint16_t lockBits : lockVariants()) {
        cookies.append(xcb_grab_key_checked(c, 1, root, grab.modifiers | lockBits, grab.keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool allGranted = true;
    for (const xcb_void_cookie_t &cookie : cookies) {
        if (XcbReply<xcb_generic_error_t> error = ownReply(xcb_request_check(c, cookie))) {
            if (error->error_code != kBadAccess)
                m_debug.trace(QStringLiteral("Hotkey grab failed with X error %1").arg(error->error_code));
            allGranted = false;
        }
    }
    // A partial set of lock variants would make the hotkey depend on the lock keys, so one refusal
    // drops them all.
    if (!allGranted)
        ungrabAllLockVariants(grab);
    return allGranted;
}

// Ungrabbing only ever releases this client's own grabs, so it is safe for
// variants another client holds.
void LinuxGlobalHotkeys::ungrabAllLockVariants(const Grab &grab)
{
    xcb_connection_t *c = X11Connection::connection();
    // Without a connection nothing was grabbed, so there is nothing to release.
    if (!c)
        return;
    const xcb_window_t root = X11Connection::rootWindow();
    for (std::uint16_t lockBits : lockVariants())
        xcb_ungrab_key(c, grab.keycode, root, grab.modifiers | lockBits);
    xcb_flush(c);
}

QList<std::uint16_t> LinuxGlobalHotkeys::lockVariants() const
{
    const std::uint16_t locks[] = {XCB_MOD_MASK_LOCK, m_masks.numLock, m_masks.scrollLock};
    // Builds every subset of the lock bits, starting from none: Lock 0x2 and Num Lock on Mod2
    // (0x10) without Scroll Lock give {0, 0x2, 0x10, 0x12}. Zero masks are skipped, n is fixed
    // before each pass so only earlier variants are extended, and contains drops duplicates when
    // two locks share a bit.
    QList<std::uint16_t> variants{0};
    for (std::uint16_t lock : locks) {
        if (lock == 0)
            continue;
        for (qsizetype i = 0, n = variants.size(); i < n; ++i) {
            if (!variants.contains(variants[i] | lock))
                variants.append(variants[i] | lock);
        }
    }
    return variants;
}

QList<std::uint8_t> LinuxGlobalHotkeys::keycodesFor(int virtualKey) const
{
    QList<std::uint8_t> keycodes;
    const std::uint32_t keysym = VirtualKeyMap::keysymFor(virtualKey);
    if (m_keySymbols && keysym != 0) {
        if (xcb_keycode_t *found = xcb_key_symbols_get_keycode(m_keySymbols, keysym)) {
            // The returned array ends at XCB_NO_SYMBOL and is allocated by the library, hence
            // std::free; duplicates are dropped.
            for (xcb_keycode_t *kc = found; *kc != XCB_NO_SYMBOL; ++kc) {
                if (!keycodes.contains(*kc))
                    keycodes.append(*kc);
            }
            std::free(found);
        }
    }
    // When the current layout has no keycode for the keysym, a fixed positional keycode is used
    // instead; zero means there is none.
    if (keycodes.isEmpty() && m_keySymbols) {
        if (const std::uint8_t positional = VirtualKeyMap::positionalKeycodeFor(virtualKey))
            keycodes.append(positional);
    }
    return keycodes;
}

std::optional<std::uint16_t> LinuxGlobalHotkeys::x11Modifiers(int modifiers) const
{
    // Unknown modifier flags fail the registration. Alt and Win have no fixed X bits and are zero
    // until readKeyboardMapping has run, which happens only with an X connection. Ctrl+Alt with
    // Alt on Mod1 gives 0x4 | 0x8 = 0xC.
    if (modifiers & ~(Alt | Ctrl | Shift | Win))
        return std::nullopt;
    std::uint16_t mask = 0;
    if (modifiers & Shift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Ctrl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Alt) {
        if (!m_masks.alt)
            return std::nullopt;
        mask |= m_masks.alt;
    }
    if (modifiers & Win) {
        if (!m_masks.win)
            return std::nullopt;
        mask |= m_masks.win;
    }
    return mask;
}

// Finds which of Mod1..Mod5 carry Alt, the Windows (Super) key, Num Lock and
// Scroll Lock: they have no fixed bits in X.
void LinuxGlobalHotkeys::readKeyboardMapping()
{
    xcb_connection_t *c = X11Connection::connection();
    // Defaults, kept when the mapping cannot be read: Alt on Mod1, Win on Mod4, Num Lock on Mod2,
    // no Scroll Lock.
    m_masks = {XCB_MOD_MASK_1, XCB_MOD_MASK_4, XCB_MOD_MASK_2, 0};
    auto reply = ownReply(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!reply || !m_keySymbols)
        return;
    ModifierMasks found;
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    constexpr int kFirstFreeModifier = 3; // Shift, Lock and Control are fixed
    // Indices 3 to 7 are Mod1 to Mod5, bits 0x8 to 0x80.
    for (int modifier = kFirstFreeModifier; modifier < 8; ++modifier) {
        const std::uint16_t bit = std::uint16_t(1u << modifier);
        for (int k = 0; k < perModifier; ++k) {
            // The reply lists keycodes_per_modifier slots for each modifier in order, with zero
            // marking an unused slot; the first four keysym columns of each key are checked.
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + k];
            for (int column = 0; keycode != 0 && column < 4; ++column) {
                switch (xcb_key_symbols_get_keysym(m_keySymbols, keycode, column)) {
                case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: found.alt |= bit; break;
                case XK_Super_L: case XK_Super_R: found.win |= bit; break;
                case XK_Num_Lock: found.numLock |= bit; break;
                case XK_Scroll_Lock: found.scrollLock |= bit; break;
                default: break;
                }
            }
        }
    }
    // A key found on several modifiers counts on the lowest of them.
    const auto lowestBit = [](std::uint16_t bits) { return std::uint16_t(bits & (~bits + 1)); };
    // bits & (~bits + 1) keeps only the lowest set bit: 0x48 (Mod1 and Mod4) gives 0x08.
    if (found.alt)
        m_masks.alt = lowestBit(found.alt);
    if (found.win)
        m_masks.win = lowestBit(found.win);
    if (found.numLock)
        m_masks.numLock = lowestBit(found.numLock);
    // Set unconditionally: with no Scroll Lock key the mask becomes 0 and adds no lock variant.
    m_masks.scrollLock = lowestBit(found.scrollLock);
}

void LinuxGlobalHotkeys::regrabAll()
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c)
        return;
    // Every grab is released under the old keycodes before the new table is read, so shared counts
    // reach zero and the old grabs are ungrabbed.
    for (Binding &binding : m_bindings) {
        releaseGrabs(binding.grabs);
        binding.grabs.clear();
    }
    if (m_keySymbols)
        xcb_key_symbols_free(m_keySymbols);
    m_keySymbols = xcb_key_symbols_alloc(c);
    readKeyboardMapping();
    // Keycodes may stand for other keys after the change, so held-key tracking starts over.
    m_heldKeycodes.clear();
    for (Binding &binding : m_bindings) {
        // A binding that cannot be grabbed again stays in the list with no grabs, so it matches
        // nothing until it is registered again or a later change lets it be grabbed.
        if (!grabBinding(binding))
            m_debug.trace(QStringLiteral("Hotkey %1 lost after a keyboard change").arg(binding.id));
    }
    xcb_flush(c);
}

bool LinuxGlobalHotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // 0x7f clears the bit that marks events sent by another client.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS) {
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        // A press that matches a binding is consumed and does not reach Qt.
        return handleKeyPress(key->detail, key->state, key->time);
    }
    if (type == XCB_KEY_RELEASE) {
        const auto *key = reinterpret_cast<const xcb_key_release_event_t *>(event);
        // handleKeyRelease runs first so the release time is recorded in every case, but only
        // releases reported on the root window are consumed; those at this program's own windows
        // still reach Qt.
        return handleKeyRelease(key->detail, key->time) && key->event == X11Connection::rootWindow();
    }
    const bool xkbKeymapChange = m_xkbFirstEvent >= 0 && type == m_xkbFirstEvent
                                 && (event->pad0 == kXkbNewKeyboardNotify || event->pad0 == kXkbMapNotify);
    if (type == XCB_MAPPING_NOTIFY || xkbKeymapChange)
        m_regrabTimer.start();
    return false;
}

// Matches presses on any window: while this program holds the keyboard (see
// LinuxForegroundActivator) a hotkey arrives at its window, not the root.
bool LinuxGlobalHotkeys::handleKeyPress(std::uint8_t keycode, std::uint16_t state, std::uint32_t time)
{
    const std::uint16_t ignorable = XCB_MOD_MASK_LOCK | m_masks.numLock | m_masks.scrollLock;
    // Lock and pointer bits are stripped so the state matches the grab's base modifiers: Ctrl+Q
    // with Num Lock on Mod2 (state 0x14) becomes 0x4.
    const Grab pressed{keycode, std::uint16_t(state & kModifierBits & ~ignorable)};
    QList<int> ids;
    for (const Binding &binding : std::as_const(m_bindings)) {
        // Several bindings can share one grab, such as a hotkey and a capture with the same id;
        // each id is emitted once.
        if (binding.grabs.contains(pressed) && !ids.contains(binding.id))
            ids.append(binding.id);
    }
    if (ids.isEmpty())
        return false;
    // A held key repeats: with detectable auto-repeat as presses only, without
    // it as release + press pairs sharing one timestamp. A press long after
    // the last one is new even without a release seen in between (the release
    // may have gone to another program).
    const bool held = m_heldKeycodes.contains(keycode)
                      && time - m_lastPressTime.value(keycode, time) < kLongestRepeatGapMs;
    // A release and a press both stamped 5000 are one auto-repeat step, not a new press.
    const bool repeat = held || (m_lastReleaseTime.contains(keycode) && m_lastReleaseTime[keycode] == time);
    m_heldKeycodes.insert(keycode);
    m_lastPressTime.insert(keycode, time);
    if (!repeat) {
        for (int id : std::as_const(ids))
            emit hotkeyPressed(id, time);
    }
    return true;
}

bool LinuxGlobalHotkeys::handleKeyRelease(std::uint8_t keycode, std::uint32_t time)
{
    // Only keys whose press matched a binding are tracked; the result says whether this was one of
    // them.
    if (!m_heldKeycodes.remove(keycode))
        return false;
    m_lastReleaseTime.insert(keycode, time);
    return true;
}
