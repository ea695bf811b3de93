// The command history at the size the autocomplete budget assumes (100,000
// lines): reading and writing "Vornadel.chf" at start and exit, and recording a
// line, which happens on the user-interface thread for every command run.
#include "settings/HistoryFile.h"
#include "settings/VornadelContext.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeUserNotifier.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 100000;

QStringList makeHistory()
{
    QStringList history;
    history.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        history.append(QStringLiteral("open ~/projects/item-%1 --flag \u00E9").arg(i));
    return history;
}

void BM_HistoryWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    const QStringList history = makeHistory();
    const QString path = dir.filePath(QStringLiteral("Vornadel.chf"));
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryFile::write(path, history, &error));
}
BENCHMARK(BM_HistoryWrite)->Unit(benchmark::kMillisecond);

void BM_HistoryRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vornadel.chf"));
    QString error;
    HistoryFile::write(path, makeHistory(), &error);
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryFile::read(path, &error));
}
BENCHMARK(BM_HistoryRead)->Unit(benchmark::kMillisecond);

void BM_RecordHistoryLine(benchmark::State &state)
{
    QTemporaryDir dir;
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    VornadelContext context({store, screen, clock, debug, notifier}, dir.filePath(QStringLiteral("vornadel")));
    context.slHistory = makeHistory();
    int i = 0;
    for (auto _ : state) {
        // A line from the middle of the history moves to its end.
        context.RecordHistoryLine(QStringLiteral("OPEN ~/projects/item-%1 --flag \u00C9").arg(i));
        i = (i + 7919) % kEntries;
    }
}
BENCHMARK(BM_RecordHistoryLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
