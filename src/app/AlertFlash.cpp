/*
 * Works out which colour the strip shows on each 100 ms tick of an alert or clipboard flash,
 * counting the ticks down in m_tag.
 */
#include "app/AlertFlash.h"

#include "settings/VornadelContext.h"

AlertFlash::AlertFlash(VornadelContext &context) : m_context(context) {}

std::optional<std::uint32_t> AlertFlash::ZDAlert(std::uint32_t alertColor, int howLong)
{
    TVornadelSettings *settings = m_context.oSettings.get();
    if (!settings || alertColor == settings->Color_Main)
        return std::nullopt;
    settings->Color_Flashing = alertColor;
    m_tag = howLong * kTicksPerDuration;
    m_running = true;
    return alertColor;
}

std::optional<std::uint32_t> AlertFlash::ClipboardFlash()
{
    const TVornadelSettings *settings = m_context.oSettings.get();
    if (!settings)
        return std::nullopt;
    m_running = true;
    return settings->Color_Clipboard;
}

std::optional<std::uint32_t> AlertFlash::Tick()
{
    const TVornadelSettings *settings = m_context.oSettings.get();
    if (!settings) {
        m_running = false;
        return std::nullopt;
    }
    // The colour is chosen before the tag is stepped: HowLong 2 sets the tag to 10, so the ticks
    // show Main at 10, Flashing at 9, and so on, until Flashing at 1 and Main at 0. That is 11
    // ticks, and the last one stops the timer.
    const std::uint32_t colour = (m_tag % 2 != 0) ? settings->Color_Flashing : settings->Color_Main;
    if (m_tag <= 0) {
        m_tag = 0;
        m_running = false;
    } else {
        --m_tag;
    }
    return colour;
}
