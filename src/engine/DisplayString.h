#pragma once

#include "platform/ISystemInfo.h"
#include "text/FormatSettings.h"

#include <QDateTime>
#include <QString>
#include <optional>

class IClock;
class TVornadelSettings;

// The idle display's texts: a display string (the settings' DateFormat or
// TimeFormat) has its variables (%fm%, %cpu%, %vol%, %days...%, %wk%, %wk-1%,
// %wk1%, %doy%, %ip%, %gmt%, %ts%, %pow%, %pcname%, %username%) replaced by
// live values, then is formatted as a date-time pattern with the current
// local time.
//
// A variable is found as an exact, case-sensitive substring and then every
// occurrence is replaced ignoring case; each live source is read only when
// its variable occurs. One object serves both strings: the CPU sample (the
// times at the previous %cpu%) and the cached address are kept here; the
// address is looked up on first use and again once settings.iCacheIPSeconds
// have passed since settings.tcLastIPCheck (wrap-safe 32-bit ticks).
// A source that is unavailable gives an empty value ("??" for %pow%, "0.0.0.0"
// for %ip%), never an exception.
//
// The computer and user names are fixed at construction. Settings, sources
// and clock must outlive the object. User-interface thread only.
class DisplayString {
public:
    DisplayString(TVornadelSettings &settings, ISystemInfo &system, IClock &clock, const QString &computerName,
                  const QString &userName, FormatSettings format);

    // The first stage alone, with the clock's current time.
    QString expandVariables(const QString &displayString);
    // Empty for an empty DateFormat; otherwise the formatted text and two
    // spaces. A string that only held variables whose sources are
    // unavailable gives an empty text here and in timeText().
    QString dateText(const QString &dateFormat);
    // The formatted text (an empty TimeFormat formats like "c": date and time).
    QString timeText(const QString &timeFormat);

    const FormatSettings &formatSettings() const { return format_; }
    void setFormatSettings(const FormatSettings &format) { format_ = format; }

private:
    QString expand(const QString &displayString, const QDateTime &now);
    std::optional<QString> formatted(const QString &displayString, const QDateTime &now);
    QString expandCountdowns(const QString &text, const QDate &today) const;
    QString countdownValue(const QString &dateText, const QDate &today) const;
    QString freeMemoryText();
    QString cpuGlyph();
    int cpuUsagePercent();
    QString volumeText();
    QString cachedAddress();
    QString powerText();
    QString gmtText(const QDateTime &now) const;

    TVornadelSettings &settings_;
    ISystemInfo &system_;
    IClock &clock_;
    const QString quotedComputerName_;
    const QString quotedUserName_;
    FormatSettings format_;
    CpuTimes cpuSample_;
    QString address_;
    bool addressLookedUp_ = false;
};
