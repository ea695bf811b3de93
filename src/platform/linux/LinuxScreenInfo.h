#pragma once

#include "platform/IScreenInfo.h"

// Screen facts from Qt's screens: the desktop is the virtual geometry of the
// primary screen's siblings, the work area its available geometry. Text
// heights come from QFontMetrics (the font's line height, whatever the text,
// as the settings expect). Swapped mouse buttons are read from the X pointer
// mapping; other platforms report them as not swapped.
// Needs a QGuiApplication; user-interface thread only. Without any screen
// every rectangle is empty.
class LinuxScreenInfo : public IScreenInfo {
public:
    ScreenRect virtualDesktop() const override;
    ScreenRect primaryWorkArea() const override;
    ScreenRect primaryScreen() const override;
    int textHeight(const FontSpec &font, const QString &text) const override;
    bool mouseButtonsSwapped() const override;
};
