/*
 * Decides, once per minute, what the general timer's housekeeping step does, from the clock time
 * and the cuckoo settings.
 */
#include "app/Housekeeping.h"

#include "settings/TVornadelSettings.h"

namespace {

constexpr int kHistoryEveryMinutes = 10;
constexpr int kSecondsPerMinute = 60;

int minuteOfDay(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

} // namespace

Housekeeping::Step Housekeeping::Check(const QDateTime &now, const TVornadelSettings &settings)
{
    const QTime time = now.time();
    const int minute = minuteOfDay(time);
    // Ticks outside second 0, and a second tick in the same minute, give an empty step; 23:59
    // followed by 00:00 still counts as a new minute.
    if (time.second() != 0 || minute == m_lastMinute)
        return {};
    m_lastMinute = minute;
    Step step;
    step.runs = true;
    step.writeHistory = minute % kHistoryEveryMinutes == 0;
    step.chime = ChimeDue(now, settings);
    return step;
}

bool Housekeeping::ChimeDue(const QDateTime &now, const TVornadelSettings &settings)
{
    if (!settings.bCuckooEnabled)
        return false;
    const qint64 advanceSeconds = qint64(settings.iCuckooAdvanceWarningMinutes) * kSecondsPerMinute;
    // With a 5-minute warning, 10:55 plus 5 minutes is 11:00, so the chime is due at 10:55.
    return now.addSecs(advanceSeconds).time().minute() == 0;
}
