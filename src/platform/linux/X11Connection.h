#pragma once

#include <QByteArray>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// xcb replies are malloc'ed; this frees them.
template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> XcbReply<Reply> ownReply(Reply *reply)
{
    return XcbReply<Reply>(reply, &std::free);
}

// The X connection Qt opened, and the few things every X11 helper needs from
// it. Everything answers "none" (null, 0, false) when the program does not run
// on X11, e.g. under the offscreen platform in tests.
// User-interface thread only.
class X11Connection {
public:
    static xcb_connection_t *connection();
    static bool isAvailable() { return connection() != nullptr; }
    // Number of the screen named by $DISPLAY (":0.1" -> 1), 0 by default.
    static int screenNumber();
    static xcb_screen_t *screen();
    static xcb_window_t rootWindow();
    // Interned atom (cached); XCB_ATOM_NONE without a connection.
    static xcb_atom_t atom(const QByteArray &name);
    // A window manager that follows the EWMH rules runs (it owns
    // _NET_SUPPORTING_WM_CHECK).
    static bool hasWindowManager();
    // Sends a 32-bit client message about window to the root window, as the
    // EWMH rules want for requests to the window manager.
    static void sendRootMessage(xcb_window_t window, xcb_atom_t type, const quint32 (&data)[5]);
    // Number of the first event of an extension, or -1 when it is absent.
    static int extensionFirstEvent(const QByteArray &extensionName);
};
