#pragma once

#include <cstdint>
#include <optional>

class VornadelContext;

// The strip's alert flash: ZDAlert starts it, the 100 ms Timer_AlertFlash
// steps it. The tag counts the ticks left; odd ticks show the alert colour
// (Color_Flashing), even ones the normal colour (Color_Main), and the flash
// always ends on the normal colour. A clipboard change joins in by painting
// Color_Clipboard and letting the timer run without touching the tag.
//
// Plain logic: the window owns the timer and paints the colours returned.
// Colours are 0x00BBGGRR. Reads the settings anew on each call and does
// nothing once they are gone. User-interface thread only.
class AlertFlash {
  public:
    static constexpr int kTicksPerDuration = 5;

    explicit AlertFlash(VornadelContext &context);

    // ZDAlert(AlertColor, HowLong): nothing when the colour is Color_Main;
    // otherwise Color_Flashing := colour, the tag := HowLong x 5 and the timer
    // runs. Returns the colour to paint at once, or nothing.
    std::optional<std::uint32_t> ZDAlert(std::uint32_t alertColor, int howLong);
    // The clipboard flash: the colour to paint at once; the timer runs.
    std::optional<std::uint32_t> ClipboardFlash();
    // Timer_AlertFlashTimer: the colour to paint for this tick. The timer
    // stops (running() false) after the tick with tag 0.
    std::optional<std::uint32_t> Tick();

    bool running() const { return m_running; }
    int tag() const { return m_tag; }

  private:
    VornadelContext &m_context;
    int m_tag = 0;
    bool m_running = false;
};
