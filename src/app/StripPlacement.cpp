/*
 * Positions the strip: it pulls a stray strip back into the work area, or places it above the
 * cursor.
 */
#include "app/StripPlacement.h"

namespace StripPlacement {

namespace {
constexpr int kSideSlack = 15;
constexpr int kEdgeSlack = 6;
} // namespace

QPoint KeepOnScreen(const Rect &strip, const ScreenRect &desktop, const ScreenRect &workArea)
{
    int left = strip.left;
    int top = strip.top;
    // Example: desktop right 1920, strip left 1910 (past 1905), width 300, work-area right 1920
    // gives left 1623.
    if (left > desktop.right - kSideSlack)
        left = workArea.right - strip.width + 3;
    if (left + strip.width - kSideSlack < desktop.left)
        left = workArea.left;
    if (top > desktop.bottom - kEdgeSlack)
        top = workArea.bottom - strip.height + 1;
    if (top < desktop.top - strip.height + kEdgeSlack)
        top = workArea.top;
    return {left, top};
}

QPoint ChaseCursor(const QPoint &cursor, int stripHeight)
{
    return {cursor.x(), cursor.y() - stripHeight};
}

} // namespace StripPlacement
