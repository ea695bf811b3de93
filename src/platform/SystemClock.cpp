#include "platform/SystemClock.h"

#include <QDeadlineTimer>

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

std::uint32_t SystemClock::tickCount() const
{
    // Milliseconds of the monotonic clock, which counts from the boot.
    return std::uint32_t(QDeadlineTimer::current(Qt::PreciseTimer).deadline());
}
