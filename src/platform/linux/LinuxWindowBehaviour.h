#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <Qt>

class QWindow;

// How the strip behaves towards the window manager on X11. Every function is
// harmless without X (offscreen tests): the X11 parts then do nothing.
// User-interface thread only.
//
// Notes for the window code:
// - Ghost mode: without a compositor, setMask(regionWithoutColour(grabbed
//   image, key colour)); with one, a translucent background.
// - No activation on click: Qt::WindowDoesNotAcceptFocus keeps a click from
//   activating the window, but also keeps the window manager from focusing
//   it on request; clear the flag before bringing the command box up.
// - Opacity: QWindow::setOpacity(opacityForAlpha(...)); it shows only with a
//   compositor.
class LinuxWindowBehaviour {
public:
    // Borderless, no taskbar button; stays on top when asked. Out of the
    // Alt+Tab list unless allowAltTab (a utility window is skipped there;
    // a normal one is listed).
    static Qt::WindowFlags stripWindowFlags(bool allowAltTab, bool stayOnTop);

    // Keeps the window out of taskbars and pagers (_NET_WM_STATE_SKIP_TASKBAR
    // and _SKIP_PAGER). The window manager forgets these states whenever the
    // window is hidden, so call it on every show (from showEvent, before the
    // window is mapped); on a mapped window it asks the window manager.
    static void skipTaskbarAndPager(QWindow *window);

    // Puts a stay-on-top window back above the others without activating it
    // (other always-on-top windows may have covered it).
    static void reassertStayOnTop(QWindow *window);

    // A compositing manager runs (it owns _NET_WM_CM_S<screen>); only then do
    // opacity and translucent backgrounds show.
    static bool compositorActive();

    // The strip's outline: a rectangle from (0, -1) to (width, height + 1)
    // with corners rounded by an ellipse of cornerRounding x cornerRounding
    // pixels, clipped to the window. cornerRounding <= 0 gives the plain
    // window rectangle.
    static QRegion roundedRegion(const QSize &size, int cornerRounding);

    // Every pixel of the image except those of exactly the key colour: the
    // colour-key transparency of a ghost window, as a window mask.
    static QRegion regionWithoutColour(const QImage &image, QRgb keyColour);

    // A stored alpha setting (only its low 8 bits count) as a window opacity.
    static qreal opacityForAlpha(int alphaSetting);
};
