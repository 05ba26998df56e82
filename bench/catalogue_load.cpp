// Loading every embedded catalogue table as the program does at start-up:
// the creation tables, the interface texts, and the activation tables with the
// variable-length list; then the first hashed lookup of the tables looked up by text.
#include "catalogue/Catalogue.h"

#include <benchmark/benchmark.h>

namespace {

void loadAllTables(benchmark::State &state)
{
    const TableSource source = embeddedCatalogue();
    qsizetype lines = 0;
    for (auto _ : state) {
        Catalogue catalogue(source);
        if (!catalogue.loadCreateTables() || !catalogue.loadProgramStrings() || !catalogue.loadActivationTables()) {
            state.SkipWithError("a table is missing");
            return;
        }
        lines = 0;
        for (const Catalogue::TableInfo &info : Catalogue::tables())
            lines += catalogue.table(info.table).count();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(loadAllTables)->Unit(benchmark::kMillisecond);

void loadAndIndexAllTables(benchmark::State &state)
{
    const TableSource source = embeddedCatalogue();
    for (auto _ : state) {
        Catalogue catalogue(source);
        catalogue.loadCreateTables();
        catalogue.loadProgramStrings();
        catalogue.loadActivationTables();
        int found = 0;
        for (const Catalogue::TableInfo &info : Catalogue::tables())
            found += catalogue.table(info.table).indexOf(u"8100554") >= 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(loadAndIndexAllTables)->Unit(benchmark::kMillisecond);

void indexOfPartNumber(benchmark::State &state)
{
    Catalogue catalogue(embeddedCatalogue());
    catalogue.loadCreateTables();
    const ResourceTable &parts = catalogue.table(Catalogue::Table::PARTNO_);
    const QString last = parts.line(parts.count() - 1);
    parts.indexOf(last);
    for (auto _ : state)
        benchmark::DoNotOptimize(parts.indexOf(last));
}
BENCHMARK(indexOfPartNumber);

} // namespace

BENCHMARK_MAIN();
