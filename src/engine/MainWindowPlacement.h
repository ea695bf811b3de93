#pragma once

#include "engine/IEngineHost.h"
#include "platform/IScreenInfo.h"

#include <QString>
#include <QStringList>
#include <optional>

// Where the built-in word "corner" and the target "@setpos@" put the main
// window. Pure; any thread.
namespace MainWindowPlacement {

struct Position {
    int left = 0;
    int top = 0;
    bool operator==(const Position &) const = default;
};

// The corner of the work area nearest to the window, tried top right, top
// left, bottom right, bottom left; a later corner wins only when strictly
// nearer. The window ends a few pixels beyond the work area's edges, as the
// strip has always sat.
Position NearestCorner(const ScreenRect &workArea, const MainWindowBounds &window);

// The items of a "@setpos@" Params text: split at commas and blanks, double
// quotes grouping.
QStringList SetPosItems(const QString &params);

// An item as a 32-bit integer (decimal with an optional sign, or hexadecimal
// after "$" or "0x"); nothing when it is not one.
std::optional<int> ParseInteger(const QString &item);

}  // namespace MainWindowPlacement
