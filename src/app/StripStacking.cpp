/*
 * Answers whether a window is last in the window manager's _NET_CLIENT_LIST_STACKING list, and
 * caches the answer. The constructor widens the root window's event mask to property changes and,
 * if that worked, installs a native event filter. The filter clears the cache when that property
 * changes. IsTopOfStack re-reads only after such a change or when asked about another window.
 * Without the watch, every call goes to the X server.
 */
#include "app/StripStacking.h"

#include "platform/linux/X11Connection.h"

#include <QCoreApplication>

namespace {

// Far more clients than any desktop has; the list is read in one request.
constexpr std::uint32_t kMostClients = 4096;

xcb_atom_t stackingAtom()
{
    return X11Connection::atom("_NET_CLIENT_LIST_STACKING");
}

// Property changes of the root window reach this connection (Qt asks for
// them too; the mask is extended, never replaced).
bool watchRootProperties()
{
    xcb_connection_t *c = X11Connection::connection();
    // Without an X connection watching stays off, and IsTopOfStack asks ReadIsTopOfStack each
    // time.
    if (!c)
        return false;
    const xcb_window_t root = X11Connection::rootWindow();
    auto attributes =
        ownReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
    if (!attributes)
        return false;
    // The bit is added only when missing, which spares a request when the mask already selects
    // property changes.
    if (!(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const quint32 mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }
    return true;
}

} // namespace

StripStacking::StripStacking()
{
    m_watching = watchRootProperties();
    // The filter is installed only when the mask was set, because otherwise no notification would
    // ever clear the cache.
    if (m_watching)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

StripStacking::~StripStacking()
{
    if (m_watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool StripStacking::IsTopOfStack(quintptr window)
{
    if (!m_watching)
        return ReadIsTopOfStack(window);
    if (!m_known || window != m_window) {
        m_window = window;
        m_top = ReadIsTopOfStack(window);
        m_known = true;
    }
    return m_top;
}

bool StripStacking::ReadIsTopOfStack(quintptr window)
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c || window == 0)
        return false;
    auto reply = ownReply(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, X11Connection::rootWindow(), stackingAtom(), XCB_ATOM_WINDOW, 0, kMostClients),
        nullptr));
    // A missing property, or one of another type or format, means the order is unknown, which
    // counts as not on top.
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32)
        return false;
    // Example: 12 bytes of value hold three 4-byte window ids; the last one, index 2, is the
    // topmost.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_window_t));
    if (count == 0)
        return false;
    const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    return windows[count - 1] == xcb_window_t(window);
}

bool StripStacking::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit of response_type marks events sent by another client, so it is masked off
    // before comparing.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    if (change->window == X11Connection::rootWindow() && change->atom == stackingAtom())
        m_known = false;
    // Returning false lets Qt handle every event as well.
    return false;
}
