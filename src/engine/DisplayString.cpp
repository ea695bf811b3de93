/*
 * Replaces variables in a display string and then hands the result to the date-time formatter.
 * Each public call reads the clock once and uses that instant for every variable and for the
 * pattern. The previous CPU sample and the cached address are kept between calls, so %cpu% and
 * %ip% depend on earlier calls on the same object.
 */
#include "engine/DisplayString.h"

#include "platform/IClock.h"
#include "settings/TVornadelSettings.h"
#include "text/CalendarMath.h"
#include "text/DateTimeFormatter.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString kLoudspeaker = QStringLiteral("\U0001F508");
const QString kPlug = QStringLiteral("\U0001F50C");
const QString kDaysMarker = QStringLiteral("%days");
const QString kUnreadableCountdown = QStringLiteral("???");
const QString kNoAddress = QStringLiteral("0.0.0.0");
const QString kLinkLocalPrefix = QStringLiteral("169.");
const QString kGmtPattern = QStringLiteral("m/d hh:nn");

// Text the date-time formatter copies as written. A double quote inside
// cannot stand in a double-quoted run, so it is given in single quotes.
QString literalForPattern(const QString &text)
{
    // Each run is wrapped in double quotes and the runs are joined with a single-quoted double
    // quote, so ab"c becomes "ab"'"'"c"; an empty name becomes "", an empty quoted run.
    QStringList runs = text.split(u'"');
    for (QString &run : runs)
        run = u'"' + run + u'"';
    return runs.join(QStringLiteral("'\"'"));
}

// Replaces every occurrence of `variable` (ignoring case) when it occurs as
// written; the value is computed only then.
template <typename ValueFunction>
void replaceIfPresent(QString &text, const QString &variable, ValueFunction value)
{
    // Only the exact-case check decides whether value() is called, so an unused source is never
    // queried. A variable written only in another case, such as %FM%, stays in the text; once the
    // exact form is found, copies in other cases are replaced too.
    if (text.contains(variable, Qt::CaseSensitive))
        text.replace(variable, value(), Qt::CaseInsensitive);
}

}  // namespace

DisplayString::DisplayString(TVornadelSettings &settings, ISystemInfo &system, IClock &clock,
                             const QString &computerName, const QString &userName, FormatSettings format)
    : settings_(settings),
      system_(system),
      clock_(clock),
      quotedComputerName_(literalForPattern(computerName)),
      quotedUserName_(literalForPattern(userName)),
      format_(std::move(format))
{
}

QString DisplayString::expandVariables(const QString &displayString)
{
    return expand(displayString, clock_.now());
}

QString DisplayString::dateText(const QString &dateFormat)
{
    if (dateFormat.isEmpty())
        return {};
    const std::optional<QString> text = formatted(dateFormat, clock_.now());
    return text ? *text + QStringLiteral("  ") : QString();
}

QString DisplayString::timeText(const QString &timeFormat)
{
    return formatted(timeFormat, clock_.now()).value_or(QString());
}

// A string whose variables all came out empty (an unavailable source) shows
// nothing, rather than the formatter's date-and-time for an empty pattern.
std::optional<QString> DisplayString::formatted(const QString &displayString, const QDateTime &now)
{
    const QString pattern = expand(displayString, now);
    // Example: "%vol%" with no volume source expands to nothing while the input was not empty, so
    // nothing is shown. An input that was empty to begin with still reaches the formatter.
    if (pattern.isEmpty() && !displayString.isEmpty())
        return std::nullopt;
    return DateTimeFormatter::format(pattern, now, format_);
}

QString DisplayString::expand(const QString &displayString, const QDateTime &now)
{
    const QDate today = now.date();
    QString text = displayString;
    replaceIfPresent(text, QStringLiteral("%fm%"), [&] { return freeMemoryText(); });
    replaceIfPresent(text, QStringLiteral("%cpu%"), [&] { return cpuGlyph(); });
    replaceIfPresent(text, QStringLiteral("%vol%"), [&] { return volumeText(); });
    if (text.contains(kDaysMarker, Qt::CaseSensitive))
        text = expandCountdowns(text, today);
    // Example: ISO week 10 with iWeekAdjust 1 gives %wk% 11, %wk-1% 10 and %wk1% 12. Each lambda
    // that runs computes the week again.
    const auto week = [&] { return CalendarMath::isoWeekNumber(today) + settings_.iWeekAdjust; };
    replaceIfPresent(text, QStringLiteral("%wk%"), [&] { return QString::number(week()); });
    replaceIfPresent(text, QStringLiteral("%wk-1%"), [&] { return QString::number(week() - 1); });
    replaceIfPresent(text, QStringLiteral("%wk1%"), [&] { return QString::number(week() + 1); });
    replaceIfPresent(text, QStringLiteral("%doy%"),
                     [&] { return QString::number(CalendarMath::dayOfYear(today)); });
    replaceIfPresent(text, QStringLiteral("%ip%"), [&] { return cachedAddress(); });
    if (text.contains(QStringLiteral("%gmt"), Qt::CaseSensitive))
        text.replace(QStringLiteral("%gmt%"), gmtText(now), Qt::CaseInsensitive);
    replaceIfPresent(text, QStringLiteral("%ts%"),
                     [&] { return QString::number(system_.remoteSessionMetric()); });
    replaceIfPresent(text, QStringLiteral("%pow%"), [&] { return powerText(); });
    // The names are replaced unconditionally and last. literalForPattern quoted them at
    // construction, so the formatter copies them as written.
    text.replace(QStringLiteral("%pcname%"), quotedComputerName_, Qt::CaseInsensitive);
    text.replace(QStringLiteral("%username%"), quotedUserName_, Qt::CaseInsensitive);
    return text;
}

