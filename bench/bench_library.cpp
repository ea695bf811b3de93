// Load and save of a generated library of 100,000 MagicWords (target: a load
// under 300 ms). Run with LANG set to compare the locale's collation with the
// C locale's.
#include "library/TMagicWordList.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// One count for generating the library, checking each load and the sort.
constexpr int kEntries = 100000;

// Returns 2 to 9 lowercase letters: bounded(8) gives 0 to 7, so n is 2 to 9, and each letter is
// one of the 26.
QString randomWord(QRandomGenerator &random)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    QString word;
    for (int i = 0, n = 2 + random.bounded(8); i < n; ++i)
        word += letters.at(random.bounded(int(letters.size())));
    return word;
}

// Names repeat now and then (several entries under one word) and some carry
// aliases; about one in five has notes, parameters or flags.
TMagicWordList generatedLibrary()
{
    // The fixed seed makes the library identical in every run, so results compare across runs and
    // across locales.
    QRandomGenerator random(42);
    QList<TMagicWord> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        QString name = randomWord(random);
        // One name in four (bounded(4) is 0) gets a second word after a comma.
        if (random.bounded(4) == 0)
            name += u',' + randomWord(random);
        TMagicWord entry = NewMagicWord(name, "/usr/bin/" + randomWord(random), {}, {}, {}, 1);
        // One entry in five gets parameters, notes, a use count from 0 to 99 and RunAsAdmin 0 or
        // 1.
        if (random.bounded(5) == 0) {
            entry.Params = QStringLiteral("--open \"$W$\"");
            entry.Notes = QStringLiteral("Opens ") + randomWord(random);
            entry.UseCount = random.bounded(100);
            entry.RunAsAdmin = random.bounded(2);
        }
        entries.append(entry);
    }
    TMagicWordList list;
    // Added all at once, then sorted; BM_AddOneByOne measures the other way.
    list.AddAll(entries);
    list.Sort();
    return list;
}

// dir is declared before path because path is built from it.
struct Fixture {
    QTemporaryDir dir;
    TMagicWordList list = generatedLibrary();
    QString path = dir.filePath("Vornadel.vdl");
    // Saved once, with the same flag BM_SaveLibrary's "utf8" argument sets, so BM_LoadLibrary
    // reads a UTF-8 file.
    Fixture() { list.SaveToFile(path, true); }
};

Fixture &fixture()
{
    // Generated and saved on the first call, before that benchmark's timed loop, then shared by
    // all benchmarks.
    static Fixture instance;
    return instance;
}

void BM_LoadLibrary(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        TMagicWordList list;
        list.LoadFromFile(f.path, true, nullptr);
        // Guards against timing a load that read fewer or more entries than were saved.
        if (list.Count() != f.list.Count())
            state.SkipWithError("wrong entry count");
    }
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

void BM_SaveLibrary(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString target = f.dir.filePath("saved.vdl");
    // Writes to a second file, so the fixture's file stays intact for BM_LoadLibrary.
    for (auto _ : state)
        f.list.SaveToFile(target, state.range(0) != 0);
}
BENCHMARK(BM_SaveLibrary)->Arg(1)->Arg(0)->ArgName("utf8")->Unit(benchmark::kMillisecond);

void BM_SortLibrary(benchmark::State &state)
{
    const TMagicWordSnapshot entries = fixture().list.snapshot();
    // The snapshot is already sorted; shuffling it once with seed 7 gives every iteration the same
    // disorder.
    QList<TMagicWord> shuffled = entries;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (auto _ : state) {
        // Refilling the list is paused, so only Sort is timed.
        state.PauseTiming();
        TMagicWordList list;
        list.AddAll(shuffled);
        state.ResumeTiming();
        list.Sort();
    }
}
BENCHMARK(BM_SortLibrary)->Unit(benchmark::kMillisecond);

void BM_AddOneByOne(benchmark::State &state)
{
    const TMagicWordSnapshot entries = fixture().list.snapshot();
    for (auto _ : state) {
        TMagicWordList list;
        for (const TMagicWord &entry : entries)
            list.Add(entry);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_AddOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
