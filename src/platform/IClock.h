#pragma once

#include <QDateTime>
#include <cstdint>

// Wall-clock time and a monotonic millisecond tick, so tests can drive time.
class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime now() const = 0;
    virtual std::uint32_t tickCount() const = 0;
};
