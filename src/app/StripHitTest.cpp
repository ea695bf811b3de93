/*
 * Classifies a point on the strip. The unlocked right edge resizes. A pressed button drags the
 * strip (or clicks when it is locked) and widens the box. Otherwise a ghost may turn solid.
 */
#include "app/StripHitTest.h"

#include "settings/TVornadelSettings.h"

namespace StripHitTest {

Answer Evaluate(int x, int stripWidth, bool primaryButtonDown, const TVornadelSettings &settings)
{
    // Example: with width 300 the edge starts at x 295, since 295 > 294.
    if (x > stripWidth - kResizeEdge && !settings.bLockPosition)
        return {Area::ResizeRight, false, false};
    if (primaryButtonDown)
        return {settings.bLockPosition ? Area::Client : Area::Caption, true, false};
    return {Area::Client, false, settings.bGhost && !settings.bNoMouseActivation};
}

} // namespace StripHitTest
