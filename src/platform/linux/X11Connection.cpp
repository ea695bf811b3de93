/*
 * Reaches the X server through the connection Qt already opened and answers what the X11 helpers
 * ask of it: the screen and root window named by $DISPLAY, atom numbers, whether an EWMH window
 * manager runs, and an extension's first event number. Each function starts from connection(), so
 * each returns its "none" value when Qt is not on X11. Each request waits for its reply, and
 * ownReply frees the reply. Atom numbers stay in one cache for the life of the process.
 */
#include "platform/linux/X11Connection.h"

#include <QGuiApplication>
#include <QHash>

xcb_connection_t *X11Connection::connection()
{
    // qobject_cast yields null under a plain QCoreApplication, as in command-line use, so no
    // GUI-only call follows.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

int X11Connection::screenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // The search starts past the colon, so a dot in the host part is skipped; ":0.1" gives colon 0
    // and dot 2, and "1" is parsed.
    const int dot = display.indexOf('.', colon + 1);
    if (colon < 0 || dot < 0)
        return 0;
    bool ok = false;
    const int number = display.mid(dot + 1).toInt(&ok);
    return ok && number >= 0 ? number : 0;
}

xcb_screen_t *X11Connection::screen()
{
    xcb_connection_t *c = connection();
    if (!c)
        return nullptr;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The walk always keeps at least one entry, so a screen number past the last screen stops at
    // the last one.
    for (int index = screenNumber(); index > 0 && it.rem > 1; --index)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data : nullptr;
}

xcb_window_t X11Connection::rootWindow()
{
    xcb_screen_t *s = screen();
    return s ? s->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t X11Connection::atom(const QByteArray &name)
{
    static QHash<QByteArray, xcb_atom_t> cache;
    xcb_connection_t *c = connection();
    if (!c)
        return XCB_ATOM_NONE;
    if (const auto found = cache.constFind(name); found != cache.cend())
        return *found;
    // only_if_exists is 0, so the server creates the atom when it does not exist yet.
    auto reply = ownReply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.constData()), nullptr));
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // Only real atoms are cached, so a failed lookup is asked again on the next call.
    if (atom != XCB_ATOM_NONE)
        cache.insert(name, atom);
    return atom;
}

bool X11Connection::hasWindowManager()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    auto reply = ownReply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootWindow(), check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // The request asks for one 32-bit word of type WINDOW; four bytes of value mean the root names
    // a supporting window.
    return reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) >= 4;
}

void X11Connection::sendRootMessage(xcb_window_t window, xcb_atom_t type, const quint32 (&data)[5])
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    // The event is not propagated and is sent with the substructure masks, so a window manager
    // that selects substructure redirect on the root receives it; the flush sends it at once.
    xcb_send_event(c, 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

int X11Connection::extensionFirstEvent(const QByteArray &extensionName)
{
    xcb_connection_t *c = connection();
    if (!c)
        return -1;
    auto reply = ownReply(xcb_query_extension_reply(
        c, xcb_query_extension(c, extensionName.size(), extensionName.constData()), nullptr));
    return reply && reply->present ? reply->first_event : -1;
}
