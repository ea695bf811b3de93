#pragma once

#include "platform/IScreenInfo.h"

#include <QPoint>

// Where the strip goes. Pure; any thread.
namespace StripPlacement {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect &) const = default;
};

// KeepOnScreen: a strip lying more than 15 pixels beyond the left or right
// edge of the desktop D (all monitors), or more than 6 beyond its top or
// bottom, is moved into the primary work area W. The four tests run in
// order, each on the values the one before left. Returns the new left/top.
QPoint KeepOnScreen(const Rect &strip, const ScreenRect &desktop, const ScreenRect &workArea);

// bChaseCursor: the strip's bottom-left corner at the mouse cursor.
QPoint ChaseCursor(const QPoint &cursor, int stripHeight);

} // namespace StripPlacement
