/*
 * Fixed screen geometry for layout tests; the work area is the full screen minus its bottom 40
 * pixels.
 */
#pragma once

#include "platform/IScreenInfo.h"

// One 1920x1080 screen with a 40-pixel panel at the bottom unless changed.
class FakeScreenInfo : public IScreenInfo {
public:
    ScreenRect virtualDesktop() const override { return desktop; }
    ScreenRect primaryWorkArea() const override { return workArea; }
    ScreenRect primaryScreen() const override { return screen; }
    // Every font and text gets the same height, so layouts depend only on textHeightPixels.
    int textHeight(const FontSpec &, const QString &) const override { return textHeightPixels; }
    bool mouseButtonsSwapped() const override { return buttonsSwapped; }

    ScreenRect desktop{0, 0, 1920, 1080};
    ScreenRect workArea{0, 0, 1920, 1040};
    ScreenRect screen{0, 0, 1920, 1080};
    int textHeightPixels = 16;
    bool buttonsSwapped = false;
};