// Tokens are "%days", any one character, a date and a closing "%". The text
// before a replaced token cannot form a new "%days" with the digits put in,
// so the scan goes on after each replacement instead of starting over.
QString DisplayString::expandCountdowns(const QString &text, const QDate &today) const
{
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype start = text.indexOf(kDaysMarker, pos, Qt::CaseSensitive);
        if (start < 0)
            break;
        const qsizetype afterMarker = start + kDaysMarker.size();
        // The closing "%" is searched from just after the marker, so the one skipped character may
        // itself be that "%": "%days%" gives an empty date text.
        const qsizetype close = text.indexOf(u'%', afterMarker);
        if (close < 0)
            break;
        const qsizetype dateStart = afterMarker + 1;
        // For "%days-3/1%" the marker is at 0, afterMarker is 5, close is 9 and dateStart is 6, so
        // the date text is "3/1".
        const QString dateText = close > dateStart ? text.mid(dateStart, close - dateStart) : QString();
        out += QStringView(text).mid(pos, start - pos);
        out += countdownValue(dateText, today);
        pos = close + 1;
    }
    out += QStringView(text).mid(pos);
    return out;
}

QString DisplayString::countdownValue(const QString &dateText, const QDate &today) const
{
    // Typed slashes are rewritten to the format's date separator, or kept when none is set, so the
    // parse and the year check below count the same character.
    const QChar separator = format_.DateSeparator.isNull() ? QChar(u'/') : format_.DateSeparator;
    QString typed = dateText;
    typed.replace(u'/', separator);
    std::optional<QDate> date = DateTimeFormatter::parseShortDate(typed, format_, today);
    if (!date)
        return kUnreadableCountdown;
    qint64 diff = CalendarMath::daysBetween(*date, today);
    // Two separators mean a year was given. With fewer, a positive difference is computed again
    // against the date twelve months later (month end clamped). Either way the magnitude is shown.
    const bool yearGiven = typed.count(separator) > 1;
    if (!yearGiven && diff > 0)
        diff = CalendarMath::daysBetween(CalendarMath::addMonthsClamped(*date, 12), today);
    return QString::number(std::llabs(diff));
}

QString DisplayString::freeMemoryText()
{
    const std::optional<int> load = system_.memoryLoadPercent();
    // Free memory is the complement of the load: a load of 37 gives "63".
    return load ? QString::number(100 - *load) : QString();
}

QString DisplayString::cpuGlyph()
{
    const int usage = cpuUsagePercent();
    if (usage < 5)
        return QStringLiteral("  ");
    if (usage < 15)
        return QStringLiteral("\u2582");
    if (usage < 30)
        return QStringLiteral("\u2583");
    if (usage < 50)
        return QStringLiteral("\u2585");
    if (usage < 75)
        return QStringLiteral("\u2586");
    return QStringLiteral("\u2588");
}

// Usage since the previous measurement; the first one measures since boot.
int DisplayString::cpuUsagePercent()
{
    const std::optional<CpuTimes> times = system_.cpuTimes();
    if (!times)
        return 0;
    const auto delta = [](std::uint64_t now, std::uint64_t before) {
        return now >= before ? now - before : std::uint64_t(0);
    };
    const std::uint64_t idle = delta(times->idle, cpuSample_.idle);
    const std::uint64_t total = delta(times->kernel, cpuSample_.kernel) + delta(times->user, cpuSample_.user);
    // The new times become the baseline before the early return, so the next call measures from
    // here even when this one reports 0.
    cpuSample_ = *times;
    if (idle >= total)
        return 0;
    // Example: idle grew by 300 while kernel plus user grew by 1000, giving (1000 - 300) * 100 /
    // 1000 = 70.
    return int((total - idle) * 100 / total);
}

QString DisplayString::volumeText()
{
    const std::optional<std::uint32_t> volume = system_.outputVolume();
    return volume ? kLoudspeaker + QString::number(*volume) : QString();
}

QString DisplayString::cachedAddress()
{
    const std::uint32_t tick = clock_.tickCount();
    const std::uint64_t cacheLifeMs = std::uint64_t(settings_.iCacheIPSeconds) * 1000;
    // Unsigned subtraction keeps the age right across a wrap: a last check of 0xFFFFFF00 and a
    // tick of 0x100 give 512 ms.
    const std::uint32_t elapsed = tick - settings_.tcLastIPCheck;  // wraps with the tick count
    // The first call always looks the address up. After that, the cached text is reused while its
    // age is at most iCacheIPSeconds * 1000 ms.
    if (addressLookedUp_ && elapsed <= cacheLifeMs)
        return address_;
    settings_.tcLastIPCheck = tick;
    addressLookedUp_ = true;
    address_ = kNoAddress;
    // A link-local address is kept only when no other address follows.
    for (const QString &address : system_.hostIPv4Addresses()) {
        // Each address overwrites the result, and the loop stops at the first that does not start
        // with "169.". An all-link-local list therefore yields its last entry, and an empty list
        // leaves kNoAddress.
        address_ = address;
        if (!address.startsWith(kLinkLocalPrefix))
            break;
    }
    return address_;
}

QString DisplayString::powerText()
{
    const std::optional<PowerStatus> power = system_.powerStatus();
    if (!power)
        return QStringLiteral("??");
    if (power->batteryFlag & PowerStatus::kNoBatteryFlag)
        return kPlug;
    // Example: 80 percent on AC gives "80+"; any other line status gives "80-".
    return QString::number(power->batteryLifePercent) +
           (power->acLineStatus == PowerStatus::kAcOnline ? u'+' : u'-');
}

QString DisplayString::gmtText(const QDateTime &now) const
{
    return DateTimeFormatter::format(kGmtPattern, now.toUTC(), format_);
}
