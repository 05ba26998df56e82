// The search that runs on every key release, on the embedded catalogue and
// on a synthetic list of a million rows; and the build of the result list.
#include "LoadedCatalogue.h"
#include "search/ProductMatcher.h"
#include "search/QueryText.h"
#include "search/ResultList.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

using Fixture = LoadedCatalogue;

Fixture &fixture()
{
    // Built on first use and shared, so loading the catalogue and building its list is never
    // timed.
    static Fixture instance;
    return instance;
}

// Keys of one kind taken from random rows.
template<typename MakeKey>
std::vector<QString> keysFrom(const ResultList &list, MakeKey make)
{
    // The fixed seed 42 picks the same 512 rows for each key kind on a given list, so the
    // benchmarks compare like with like.
    QRandomGenerator random(42);
    std::vector<QString> keys;
    for (int i = 0; i < 512; ++i)
        keys.push_back(make(list.record(int(random.bounded(list.count())))));
    return keys;
}

// Times select alone over the given keys; keys must not be empty, as front() is read first.
void runSelect(benchmark::State &state, const ResultList &list, const std::vector<QString> &keys, bool fromOutside)
{
    const ProductMatcher matcher(list);
    // The first select is made before the loop, so the timed calls pay only the lookup and not the
    // index build.
    matcher.select(keys.front(), fromOutside, false); // builds the index
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        // A row of 0 or more counts as a hit; the keys are cycled, so the 513th call reuses the
        // first key.
        found += matcher.select(keys[i++ % keys.size()], fromOutside, false).row >= 0;
        benchmark::DoNotOptimize(found);
    }
}

void selectExactTypeCode(benchmark::State &state)
{
    const ResultList &list = fixture().list;
    // Whole type codes, looked up with fromOutside set to true.
    runSelect(state, list, keysFrom(list, [](const ProductRecord &r) { return r.typeCode; }), true);
}
BENCHMARK(selectExactTypeCode)->Unit(benchmark::kMicrosecond);

void selectTypeCodePrefix(benchmark::State &state)
{
    const ResultList &list = fixture().list;
    // The first six characters of each type code, so several rows can share a key.
    runSelect(state, list, keysFrom(list, [](const ProductRecord &r) { return r.typeCode.left(6); }), false);
}
BENCHMARK(selectTypeCodePrefix)->Unit(benchmark::kMicrosecond);

void selectPartNumber(benchmark::State &state)
{
    const ResultList &list = fixture().list;
    // Part numbers as keys, with fromOutside set to false.
    runSelect(state, list, keysFrom(list, [](const ProductRecord &r) { return r.partNo; }), false);
}
BENCHMARK(selectPartNumber)->Unit(benchmark::kMicrosecond);

void selectNothing(benchmark::State &state)
{
    // Keys that run every pass, the length pass included, and find nothing.
    const ResultList &list = fixture().list;
    runSelect(state, list,
              keysFrom(list, [](const ProductRecord &r) { return QStringLiteral("Q") + r.typeCode + QStringLiteral("-Q"); }), true);
}
BENCHMARK(selectNothing)->Unit(benchmark::kMicrosecond);

// A million rows with type codes of the catalogue's shape.
const ResultList &millionRows()
{
    // The million rows are built once, on the first call, and kept for every later benchmark.
    static const ResultList list = [] {
        ResultList rows;
        rows.reserve(1'000'000);
        QRandomGenerator random(7);
        for (int i = 0; i < 1'000'000; ++i) {
            ProductRecord record;
            // Part numbers step by 7 from 1 000 000, so each is unique.
            record.partNo = QString::number(1'000'000 + i * 7);
            // Gives codes like "KC-57-12-P-A": a random capital letter, a number from 8 to 199 and
            // the row index, which makes every code unique.
            record.typeCode = QStringLiteral("K%1-%2-%3-P-A")
                                  .arg(QChar(u'A' + random.bounded(26)))
                                  .arg(random.bounded(8, 200))
                                  .arg(i);
            // A random sort key for each row, unrelated to the type code.
            record.sortKey = int(random.bounded(1'000'000));
            rows.append(std::move(record));
        }
        // The rows are sorted by the type column before any search runs on them.
        rows.sortBy(ResultList::ColumnType, true);
        return rows;
    }();
    return list;
}

void millionRowsExact(benchmark::State &state)
{
    const ResultList &list = millionRows();
    runSelect(state, list, keysFrom(list, [](const ProductRecord &r) { return r.typeCode; }), true);
}
BENCHMARK(millionRowsExact)->Unit(benchmark::kMicrosecond);

void millionRowsPrefix(benchmark::State &state)
{
    const ResultList &list = millionRows();
    // Three characters such as "KC-" are shared by the rows with the same random letter, about one
    // row in 26.
    runSelect(state, list, keysFrom(list, [](const ProductRecord &r) { return r.typeCode.left(3); }), false);
}
BENCHMARK(millionRowsPrefix)->Unit(benchmark::kMicrosecond);

void millionRowsNothing(benchmark::State &state)
{
    const ResultList &list = millionRows();
    // Every synthetic code starts with K, so a key starting with Q matches no row.
    runSelect(state, list, keysFrom(list, [](const ProductRecord &r) { return QStringLiteral("Q") + r.typeCode; }), false);
}
BENCHMARK(millionRowsNothing)->Unit(benchmark::kMicrosecond);

void buildFullList(benchmark::State &state)
{
    Fixture &f = fixture();
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    options.discontinued = true;
    for (auto _ : state) {
        // A new list each iteration, so the time covers the whole build from the loaded catalogue.
        ResultList list;
        buildProductList(f.catalogue, f.texts, options, list);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(buildFullList)->Unit(benchmark::kMillisecond);

void buildSearchIndex(benchmark::State &state)
{
    const ResultList &list = fixture().list;
    for (auto _ : state) {
        // The matcher is constructed inside the loop, so each select here also pays for building
        // the index.
        const ProductMatcher matcher(list);
        benchmark::DoNotOptimize(matcher.select(u"8100554", false, false).row);
    }
}
BENCHMARK(buildSearchIndex)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
