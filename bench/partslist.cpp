// Parts lists: one long list written and read back, and what the start pays
// for ten full lists kept in the settings store.
#include "partslist/PartsListEdits.h"
#include "partslist/PartsLists.h"
#include "settings/SettingsStore.h"

#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds count synthetic lines: quantities cycle from 1 to 50, part numbers 100000 + i are unique,
// types cycle through 500 values and designations through 40 with non-ASCII letters; Id1 copies
// the type.
std::vector<PartsListLine> lines(int count)
{
    std::vector<PartsListLine> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        PartsListLine line;
        line.quantity = QString::number(i % 50 + 1);
        line[PartsListLine::PartNo] = QString::number(100000 + i);
        line[PartsListLine::Type] = QStringLiteral("DSNU-25-%1-PPV-A").arg(i % 500);
        line[PartsListLine::Designation] = QStringLiteral("Rundzylinder mit Dämpfung, Größe %1").arg(i % 40);
        line[PartsListLine::Id1] = line[PartsListLine::Type];
        line[PartsListLine::PackingUnit] = QStringLiteral("1");
        // Lines with i divisible by 3 (0, 3, 6 and so on) get VariableLength, all others White.
        line.links.rowColour = i % 3 ? RowColours::White : RowColours::VariableLength;
        out.push_back(std::move(line));
    }
    return out;
}

void writeAndRead10000(benchmark::State &state)
{
    // Built once outside the loop, so only writing and reading back are timed.
    const std::vector<PartsListLine> list = lines(10000);
    const PartsListStream::ColumnWidths widths = PartsListStream::initialWidths();
    for (auto _ : state) {
        const QByteArray bytes = PartsListStream::write(list, widths);
        benchmark::DoNotOptimize(PartsListStream::read(bytes));
    }
}
BENCHMARK(writeAndRead10000)->Unit(benchmark::kMillisecond);

// 10 000 lines, half of them repeating an earlier line's codes in another case.
void consolidate10000(benchmark::State &state)
{
    std::vector<PartsListLine> list = lines(5000);
    // Each of the 5 000 base lines gets its own Id2, its index.
    for (int i = 0; i < 5000; ++i)
        list[size_t(i)][PartsListLine::Id2] = QString::number(i);
    for (int i = 0; i < 5000; ++i) {
        // Copies an earlier line chosen by (i * 7919) % 5000 and lowercases its Id1, so
        // "DSNU-25-3-PPV-A" becomes "dsnu-25-3-ppv-a" and the repeat differs from its source only
        // in case.
        PartsListLine repeat = list[size_t((i * 7919) % 5000)];
        repeat[PartsListLine::Id1] = repeat[PartsListLine::Id1].toLower();
        list.push_back(std::move(repeat));
    }
    for (auto _ : state) {
        // consolidate changes the vector it gets, so each iteration needs a fresh copy; the copy
        // is kept out of the time.
        state.PauseTiming();
        std::vector<PartsListLine> work = list;
        state.ResumeTiming();
        benchmark::DoNotOptimize(PartsListEdits::consolidate(work));
    }
}
BENCHMARK(consolidate10000)->Unit(benchmark::kMillisecond);

// Ten lists of 2 500 lines, each line's nine information cells looked up as the start does.
void restartWithTenFullLists(benchmark::State &state)
{
    // The lists are written in the inner block, which ends the writing store's lifetime before the
    // loop opens the same file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        SettingsStore store(path);
        store.open();
        PartsLists lists;
        // Lists are numbered from 1 up to and including Count.
        for (int n = 1; n <= PartsLists::Count; ++n)
            lists.list(n).lines = lines(PartsLists::LargeList);
        PartsListStorage::save(store, lists, PartsListWindowState{});
    }
    QHash<QString, QString> information;
    // Part numbers 100000 to 135999 cover every line made by lines(), whose part numbers run from
    // 100000 upward.
    for (int i = 0; i < 36000; ++i)
        information.insert(QString::number(100000 + i), QStringLiteral("%1 pcs").arg(i % 977));
    // Only cells 0 to 2 get a text; for k of 3 and above the lookup returns an empty string.
    const PartsListStream::AddInfoLookup addInfo = [&information](const QString &partNo, int k) {
        return k <= 2 ? information.value(partNo) : QString();
    };
    for (auto _ : state) {
        SettingsStore store(path);
        store.open();
        PartsLists lists;
        PartsListWindowState window;
        benchmark::DoNotOptimize(PartsListStorage::load(store, lists, window, addInfo));
        state.PauseTiming();
        // Freeing the loaded lists is paused out of the time.
        lists = PartsLists(); // freed at exit, not at start-up
        state.ResumeTiming();
    }
}
BENCHMARK(restartWithTenFullLists)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
