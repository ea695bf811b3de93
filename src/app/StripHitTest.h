#pragma once

class TVornadelSettings;

// What the mouse does on the strip at a point (the strip's answer to a hit
// test). Pure; any thread.
namespace StripHitTest {

enum class Area {
    Client,      // clicks act on the strip
    ResizeRight, // the right edge: dragging resizes the width
    Caption,     // dragging moves the strip
};

struct Answer {
    Area area = Area::Client;
    bool widenCommandBox = false; // e_Cmd's width := window width - 8
    bool turnSolid = false;       // a ghost under the mouse: SetGhost(false), start Timer_Hover
    bool operator==(const Answer &) const = default;
};

constexpr int kResizeEdge = 6;

// x: the cursor in the strip's coordinates; primaryButtonDown: the primary
// mouse button is held.
Answer Evaluate(int x, int stripWidth, bool primaryButtonDown, const TVornadelSettings &settings);

} // namespace StripHitTest
