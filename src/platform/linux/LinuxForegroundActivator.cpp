/*
 * Finds and activates X11 windows and holds the keyboard until activation lands. With a window
 * manager it reads and requests _NET_ACTIVE_WINDOW; without one it uses the input focus directly.
 * holdKeyboardFor grabs the keyboard and starts the hold timer. nativeEventFilter then keeps the
 * key events in m_keptKeys until a real FocusIn on the held window calls replayKeptKeys, which
 * resends them. When every resent event has come back, or the timer fires, releaseKeyboard ungrabs
 * and clears m_heldFor, m_replaying, m_keysInFlight and m_keptKeys together.
 */
#include "platform/linux/LinuxForegroundActivator.h"

#include "platform/linux/X11Connection.h"

#include <QGuiApplication>

namespace {

// _NET_ACTIVE_WINDOW source indication: a normal application.
constexpr quint32 kSourceApplication = 1;

// Asks the X server, not Qt: Qt also follows the focus changes a keyboard
// grab reports, so it calls a window active that only holds the keyboard.
bool hasInputFocus(xcb_connection_t *c, quintptr window)
{
    // True only when the server's focus window is exactly this window; a failed request counts as
    // false.
    auto focus = ownReply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return focus && focus->focus == window;
}

} // namespace

// The hold timer fires once, after kLongestHoldMs, and ends the hold. The filter is installed only
// when a GUI application exists.
LinuxForegroundActivator::LinuxForegroundActivator(QObject *parent) : QObject(parent)
{
    m_holdLimit.setSingleShot(true);
    m_holdLimit.setInterval(kLongestHoldMs);
    connect(&m_holdLimit, &QTimer::timeout, this, &LinuxForegroundActivator::releaseKeyboard);
    if (qGuiApp)
        qGuiApp->installNativeEventFilter(this);
}

// Releasing first keeps a grab from outliving the object.
LinuxForegroundActivator::~LinuxForegroundActivator()
{
    releaseKeyboard();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

// With a window manager, reads the first 32-bit value of the root's _NET_ACTIVE_WINDOW; a wrong
// type or a value shorter than 4 bytes gives 0. Without one, the focus window, where PointerRoot,
// None and the root window all give 0.
quintptr LinuxForegroundActivator::foregroundWindow() const
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c)
        return 0;
    if (X11Connection::hasWindowManager()) {
        auto reply = ownReply(xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, X11Connection::rootWindow(), X11Connection::atom("_NET_ACTIVE_WINDOW"),
                             XCB_ATOM_WINDOW, 0, 1),
            nullptr));
        if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) >= 4)
            return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
        return 0;
    }
    auto focus = ownReply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const bool realWindow = focus && focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT
                            && focus->focus != XCB_WINDOW_NONE && focus->focus != X11Connection::rootWindow();
    return realWindow ? focus->focus : 0;
}

// With a window manager, sends an activation request (source: application, the given timestamp,
// the currently active window) and returns true once it is sent, not once it takes effect. Without
// one, raises the window and focuses it, with focus reverting to the parent; a timestamp of 0
// becomes CurrentTime.
bool LinuxForegroundActivator::forceForeground(quintptr window, quint32 timestamp)
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c || window == 0)
        return false;
    if (X11Connection::hasWindowManager()) {
        const quint32 data[5] = {kSourceApplication, timestamp, quint32(foregroundWindow()), 0, 0};
        X11Connection::sendRootMessage(xcb_window_t(window), X11Connection::atom("_NET_ACTIVE_WINDOW"), data);
        return true;
    }
    const quint32 stackAbove = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, xcb_window_t(window), XCB_CONFIG_WINDOW_STACK_MODE, &stackAbove);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window),
                        timestamp ? timestamp : XCB_CURRENT_TIME);
    xcb_flush(c);
    return true;
}

// While a hold is active, it succeeds only for the window already held, so a second window cannot
// take over the grab. A window that already has focus needs no grab.
bool LinuxForegroundActivator::holdKeyboardFor(quintptr window, quint32)
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c || window == 0)
        return false;
    if (m_heldFor != 0)
        return m_heldFor == window;
    if (hasInputFocus(c, window))
        return true;
    // The current time, not the key press's: a grab with a time before the
    // last grab change is refused, and the hotkey's own grab began then.
    const auto grab = [c](xcb_window_t grabWindow) {
        auto reply = ownReply(xcb_grab_keyboard_reply(
            c,
            xcb_grab_keyboard(c, 1, grabWindow, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr));
        // A missing reply is treated as not viewable, so the root window is tried next.
        return reply ? reply->status : std::uint8_t(XCB_GRAB_STATUS_NOT_VIEWABLE);
    };
    // A window that is not yet viewable cannot be grabbed on, so the grab falls back to the root
    // window; any other refusal fails the hold.
    std::uint8_t status = grab(xcb_window_t(window));
    if (status == XCB_GRAB_STATUS_NOT_VIEWABLE)
        status = grab(X11Connection::rootWindow());
    if (status != XCB_GRAB_STATUS_SUCCESS)
        return false;
    m_heldFor = window;
    m_holdLimit.start();
    return true;
}

