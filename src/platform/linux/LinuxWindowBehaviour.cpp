/*
 * Implements the strip's window-manager behaviour on X11. It builds Qt window flags, sets EWMH
 * state atoms, checks for a compositor through the _NET_WM_CM_S selection owner, and turns sizes
 * and images into window masks with pure geometry helpers. Every X11 path first asks X11Connection
 * for a connection and returns quietly when there is none. skipTaskbarAndPager and
 * reassertStayOnTop share addNetWmStates. At the moment of the call, it writes the _NET_WM_STATE
 * property on an unmapped window and sends a root client message on a mapped one.
 */
#include "platform/linux/LinuxWindowBehaviour.h"

#include "platform/linux/X11Connection.h"

#include <QPainterPath>
#include <QWindow>

namespace {

constexpr quint32 kNetWmStateAdd = 1;
constexpr quint32 kSourceApplication = 1;

// A failed attributes request (null reply) counts as unmapped, so the caller appends to the
// property. An unviewable window counts as mapped.
bool isMapped(xcb_connection_t *c, xcb_window_t window)
{
    auto attributes = ownReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Adds two _NET_WM_STATE atoms: in the property itself while the window is
// unmapped (the window manager reads it when mapping), by request otherwise.
void addNetWmStates(QWindow *window, xcb_atom_t first, xcb_atom_t second)
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c || !window)
        return;
    const auto id = xcb_window_t(window->winId());
    if (isMapped(c, id)) {
        // The EWMH client-message words are the action, up to two state atoms, the source
        // indication and an unused fifth word. The second atom may be XCB_ATOM_NONE when only one
        // state is wanted.
        const quint32 data[5] = {kNetWmStateAdd, first, second, kSourceApplication, 0};
        X11Connection::sendRootMessage(id, X11Connection::atom("_NET_WM_STATE"), data);
        return;
    }
    const xcb_atom_t states[] = {first, second};
    // APPEND keeps states the window already lists. The count drops to 1 when second is none, so
    // no NONE atom enters the list.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, X11Connection::atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        second == XCB_ATOM_NONE ? 1 : 2, states);
    // Flushes so the property change goes out now instead of waiting in the connection's buffer.
    xcb_flush(c);
}

} // namespace

Qt::WindowFlags LinuxWindowBehaviour::stripWindowFlags(bool allowAltTab, bool stayOnTop)
{
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    // Qt::Tool makes a utility window, which leaves it out of the Alt+Tab list.
    flags |= allowAltTab ? Qt::Window : Qt::Tool;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void LinuxWindowBehaviour::skipTaskbarAndPager(QWindow *window)
{
    addNetWmStates(window, X11Connection::atom("_NET_WM_STATE_SKIP_TASKBAR"),
                   X11Connection::atom("_NET_WM_STATE_SKIP_PAGER"));
}

void LinuxWindowBehaviour::reassertStayOnTop(QWindow *window)
{
    if (!window || !X11Connection::isAvailable())
        return;
    addNetWmStates(window, X11Connection::atom("_NET_WM_STATE_ABOVE"), XCB_ATOM_NONE);
    // raise() only restacks the window and does not activate it.
    window->raise();
}

bool LinuxWindowBehaviour::compositorActive()
{
    xcb_connection_t *c = X11Connection::connection();
    if (!c)
        return false;
    // For example, screen 0 gives the atom _NET_WM_CM_S0. No owner, or a failed reply, means no
    // compositor.
    const xcb_atom_t selection = X11Connection::atom("_NET_WM_CM_S" + QByteArray::number(X11Connection::screenNumber()));
    auto owner = ownReply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

QRegion LinuxWindowBehaviour::roundedRegion(const QSize &size, int cornerRounding)
{
    const QRect window(QPoint(0, 0), size);
    if (cornerRounding <= 0 || size.isEmpty())
        return QRegion(window);
    QPainterPath outline;
    // cornerRounding is the corner ellipse's diameter, so a value of 10 gives radius 5.0. The path
    // reaches one pixel above and below the window, and intersected() then cuts it back to the
    // window rectangle.
    const qreal radius = cornerRounding / 2.0;
    outline.addRoundedRect(QRectF(0, -1, size.width(), size.height() + 2), radius, radius);
    return QRegion(outline.toFillPolygon().toPolygon()).intersected(window);
}

QRegion LinuxWindowBehaviour::regionWithoutColour(const QImage &image, QRgb keyColour)
{
    // RGB32 makes every pixel 0xFFRRGGBB, so the key gets the same opaque alpha to compare equal.
    // For example, key 0x00FF00FF becomes 0xFFFF00FF.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb key = keyColour | 0xFF000000u;
    QList<QRect> runs;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        // Splits each row into maximal runs of non-key pixels, one rectangle one pixel tall per
        // run. A row key,A,A,key,B gives a width-2 run at x 1 and a width-1 run at x 4.
        for (int x = 0; x < rgb.width();) {
            while (x < rgb.width() && line[x] == key)
                ++x;
            const int start = x;
            while (x < rgb.width() && line[x] != key)
                ++x;
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion visible;
    // Runs come row by row, left to right, and never overlap. An image made entirely of the key
    // colour gives an empty region.
    visible.setRects(runs.constData(), int(runs.size()));
    return visible;
}

qreal LinuxWindowBehaviour::opacityForAlpha(int alphaSetting)
{
    // Only the low byte counts, so 128 gives about 0.502 and 0x1FF gives 1.0.
    return (alphaSetting & 0xFF) / 255.0;
}
