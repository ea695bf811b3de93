/*
 * Clock for tests that stands still until advanceMs moves the tick count and the wall time forward
 * by the same number of milliseconds.
 */
#pragma once

#include "platform/IClock.h"

class FakeClock : public IClock {
public:
    QDateTime now() const override { return current; }
    std::uint32_t tickCount() const override { return ticks; }
    void advanceMs(std::uint32_t ms)
    {
        ticks += ms;
        current = current.addMSecs(ms);
    }

    QDateTime current{QDate(2026, 3, 14), QTime(9, 26, 53)};
    std::uint32_t ticks = 1000;
};
