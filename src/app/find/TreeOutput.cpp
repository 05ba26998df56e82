/*
 * Prints the catalogue tree, or the products of one node, as the window would show them under the
 * options' filters. filteredTree builds the tree from the caption column, the additional nodes,
 * the discontinued caption and the user-data extras. It pairs the tree with the customer-key rule
 * and a RowFilter. Both printers then ask the tree for counts or rows against the context's result
 * list.
 */
#include "TreeOutput.h"

#include "FindContext.h"
#include "PlainOutput.h"

#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The tree as the window builds it, with the filters of the options.
struct FilteredTree
{
    CatalogueTree tree;
    std::function<bool(const ProductRecord &)> customerKey;
    RowFilter filter;
};

FilteredTree filteredTree(const FindContext &context)
{
    const FindOptions &options = context.options();
    CatalogueTree::Extras extras;
    extras.captionColumn = CatalogueTree::captionColumn(context.listOptions().descriptionLanguage, false);
    extras.additional = context.additionalNodes();
    constexpr int kDiscontinuedCaption = 120;
    // The caption is taken from the interface texts of the chosen language row.
    extras.discontinuedCaption = context.interfaceTexts().text(options.languageRow, kDiscontinuedCaption);
    extras.discontinuedShown = context.listOptions().discontinued;
    // User data adds its extras to the same struct after the fixed fields are set.
    UserData::addTreeExtras(context.userData(), context.filterLists(), extras);
    std::function<bool(const ProductRecord &)> customerKey = UserData::customerKeyRule(context.userData());
    RowFilter filter(options.filters, customerKey);
    return {CatalogueTree::build(context.catalogue(), extras), std::move(customerKey), std::move(filter)};
}

} // namespace

int printTree(const FindContext &context, QTextStream &out)
{
    const FilteredTree filtered = filteredTree(context);
    const CatalogueTree &tree = filtered.tree;
    const std::vector<int> counts = tree.rowCounts(context.list(), filtered.filter, filtered.customerKey);
    for (const int index : tree.displayOrder()) {
        // Each level of depth adds one tab before the caption, so a node at depth 2 starts with
        // two tabs. counts is indexed by the same node index that displayOrder yields.
        out << QString(tree.depth(index), u'\t') << tabField(tree.node(index).data.caption) << '\t'
            << tree.node(index).data.number << '\t' << counts[size_t(index)] << '\n';
    }
    return 0;
}

int printNodeProducts(const FindContext &context, qint32 node, QTextStream &out)
{
    const FilteredTree filtered = filteredTree(context);
    const CatalogueTree &tree = filtered.tree;
    const int index = tree.find(node);
    // A node that exists but is hidden is reported like an unknown number, with status 1.
    if (index < 0 || tree.node(index).hidden) {
        std::fprintf(stderr, "zelquist-find: the tree has no node %d\n", node);
        return 1;
    }
    const ResultList &list = context.list();
    const std::vector<int> rows = tree.rowsOf(index, list, filtered.filter, filtered.customerKey);
    // Rows are marked in a vector sized by the result list, so the output follows list order
    // rather than the order rowsOf returns, and an id listed twice prints once.
    std::vector<bool> shown(size_t(list.count()), false);
    for (const int id : rows)
        shown[size_t(id)] = true;
    for (const int id : list.order()) {
        if (!shown[size_t(id)])
            continue;
        const ProductRecord &record = list.record(id);
        out << record.partNo << '\t' << record.partNo << '\t' << tabField(record.typeCode) << '\t'
            << tabField(record.description) << '\t' << record.kind << '\n';
    }
    return 0;
}
