// The catalogue tree and the filters on the full catalogue: a click on a
// group with 20 000 products below it, and one keystroke in the type filter.
#include "LoadedCatalogue.h"
#include "search/CatalogueTree.h"
#include "search/ProductFilters.h"

#include <benchmark/benchmark.h>

namespace {

struct LoadedTree
{
    // Owns its own loaded catalogue, whose list gets the extra nodes assigned below.
    LoadedCatalogue loaded;
    AdditionalTreeNodes additional;
    CatalogueTree tree;
    int bigGroup = -1;

    LoadedTree()
    {
        // The generated groups hold up to 12 000 products: a user's group of
        // 20 000 spread over 20 subgroups stands for the largest one.
        QByteArray file = "[TreeNodes]\nLarge group\n1=All of them\n";
        // Declares the 20 subgroups 1.1 to 1.20 under node 1, each titled "Part k".
        for (int k = 1; k <= 20; ++k)
            file += "1." + QByteArray::number(k) + "=Part " + QByteArray::number(k) + '\n';
        const ResultList &list = loaded.list;
        // Subgroup k holds the part numbers of rows (k - 1) * 1000 to k * 1000 - 1, clipped to the
        // list's length; subgroup 3 holds rows 2000 to 2999.
        for (int k = 1; k <= 20; ++k) {
            file += "[1." + QByteArray::number(k) + "]\n";
            for (int id = (k - 1) * 1000; id < k * 1000 && id < list.count(); ++id)
                file += list.record(id).partNo.toUtf8() + '\n';
        }
        additional = AdditionalTreeNodes::parse(file);
        // The nodes are assigned to the list before the tree is built from the catalogue.
        additional.assignTo(loaded.list);
        CatalogueTree::Extras extras;
        extras.additional = &additional;
        tree = CatalogueTree::build(loaded.catalogue, extras);
        // The node found here is the one both group-click benchmarks show.
        bigGroup = tree.find(AdditionalTreeNodes::kTop + 1);
    }
};

LoadedTree &loadedTree()
{
    // Built once on first use, so loading, parsing and building the tree stay out of every timed
    // loop.
    static LoadedTree tree;
    return tree;
}

// An empty std::function, passed as the key test to every showRowsOf call.
const std::function<bool(const ProductRecord &)> kNoKeys;

void clickGroupOf20000(benchmark::State &state)
{
    LoadedTree &t = loadedTree();
    // A default filter state, the baseline against which the core-range click is compared.
    const RowFilter none(FilterState{});
    int shown = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(shown = t.tree.showRowsOf(t.bigGroup, t.loaded.list, none, kNoKeys));
    // The count shown in the last iteration.
    state.counters["shown"] = shown;
}
BENCHMARK(clickGroupOf20000)->Unit(benchmark::kMillisecond);

void clickGroupOf20000WithCoreRange(benchmark::State &state)
{
    LoadedTree &t = loadedTree();
    FilterState coreRange;
    // Only the core-range flag differs from the unfiltered click.
    coreRange.coreRange = true;
    const RowFilter filter(coreRange);
    int shown = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(shown = t.tree.showRowsOf(t.bigGroup, t.loaded.list, filter, kNoKeys));
    state.counters["shown"] = shown;
}
BENCHMARK(clickGroupOf20000WithCoreRange)->Unit(benchmark::kMillisecond);

// A keystroke in the type filter applies node "products" with the new text to every row.
void typeFilterKeystroke(benchmark::State &state)
{
    LoadedTree &t = loadedTree();
    const int products = t.tree.find(CatalogueTree::kProducts);
    // Seven successive texts, as typed one key at a time; after "KLBC-32" the cycle starts again
    // at "K".
    const QString texts[] = {QStringLiteral("K"), QStringLiteral("KL"), QStringLiteral("KLB"), QStringLiteral("KLBC"),
                             QStringLiteral("KLBC-"), QStringLiteral("KLBC-3"), QStringLiteral("KLBC-32")};
    size_t next = 0;
    int shown = 0;
    for (auto _ : state) {
        // A new state and filter each iteration, so building the filter is timed with the pass
        // over the rows.
        FilterState typed;
        typed.typeText = texts[next++ % std::size(texts)];
        const RowFilter filter(typed);
        benchmark::DoNotOptimize(shown = t.tree.showRowsOf(products, t.loaded.list, filter, kNoKeys));
    }
    // Reports the total number of rows, each of which the filter is applied to, not the number
    // shown.
    state.counters["rows"] = t.loaded.list.count();
}
BENCHMARK(typeFilterKeystroke)->Unit(benchmark::kMillisecond);

void descriptionFilterKeystroke(benchmark::State &state)
{
    LoadedTree &t = loadedTree();
    const int products = t.tree.find(CatalogueTree::kProducts);
    int shown = 0;
    for (auto _ : state) {
        FilterState typed;
        // The same text every iteration, so each one measures the same keystroke.
        typed.descriptionText = QStringLiteral("cyl*der");
        const RowFilter filter(typed);
        benchmark::DoNotOptimize(shown = t.tree.showRowsOf(products, t.loaded.list, filter, kNoKeys));
    }
    state.counters["shown"] = shown;
}
BENCHMARK(descriptionFilterKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
