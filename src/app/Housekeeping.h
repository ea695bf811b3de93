#pragma once

#include <QDateTime>

class TVornadelSettings;

// The once-a-minute step of Timer_General: it runs in second 0 of a minute
// that differs from the last housekeeping minute (minute of the day, 0 to
// 1439). In it the history is written every ten minutes (hh:00, hh:10, ...)
// and the hourly chime sounds when, `iCuckooAdvanceWarningMinutes` minutes
// from now, the hour is full.
//
// The minute is "none" at start, so the first second 0 after the start
// always runs the step (a start in the minute before midnight does not lose
// the midnight chime). Plain logic; user-interface thread only.
class Housekeeping {
  public:
    struct Step {
        bool runs = false;         // trace "Vornadel::Housekeeping"
        bool writeHistory = false; // WriteCommandHistorySilently
        bool chime = false;        // ZDAlert(Color_Cuckoo, 1) and the "Cuckoo" sound
        bool operator==(const Step &) const = default;
    };

    // Decides the step for a tick at `now` and remembers its minute.
    Step Check(const QDateTime &now, const TVornadelSettings &settings);

    static bool ChimeDue(const QDateTime &now, const TVornadelSettings &settings);
    int lastHousekeepingMinute() const { return m_lastMinute; }

  private:
    int m_lastMinute = -1;
};
