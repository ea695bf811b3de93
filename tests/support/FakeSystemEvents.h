#pragma once

#include "platform/ISystemEvents.h"

// Tests emit the signals directly (emit events.displayChanged(32, 1920, 1080));
// refreshEnvironment() only counts.
class FakeSystemEvents : public ISystemEvents {
    Q_OBJECT
public:
    void refreshEnvironment() override { ++environmentRefreshes; }

    int environmentRefreshes = 0;
};
