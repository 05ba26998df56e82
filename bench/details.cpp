// What a change of the focused row costs besides painting: filling the
// detail view with every address, and the copies made from it.
#include "LoadedCatalogue.h"
#include "desktop/InterfaceTexts.h"
#include "product/CopyFormats.h"
#include "product/ProductDetails.h"
#include "search/ResultList.h"
#include "settings/Deployment.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

// Extends the loaded catalogue with interface texts, the link bases of one header and 512 random
// row numbers; it is built once through fixture() and shared by all three benchmarks below.
struct Fixture : LoadedCatalogue
{
    InterfaceTexts interfaceTexts{catalogue};
    LinkBases bases;
    std::vector<int> rows;

    Fixture()
    {
        // Index 10 picks both this header and, in every text lambda below, the lines read, so the
        // bases and the texts come from the same place; Deployment() is a default-constructed
        // deployment.
        bases = LinkBases::forRow(10, interfaceTexts.header(10), true, Deployment());
        bases.newShopLive = true;
        // Fixed run values, so each run builds the same addresses.
        bases.setRunValues(QStringLiteral("0123456789abcdef"), 2, Deployment());
        // The fixed seed 7 gives the same row sequence on every run; bounded(count) yields row
        // numbers from 0 to count - 1.
        QRandomGenerator random(7);
        for (int i = 0; i < 512; ++i)
            rows.push_back(int(random.bounded(list.count())));
    }

    // Builds a fresh context per record; it holds pointers to this fixture's catalogue and bases
    // and a lambda capturing this, so the fixture must outlive it.
    DetailContext context(const ProductRecord &record)
    {
        DetailContext c;
        c.catalogue = &catalogue;
        c.bases = &bases;
        c.text = [this](int line) { return interfaceTexts.text(10, line); };
        c.editId1 = record.typeCode;
        c.totalRows = list.count();
        return c;
    }
};

Fixture &fixture()
{
    // A function-local static is built on the first call, so loading the catalogue is not part of
    // any timed loop.
    static Fixture instance;
    return instance;
}

void BM_ShowProductDetails(benchmark::State &state)
{
    Fixture &f = fixture();
    size_t i = 0;
    for (auto _ : state) {
        // Cycles through the 512 rows: iteration 512 wraps back to rows[0].
        const ProductRecord &record = f.list.record(f.rows[i++ % f.rows.size()]);
        benchmark::DoNotOptimize(buildProductDetails(&record, f.context(record)));
    }
}
BENCHMARK(BM_ShowProductDetails)->Unit(benchmark::kMicrosecond);

void BM_FullProductInformation(benchmark::State &state)
{
    Fixture &f = fixture();
    CopyFormats::ExportChoices choices;
    // Every export item is switched on, so the copy holds every section.
    choices.items.fill(true);
    size_t i = 0;
    for (auto _ : state) {
        const ProductRecord &record = f.list.record(f.rows[i++ % f.rows.size()]);
        // The view is built inside the loop, so the time covers the detail build as well as the
        // copy.
        const ProductDetails view = buildProductDetails(&record, f.context(record));
        CopySource source;
        // Points at the local view, which lives only for this iteration.
        source.view = &view;
        source.editId1 = record.typeCode;
        source.text = [&f](int line) { return f.interfaceTexts.text(10, line); };
        source.bases = &f.bases;
        benchmark::DoNotOptimize(CopyFormats::fullProductInformation(source, choices));
    }
}
BENCHMARK(BM_FullProductInformation)->Unit(benchmark::kMicrosecond);

// The table copy of a hundred selected rows, each with its own addresses.
void BM_ProductTable100(benchmark::State &state)
{
    Fixture &f = fixture();
    CopyFormats::ExportChoices choices;
    choices.items.fill(true);
    // The chained assignment sets all three flags to true.
    choices.lineNumbers = choices.star = choices.colourCodes = true;
    CopyFormats::TableContext context;
    context.text = [&f](int line) { return f.interfaceTexts.text(10, line); };
    context.siteBase = f.bases.siteBase;
    for (auto _ : state) {
        QList<CopyFormats::TableRow> rows;
        // Always the first 100 of the 512 random rows, the same set each iteration; a row may
        // appear twice.
        for (size_t n = 0; n < 100; ++n) {
            const ProductRecord &record = f.list.record(f.rows[n]);
            CopyFormats::TableRow row;
            row.record = record;
            // Only the links of each detail view go into the row; the rest of the view is dropped.
            row.links = buildProductDetails(&record, f.context(record)).links;
            rows.append(row);
        }
        benchmark::DoNotOptimize(CopyFormats::productTable(rows, choices, context));
    }
}
BENCHMARK(BM_ProductTable100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
