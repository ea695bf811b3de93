#pragma once

#include "platform/IScreenInfo.h"

// Screen facts for commands that run without a display: one 1920x1080 screen
// with a 40-pixel panel unless the command line says otherwise.
class FixedScreenInfo : public IScreenInfo {
public:
    ScreenRect virtualDesktop() const override { return desktop; }
    ScreenRect primaryWorkArea() const override { return workArea; }
    ScreenRect primaryScreen() const override { return screen; }
    int textHeight(const FontSpec &, const QString &) const override { return textHeightPixels; }
    bool mouseButtonsSwapped() const override { return false; }

    ScreenRect desktop{0, 0, 1920, 1080};
    ScreenRect workArea{0, 0, 1920, 1040};
    ScreenRect screen{0, 0, 1920, 1080};
    int textHeightPixels = 16;
};
