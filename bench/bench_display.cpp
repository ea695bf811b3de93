// One refresh of the idle display (date text, then time text) as the
// housekeeping timer runs it twice a second on the user-interface thread:
// with the default strings, with every variable, and with the live Linux
// sources behind them.

#include "engine/DisplayString.h"
#include "platform/IClock.h"
#include "platform/IDebugOutput.h"
#include "platform/IPerUserStore.h"
#include "platform/IScreenInfo.h"
#include "platform/linux/LinuxSystemFacts.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "settings/TVornadelSettings.h"

#include "platform/SystemClock.h"
#include <QElapsedTimer>
#include <QLocale>
#include <benchmark/benchmark.h>

namespace {

// Per-user store that holds nothing: every read returns no value and every write, delete or key
// creation reports failure, so the settings built on it find no stored values.
class NoStore : public IPerUserStore {
public:
    std::optional<QString> readValue(const QString &, const QString &) const override { return std::nullopt; }
    bool writeValue(const QString &, const QString &, const QString &) override { return false; }
    bool deleteValue(const QString &, const QString &) override { return false; }
    bool ensureKey(const QString &) override { return false; }
};

// Fixed 1920x1080 screen with a work area 40 pixels shorter and a text height of 16 for any font,
// so screen-dependent values are the same on every machine.
class NoScreen : public IScreenInfo {
public:
    ScreenRect virtualDesktop() const override { return {0, 0, 1920, 1080}; }
    ScreenRect primaryWorkArea() const override { return {0, 0, 1920, 1040}; }
    ScreenRect primaryScreen() const override { return {0, 0, 1920, 1080}; }
    int textHeight(const FontSpec &, const QString &) const override { return 16; }
    bool mouseButtonsSwapped() const override { return false; }
};

// Drops every trace line, so tracing costs only the virtual call.
class NoTrace : public IDebugOutput {
public:
    void trace(const QString &) override {}
};

// Everything a refresh needs, with the live Linux sources.
struct LiveDisplay {
    SystemClock clock;
    NoStore store;
    NoScreen screen;
    NoTrace debug;
    // Takes references to the four members above; members are built in declaration order, so they
    // must stay declared before this line.
    TVornadelSettings settings{store, screen, clock, debug, QString(), QStringLiteral("M/d/yy")};
    // Collected once per LiveDisplay, so gathering the computer and user names stays outside the
    // timed loop.
    SystemFacts facts = LinuxSystemFacts::collect();
    LinuxSystemInfo system;
    // Number and date formats come from the en_US locale, so the output does not depend on the
    // machine's locale.
    DisplayString display{settings, system, clock, facts.computerName, facts.userName,
                          FormatSettings::fromLocale(QLocale(QStringLiteral("en_US")))};
};

void refresh(benchmark::State &state, const QString &dateFormat, const QString &timeFormat)
{
    // Built before the loop, so only the two text calls are timed; each benchmark gets its own
    // instance.
    LiveDisplay live;
    for (auto _ : state) {
        QString date = live.display.dateText(dateFormat);
        QString time = live.display.timeText(timeFormat);
        // Keeps both results alive so the compiler cannot drop the calls.
        benchmark::DoNotOptimize(date);
        benchmark::DoNotOptimize(time);
    }
}

void BM_RefreshDefaultStrings(benchmark::State &state)
{
    // The date string carries one variable, %fm%, and the time string none.
    refresh(state, QStringLiteral("\"Mem: \"%fm%\" - \"m/d"), QStringLiteral("h:nn am/pm"));
}
BENCHMARK(BM_RefreshDefaultStrings);

void BM_RefreshEveryVariable(benchmark::State &state)
{
    refresh(state,
            QStringLiteral("%fm% %cpu% %vol% %days:12/25% %wk% %wk-1% %wk1% %doy% ddd d mmm"),
            QStringLiteral("[%pow%] %ip% %gmt% %ts% %pcname% %username% h:nn:ss am/pm"));
}
BENCHMARK(BM_RefreshEveryVariable);

void BM_RefreshWithoutVariables(benchmark::State &state)
{
    // The same kind of fields without any %...% variable; the gap to the other two benchmarks is
    // what the variables cost.
    refresh(state, QStringLiteral("ddd m/d"), QStringLiteral("h:nn am/pm"));
}
BENCHMARK(BM_RefreshWithoutVariables);

}  // namespace

BENCHMARK_MAIN();
