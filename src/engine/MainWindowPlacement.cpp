/*
 * Picks the corner of the work area that lies nearest to the main window, and reads the items of a
 * "@setpos@" Params text as 32-bit integers. NearestCorner compares squared edge distances in 64
 * bits and returns the winning corner's position. SetPosItems and ParseInteger pass their work to
 * the settings splitter and the INI integer reader.
 */
#include "engine/MainWindowPlacement.h"

#include "library/IniFile.h"
#include "settings/TVornadelSettings.h"

#include <limits>

namespace MainWindowPlacement {

namespace {

// Works in qint64, so squaring the difference of two int coordinates cannot overflow.
qint64 squared(qint64 value)
{
    return value * value;
}

}  // namespace

// Each corner's cost is one squared vertical gap plus one squared horizontal gap. For a work area
// 0..1000 wide and a window at left 10, width 200: toLeft is 100 and toRight is 790², so a left
// corner wins. Top corners sit 1 pixel above the work area and bottom corners 1 below. Left
// corners sit 3 pixels out, top right 3 and bottom right 5.
Position NearestCorner(const ScreenRect &w, const MainWindowBounds &window)
{
    const qint64 x = window.left;
    const qint64 y = window.top;
    const qint64 width = window.width;
    const qint64 height = window.height;
    const qint64 toTop = squared(y - w.top);
    const qint64 toBottom = squared(w.bottom - y - height);
    const qint64 toRight = squared(w.right - x - width);
    const qint64 toLeft = squared(x - w.left);

    struct Candidate {
        qint64 distance;
        Position position;
    };
    const int top = w.top - 1;
    const int bottom = w.bottom - window.height + 1;
    const Candidate candidates[] = {
        {toTop + toRight, {w.right - window.width + 3, top}},
        {toTop + toLeft, {w.left - 3, top}},
        {toBottom + toRight, {w.right - window.width + 5, bottom}},
        {toBottom + toLeft, {w.left - 3, bottom}},
    };
    // Because the comparison is strict, a tie keeps the earlier candidate in the list.
    Candidate best = candidates[0];
    for (const Candidate &candidate : candidates) {
        if (candidate.distance < best.distance)
            best = candidate;
    }
    return best.position;
}

QStringList SetPosItems(const QString &params)
{
    return TVornadelSettings::SplitCommaText(params);
}

std::optional<int> ParseInteger(const QString &item)
{
    const std::optional<qint64> value = parseIniInteger(item);
    // Values that parse but do not fit an int are rejected rather than truncated: "2147483648"
    // gives nothing.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

}  // namespace MainWindowPlacement
