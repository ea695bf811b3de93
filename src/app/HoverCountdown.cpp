/*
 * Counts the hover tag down by 250 ms per tick and reports when it runs out.
 */
#include "app/HoverCountdown.h"

HoverCountdown::Tick HoverCountdown::OnTimer(bool shuttingDown, bool ghostMode, bool stripIsActive)
{
    if (shuttingDown)
        return {};
    m_tag -= kIntervalMs;
    if (m_tag > 0)
        return {};
    m_tag = 0;
    return {true, ghostMode && !stripIsActive};
}
