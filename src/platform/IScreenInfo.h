#pragma once

#include "platform/FontSpec.h"

#include <QRect>
#include <QString>

// Screen facts the settings normalise positions against. Rectangles use
// Windows-style right/bottom edges: right() == left + width, which is why the
// accessors are plain numbers rather than QRect's inclusive edges.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const ScreenRect &) const = default;
};

class IScreenInfo {
public:
    virtual ~IScreenInfo() = default;
    // Bounding rectangle of all screens.
    virtual ScreenRect virtualDesktop() const = 0;
    // Work area of the primary screen (without panels).
    virtual ScreenRect primaryWorkArea() const = 0;
    // Size of the primary screen, as left 0 / top 0.
    virtual ScreenRect primaryScreen() const = 0;
    // Height in pixels of text drawn in the font on the screen.
    virtual int textHeight(const FontSpec &font, const QString &text) const = 0;
    virtual bool mouseButtonsSwapped() const = 0;
};
