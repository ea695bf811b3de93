#pragma once

#include "platform/IClock.h"

// The wall clock and the system's monotonic millisecond count (32 bits, so
// it wraps as the Windows tick count does). Any thread.
class SystemClock : public IClock {
  public:
    QDateTime now() const override;
    std::uint32_t tickCount() const override;
};
