// Completion must never delay typing. Measures, at 100,000 history lines and
// 10,000 MagicWords: one search as the worker runs it (budget: under 2 ms),
// taking the sources on the user-interface thread when a search starts, and
// building the suggestion lists (also on the user-interface thread).
#include "input/CompletionSources.h"
#include "input/SuggestionLists.h"
#include "input/TAutoThread.h"
#include "library/TMagicWordList.h"
#include "settings/VornadelContext.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeUserNotifier.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kHistoryLines = 100000;
constexpr int kMagicWords = 10000;

// A program context holding the big history and library.
struct BigContext {
    BigContext() : context({store, screen, clock, debug, notifier}, QStringLiteral("/opt/vornadel/vornadel"))
    {
        context.slHistory.reserve(kHistoryLines);
        for (int i = 0; i < kHistoryLines; ++i)
            context.slHistory.append(QStringLiteral("command%1 --option value%2").arg(i % 5000).arg(i));
        context.iHistoryPos = kHistoryLines;
        context.slBuiltins = VornadelContext::kBuiltinWords.split(u',');
        context.oMagicWords = std::make_unique<TMagicWordList>();
        QList<TMagicWord> words;
        for (int i = 0; i < kMagicWords; ++i)
            context.oMagicWords->Add(NewMagicWord(QStringLiteral("word%1,alias%1").arg(i, 5, 10, QChar(u'0')),
                                                  QStringLiteral("/usr/bin/true"), {}, {}, {}, 1));
        context.oMagicWords->Sort();
    }

    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    VornadelContext context;
};

BigContext &bigContext()
{
    static BigContext big;
    return big;
}

QString expandNothing(const QString &text)
{
    return text;
}

void searchFor(benchmark::State &state, const QString &candidate, std::int32_t offers = CompletionSource::All)
{
    const CompletionSources sources = CompletionSources::take(bigContext().context, expandNothing);
    std::atomic<std::uint32_t> sequence{1};
    for (auto _ : state) {
        TAutoThread search(candidate, 1, offers, sources, sequence, {});
        search.setAutoDelete(false);
        search.Search();
        benchmark::DoNotOptimize(search.NearestCommand);
    }
}

// The newest history line answers at once.
void BM_Search_NewestHistoryLine(benchmark::State &state)
{
    searchFor(state, QStringLiteral("command4999 --option value9"));
}

// History misses, a MagicWord in the middle of the library answers.
void BM_Search_MagicWord(benchmark::State &state)
{
    searchFor(state, QStringLiteral("word05"));
}

// The worst case: all 100,000 history lines and every MagicWord are tried
// (the candidate sorts after the whole library), then the built-in words.
void BM_Search_NothingMatches(benchmark::State &state)
{
    searchFor(state, QStringLiteral("zz"));
}

// The same search per source: history alone, MagicWords alone.
void BM_Search_NothingMatchesInOneSource(benchmark::State &state)
{
    searchFor(state, QStringLiteral("zz"), std::int32_t(state.range(0)));
}

// What the user-interface thread pays when a search starts.
void BM_TakeSources(benchmark::State &state)
{
    for (auto _ : state) {
        CompletionSources sources = CompletionSources::take(bigContext().context, expandNothing);
        benchmark::DoNotOptimize(sources);
    }
}

// The copy-on-write price when the history changes while a search still
// holds its copy: the user-interface thread copies the list once.
void BM_HistoryChangeWhileASearchHoldsItsCopy(benchmark::State &state)
{
    QStringList &history = bigContext().context.slHistory;
    for (auto _ : state) {
        const QStringList held = history;
        history.append(QStringLiteral("one more line"));
        state.PauseTiming();
        history.removeLast();
        state.ResumeTiming();
        benchmark::DoNotOptimize(held);
    }
}

void BM_PrefixList(benchmark::State &state)
{
    const CompletionSources sources = CompletionSources::take(bigContext().context, expandNothing);
    const QString line = state.range(0) == 0 ? QStringLiteral("command1") : QStringLiteral("word0");
    for (auto _ : state) {
        const QStringList list = SuggestionLists::PrefixList(line, CompletionSource::All, sources);
        benchmark::DoNotOptimize(list);
    }
}

// Alt+M on an empty line: every MagicWord, sorted.
void BM_PrefixList_AllMagicWords(benchmark::State &state)
{
    const CompletionSources sources = CompletionSources::take(bigContext().context, expandNothing);
    for (auto _ : state) {
        const QStringList list = SuggestionLists::PrefixList(QString(), CompletionSource::MagicWords, sources);
        benchmark::DoNotOptimize(list);
    }
}

void BM_ContainsList(benchmark::State &state)
{
    const CompletionSources sources = CompletionSources::take(bigContext().context, expandNothing);
    for (auto _ : state) {
        const QStringList list = SuggestionLists::ContainsList(QStringLiteral("value9999"), sources);
        benchmark::DoNotOptimize(list);
    }
}

}  // namespace

BENCHMARK(BM_Search_NewestHistoryLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_MagicWord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_NothingMatches)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search_NothingMatchesInOneSource)
    ->Arg(CompletionSource::History)
    ->Arg(CompletionSource::MagicWords)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TakeSources)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryChangeWhileASearchHoldsItsCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefixList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefixList_AllMagicWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsList)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
