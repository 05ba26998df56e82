// Loading every embedded catalogue table as the program does at start-up:
// the creation tables, the interface texts, and the activation tables with the
// variable-length list; then the first hashed lookup of the tables looked up by text.
#include "catalogue/Catalogue.h"

#include <benchmark/benchmark.h>

#include <type_traits>

namespace {

void loadEveryStage(Catalogue &catalogue)
{
    catalogue.loadCreateTables();
    catalogue.loadProgramStrings();
    catalogue.loadActivationTables();
}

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

// The tables the program looks up by text: part-number lists, description
// numbers, core ranges and the small lists.
constexpr Catalogue::Table kLookupTables[] = {
    Catalogue::Table::PARTNO_, Catalogue::Table::PARTNO_EU, Catalogue::Table::PARTNO_US,
    Catalogue::Table::BNN_ID, Catalogue::Table::LFP_EMEA, Catalogue::Table::LFP_NAM,
    Catalogue::Table::LFP_GCN, Catalogue::Table::LFP_DACH, Catalogue::Table::LFP_NAS,
    Catalogue::Table::LFP_SEA, Catalogue::Table::LFP_IN, Catalogue::Table::LFP_SAM,
    Catalogue::Table::ZweiZeiligerIDCode, Catalogue::Table::LBStartIDCode, Catalogue::Table::RelDataSheet,
    Catalogue::Table::KMAT_KOREA, Catalogue::Table::PartNo_Appvale, Catalogue::Table::PARTNO_NPC,
    Catalogue::Table::OUTDATED_CAD, Catalogue::Table::PartNoDrillTemplate, Catalogue::Table::PartNoIDCodeTool,
};

template<typename Tables>
void loadAndIndex(benchmark::State &state, const Tables &tables)
{
    const TableSource source = embeddedCatalogue();
    for (auto _ : state) {
        Catalogue catalogue(source);
        loadEveryStage(catalogue);
        int found = 0;
        for (const auto &table : tables) {
            if constexpr (std::is_same_v<std::decay_t<decltype(table)>, Catalogue::TableInfo>)
                found += catalogue.table(table.table).indexOf(u"8100554") >= 0;
            else
                found += catalogue.table(table).indexOf(u"8100554") >= 0;
        }
        benchmark::DoNotOptimize(found);
    }
}

void loadAndIndexLookupTables(benchmark::State &state)
{
    loadAndIndex(state, kLookupTables);
}
BENCHMARK(loadAndIndexLookupTables)->Unit(benchmark::kMillisecond);

// Every table indexed, the ones read only by row included: an upper bound.
void loadAndIndexEveryTable(benchmark::State &state)
{
    loadAndIndex(state, Catalogue::tables());
}
BENCHMARK(loadAndIndexEveryTable)->Unit(benchmark::kMillisecond);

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