// With kept keys and no replay running, this replays them instead of releasing, which also covers
// the timer firing before the focus arrived. The replay comes back here when it finishes.
void LinuxForegroundActivator::releaseKeyboard()
{
    m_holdLimit.stop();
    if (m_heldFor == 0)
        return;
    if (!m_replaying && !m_keptKeys.isEmpty()) {
        replayKeptKeys();
        return;
    }
    m_heldFor = 0;
    m_replaying = false;
    m_keysInFlight = 0;
    m_keptKeys.clear();
    if (xcb_connection_t *c = X11Connection::connection()) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
}

// The kept keys go out as events sent to the window itself; the X server
// returns them behind everything already queued, and they count down as
// they come back. The hold limit also bounds the replay.
void LinuxForegroundActivator::replayKeptKeys()
{
    // The flag is set before sending, so nativeEventFilter forwards new keys at once instead of
    // keeping them. The exchange empties m_keptKeys.
    m_replaying = true;
    const QList<xcb_key_press_event_t> kept = std::exchange(m_keptKeys, {});
    for (const xcb_key_press_event_t &key : kept)
        sendToHeldWindow(key);
    // When nothing was sent, as on a FocusIn with no kept keys, the hold ends at once.
    if (m_keysInFlight == 0) {
        releaseKeyboard();
        return;
    }
    // Restarts the timer so the replay has a full hold period.
    m_holdLimit.start();
}

// The window manager gave the window the input focus. Focus changes caused by
// grabbing or letting go of the keyboard do not count.
bool LinuxForegroundActivator::isRealFocusOfHeldWindow(const xcb_focus_in_event_t &focus) const
{
    // The Grab and Ungrab modes are the focus changes caused by grabbing and releasing, so only
    // Normal and WhileGrabbed count.
    const bool byFocusChange = focus.mode == XCB_NOTIFY_MODE_NORMAL || focus.mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
    const bool onTheWindowItself = focus.detail != XCB_NOTIFY_DETAIL_POINTER
                                   && focus.detail != XCB_NOTIFY_DETAIL_POINTER_ROOT
                                   && focus.detail != XCB_NOTIFY_DETAIL_NONE;
    return focus.event == m_heldFor && byFocusChange && onTheWindowItself;
}

// Retargets the event at the held window with no child and sends it with an empty event mask. Each
// send raises m_keysInFlight, which nativeEventFilter lowers as sent events arrive.
void LinuxForegroundActivator::sendToHeldWindow(xcb_key_press_event_t key)
{
    xcb_connection_t *c = X11Connection::connection();
    key.event = xcb_window_t(m_heldFor);
    key.child = XCB_WINDOW_NONE;
    key.same_screen = 1;
    xcb_send_event(c, 0, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&key));
    xcb_flush(c);
    ++m_keysInFlight;
}

// Does nothing unless a hold is active, and never consumes FocusIn. Sent key events still in
// flight are counted down and passed on; the last one during a replay queues releaseKeyboard, so
// it runs after the filter returns. Any other key is forwarded at once during a replay and kept
// otherwise; both are consumed.
bool LinuxForegroundActivator::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_heldFor == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The low 7 bits are the event code; the high bit marks an event delivered by SendEvent.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_FOCUS_IN) {
        if (!m_replaying && isRealFocusOfHeldWindow(*reinterpret_cast<const xcb_focus_in_event_t *>(event)))
            replayKeptKeys();
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const bool sentByThisProgram = event->response_type & 0x80;
    if (sentByThisProgram && m_keysInFlight > 0) {
        if (--m_keysInFlight == 0 && m_replaying)
            QMetaObject::invokeMethod(this, &LinuxForegroundActivator::releaseKeyboard, Qt::QueuedConnection);
        return false;
    }
    const auto &key = *reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (m_replaying)
        sendToHeldWindow(key);
    else
        m_keptKeys.append(key);
    return true;
}
