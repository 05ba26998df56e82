/*
 * Builds the product-group tree shown beside the result list and decides which result rows belong
 * to each group. AdditionalTreeNodes reads an optional text file of outlined extra groups and
 * numbers them after kTop. Its assignTo writes those numbers into free node slots of matching
 * rows, and rows match those groups only after that. CatalogueTree::build stores the catalogue's
 * node table first, then the extra groups and fixed top-level lists, in a flat vector where each
 * node keeps its parent and child indexes. Rows are tied to groups by the 16-bit node numbers in
 * each record; special numbers stand for all products, customer keys and the filter lists.
 */
#include "CatalogueTree.h"

#include "ProductFilters.h"
#include "ResultList.h"
#include "catalogue/Catalogue.h"
#include "userdata/UserData.h"
#include "userdata/UserDataText.h"
#include "settings/Folders.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int kNodeNameColumns = 28;

// "2.1.3" as its parts; none when a part is not a number or there are too many.
std::optional<QStringList> outlineParts(QStringView outline)
{
    const QStringList parts = outline.trimmed().toString().split(u'.');
    if (parts.size() > AdditionalTreeNodes::kMaxDepth)
        return std::nullopt;
    for (const QString &part : parts) {
        bool ok = false;
        part.toUInt(&ok);
        // An empty part, as in "2..1" or a blank outline, fails toUInt too.
        if (!ok)
            return std::nullopt;
    }
    return parts;
}

} // namespace

std::optional<AdditionalTreeNodes> AdditionalTreeNodes::read(const QString &dataFolder)
{
    return read(DataFolders({Folders::withTrailingSlash(dataFolder)}));
}

std::optional<AdditionalTreeNodes> AdditionalTreeNodes::read(const DataFolders &folders)
{
    // Looked for afresh, not in the start's listing: a file made while the program runs counts.
    const QString path = folders.currentPathOf(QStringLiteral("AdditionalTreeNodes.txt"));
    // None means no readable file. Once the file is read, parse always yields a value, even for
    // empty content.
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parse(bytes);
}

AdditionalTreeNodes AdditionalTreeNodes::parse(const QByteArray &bytes)
{
    const UserDataText text = UserDataText::fromBytes(bytes);
    AdditionalTreeNodes nodes;
    nodes.colour = UserData::colourSetting(text, u"Color", nodes.colour);
    const QStringList lines = text.lines(u"TreeNodes");
    // With no TreeNodes section, only the colour is taken; the result has no entries and keeps its
    // default top caption.
    if (lines.isEmpty())
        return nodes;
    // The section's first line captions the top node; at most kMaxLines outline lines follow it.
    nodes.topCaption = lines.first();

    struct Parsed
    {
        std::optional<QStringList> parts;
        QString caption;
        QString outline;
    };
    std::vector<Parsed> parsed;
    for (qsizetype i = 1; i < lines.size() && int(parsed.size()) < kMaxLines; ++i) {
        const QString &line = lines[i];
        const qsizetype equals = line.indexOf(u'=');
        Parsed entry;
        // A line without '=', or one that starts with it, keeps no parts and becomes an ERROR
        // entry below.
        if (equals > 0) {
            entry.outline = line.left(equals).trimmed();
            entry.parts = outlineParts(entry.outline);
            entry.caption = line.mid(equals + 1);
        }
        parsed.push_back(std::move(entry));
    }

    // The parent of a k-part outline is the line just before the one where
    // its first k - 1 parts last changed, among the lines of k parts.
    std::array<QStringList, kMaxDepth + 1> lastPrefix;
    std::array<qint32, kMaxDepth + 1> parentAt{};
    for (size_t i = 0; i < parsed.size(); ++i) {
        const Parsed &line = parsed[i];
        // Numbers follow line positions, error lines included: the third outline line is kTop + 3,
        // so a malformed line never shifts the numbers after it.
        const qint32 number = kTop + 1 + qint32(i);
        Entry entry;
        entry.data.number = number;
        if (!line.parts) {
            entry.data.caption = QStringLiteral("ERROR");
            entry.error = true;
            nodes.entries.push_back(std::move(entry));
            continue;
        }
        const QStringList &parts = *line.parts;
        const qsizetype k = parts.size();
        // One-part outlines skip this and keep Entry's default parent. k never exceeds kMaxDepth,
        // because outlineParts rejects longer outlines.
        if (k > 1) {
            const QStringList prefix = parts.mid(0, k - 1);
            if (prefix != lastPrefix[size_t(k)]) {
                lastPrefix[size_t(k)] = prefix;
                // The parent recorded is the line just before the run, whatever its outline. For
                // "1=A", "1.1=B", "1.2=C", "2=D", "2.1=E", B and C get A's number and E gets D's.
                parentAt[size_t(k)] = number - 1;
            }
            entry.parent = parentAt[size_t(k)];
        }
        // A node has children exactly when the next line is a valid, deeper outline; an error line
        // after it leaves it without.
        const bool nextDeeper = i + 1 < parsed.size() && parsed[i + 1].parts && parsed[i + 1].parts->size() > k;
        entry.data.hasChildren = nextDeeper;
        entry.data.caption = line.caption;
        // A node's part numbers are the lines of the section named by its outline, such as "2.1".
        for (const QString &partNo : text.lines(line.outline))
            entry.partNumbers << partNo.trimmed();
        nodes.entries.push_back(std::move(entry));
    }
    return nodes;
}

void AdditionalTreeNodes::assignTo(ResultList &list) const
{
    QHash<QString, int> firstRow;
    // Walking from the last row down lets earlier rows overwrite later ones, so each part number
    // maps to its first row; later duplicates get no node.
    for (int id = list.count() - 1; id >= 0; --id)
        firstRow.insert(list.record(id).partNo, id);
    for (const Entry &entry : entries) {
        for (const QString &partNo : entry.partNumbers) {
            const int id = firstRow.value(partNo, -1);
            if (id < 0)
                continue;
            std::array<qint16, 10> &nodes = list.recordToChange(id).catalogueNodes;
            // Slots 5 to 8 take additional nodes, the first free one each time, and slots 0 to 4
            // are left alone. When 5 to 8 are all taken, slot 9 is written, replacing its previous
            // value.
            size_t slot = 5;
            while (slot < 9 && nodes[slot] != 0)
                ++slot;
            nodes[slot] = qint16(entry.data.number);
        }
    }
}

int CatalogueTree::captionColumn(int descriptionLanguage, bool languageChanged)
{
    // Language numbers other than these map to column number - 1, so language 4 reads column 3.
    if (descriptionLanguage == 99)
        return languageChanged ? 26 : 3;
    if (descriptionLanguage == 98)
        return languageChanged ? 25 : 5;
    return descriptionLanguage - 1;
}

QString CatalogueTree::nodeCaption(const Catalogue &catalogue, int tableRow, int column)
{
    return catalogue.table(Catalogue::Table::NodeNames).lineOrEmpty(tableRow * kNodeNameColumns + column);
}

int CatalogueTree::add(int parent, TreeNodeData data, Kind kind, int tableRow)
{
    // The new index is the count before the push; nodes are only appended, so indexes stay valid.
    const int index = count();
    const qint32 number = data.number;
    m_nodes.push_back({std::move(data), kind, parent, {}, tableRow, false});
    (parent < 0 ? m_topLevel : m_nodes[size_t(parent)].children).push_back(index);
    // m_first keeps the earliest index for each number; later nodes with the same number do not
    // replace it.
    if (!m_first.contains(number))
        m_first.insert(number, index);
    return index;
}

int CatalogueTree::parentFor(qint32 number) const
{
    // A parent that is not there makes the node top-level.
    return number == 0 ? -1 : find(number);
}

CatalogueTree CatalogueTree::build(const Catalogue &catalogue, const Extras &extras)
{
    CatalogueTree tree;
    const ResourceTable &nodes = catalogue.table(Catalogue::Table::TREENODES_);
    tree.m_nodes.reserve(size_t(nodes.count()) + 32);
    for (int row = 0; row < nodes.count(); ++row) {
        const QStringView line = nodes.lineView(row);
        const qsizetype first = line.indexOf(u';');
        const qsizetype second = first < 0 ? -1 : line.indexOf(u';', first + 1);
        TreeNodeData data;
        data.number = line.left(first).trimmed().toInt();
        // A line without a semicolon gets parent 0, which parentFor makes top-level. The third
        // field marks children only when, trimmed, it is exactly X.
        const qint32 parent = first < 0 ? 0 : line.mid(first + 1, second < 0 ? -1 : second - first - 1).trimmed().toInt();
        data.hasChildren = second >= 0 && line.mid(second + 1).trimmed() == u"X";
        data.caption = nodeCaption(catalogue, row, extras.captionColumn);
        // Parents are looked up among nodes already added, so a parent that comes later in the
        // table is not found and the node goes to the top level.
        tree.add(tree.parentFor(parent), std::move(data), Kind::Catalogue, row);
    }
    if (const AdditionalTreeNodes *additional = extras.additional) {
        tree.add(-1, {additional->topCaption, AdditionalTreeNodes::kTop, true}, Kind::AdditionalTop);
        // Each entry's parent is an earlier line's number, and that line's node is added before
        // it.
        for (const AdditionalTreeNodes::Entry &entry : additional->entries)
            tree.add(tree.parentFor(entry.parent), entry.data, Kind::Additional);
    }
    if (extras.customerKeys)
        tree.add(-1, {*extras.customerKeys, kCustomerKeys, false}, Kind::CustomerKeys);
    for (size_t k = 0; k < 9; ++k) {
        if (extras.filterLists[k])
            tree.add(-1, {*extras.filterLists[k], kFirstFilterList + qint32(k), false}, Kind::FilterList);
    }
    // The discontinued node is always added and only hidden, so it keeps an index while not shown.
    const int discontinued = tree.add(-1, {extras.discontinuedCaption, kDiscontinued, false}, Kind::Discontinued);
    tree.m_nodes[size_t(discontinued)].hidden = !extras.discontinuedShown;
    for (size_t k = 0; k < 9; ++k) {
        if (!extras.userGroups[k].isEmpty())
            tree.add(-1, {extras.userGroups[k], kFirstUserGroup + qint32(k), false}, Kind::UserGroup);
    }
    return tree;
}

int CatalogueTree::depth(int index) const
{
    int depth = 0;
    for (int parent = node(index).parent; parent >= 0; parent = node(parent).parent)
        ++depth;
    return depth;
}

std::vector<int> CatalogueTree::displayOrder() const
{
    std::vector<int> order;
    order.reserve(m_nodes.size());
    // Top-level nodes are pushed in reverse so the first pops first, which gives a depth-first,
    // pre-order listing: top-level A and B, with A's child A1, come out as A, A1, B.
    std::vector<int> stack(m_topLevel.rbegin(), m_topLevel.rend());
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        // Children are pushed only when their parent is taken, so skipping a hidden node drops its
        // whole subtree.
        if (node(index).hidden)
            continue;
        order.push_back(index);
        const std::vector<int> &children = node(index).children;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return order;
}

void CatalogueTree::recaption(const Catalogue &catalogue, int column, const QString &discontinuedCaption)
{
    // Only catalogue captions and the discontinued caption change; all other nodes keep the
    // captions they were built with.
    for (Node &node : m_nodes) {
        if (node.kind == Kind::Catalogue)
            node.data.caption = nodeCaption(catalogue, node.tableRow, column);
        else if (node.kind == Kind::Discontinued)
            node.data.caption = discontinuedCaption;
    }
}

std::function<bool(int)> CatalogueTree::rowTest(int index, const ResultList &list, const RowFilter &filter,
                                                const std::function<bool(const ProductRecord &)> &customerKey) const
{
    const qint32 number = node(index).data.number;
    // The returned tests hold references to list, filter and customerKey, so those must outlive
    // them.
    const auto passes = [&filter, &list](int id) { return !filter.active() || filter.passes(list.record(id)); };
    if (number == kProducts)
        return passes;
    // The lists of their own show every member; only the text filters narrow them.
    const auto passesTexts = [&list, texts = filter.textsOnly()](int id) {
        return !texts.active() || texts.passes(list.record(id));
    };
    if (number == kCustomerKeys)
        return [&list, &customerKey, passesTexts](int id) {
            return customerKey && customerKey(list.record(id)) && passesTexts(id);
        };
    if (number >= kFirstFilterList && number < kFirstFilterList + 9) {
        const size_t k = size_t(number - kFirstFilterList);
        return [&list, k, passesTexts](int id) { return list.record(id).inFilter[k] && passesTexts(id); };
    }
    // Rows name their nodes as 16-bit numbers: mark the node's own and every one below it.
    std::vector<bool> marked(1 << 16, false);
    std::vector<int> pending{index};
    while (!pending.empty()) {
        const Node &below = node(pending.back());
        pending.pop_back();
        // Numbers are cut to 16 bits and read unsigned, the same bit pattern rows hold; -2, for
        // instance, marks entry 65534.
        marked[quint16(qint16(below.data.number))] = true;
        pending.insert(pending.end(), below.children.begin(), below.children.end());
    }
    marked[0] = false; // an empty slot of a row, never a group
    return [&list, marked = std::move(marked), passes](int id) {
        for (const qint16 node : list.record(id).catalogueNodes) {
            // A row matches as soon as one of its ten node slots lies in the subtree; the full
            // filter is applied only then.
            if (marked[quint16(node)])
                return passes(id);
        }
        return false;
    };
}

std::vector<int> CatalogueTree::rowsOf(int index, const ResultList &list, const RowFilter &filter,
                                       const std::function<bool(const ProductRecord &)> &customerKey) const
{
    const std::function<bool(int)> shown = rowTest(index, list, filter, customerKey);
    std::vector<int> rows;
    for (int id = 0; id < list.count(); ++id) {
        if (shown(id))
            rows.push_back(id);
    }
    return rows;
}

int CatalogueTree::showRowsOf(int index, ResultList &list, const RowFilter &filter,
                              const std::function<bool(const ProductRecord &)> &customerKey) const
{
    return list.showOnly(rowTest(index, list, filter, customerKey));
}

std::vector<int> CatalogueTree::rowCounts(const ResultList &list, const RowFilter &filter,
                                          const std::function<bool(const ProductRecord &)> &customerKey) const
{
    std::vector<int> counts(m_nodes.size(), 0);
    // A row counts once for each group above it, however many of its nodes lie below that group.
    std::vector<std::vector<int>> byNumber(1 << 16);
    // Several nodes may share a number, so each number lists every node index that carries it.
    for (int index = 0; index < count(); ++index)
        byNumber[quint16(qint16(node(index).data.number))].push_back(index);
    // countedFor holds the last row id counted at each node; starting at -1 keeps row 0 from
    // looking already counted.
    std::vector<int> countedFor(m_nodes.size(), -1);
    int passing = 0;
    int withKey = 0;
    std::array<int, 9> inList{};
    const RowFilter texts = filter.textsOnly();
    for (int id = 0; id < list.count(); ++id) {
        const ProductRecord &record = list.record(id);
        if (texts.active() && !texts.passes(record))
            continue;
        if (customerKey && customerKey(record))
            ++withKey;
        for (size_t k = 0; k < 9; ++k)
            inList[k] += record.inFilter[k] ? 1 : 0;
        if (filter.active() && !filter.passes(record))
            continue;
        ++passing;
        for (const qint16 number : record.catalogueNodes) {
            if (number == 0)
                continue;
            for (int index : byNumber[quint16(number)]) {
                // The walk climbs toward the root but stops at a node already counted for this
                // row, since its ancestors were counted by the earlier walk. For example, a row
                // under B and C, both children of A, adds 1 to each of A, B and C.
                for (; index >= 0 && countedFor[size_t(index)] != id; index = node(index).parent) {
                    countedFor[size_t(index)] = id;
                    ++counts[size_t(index)];
                }
            }
        }
    }
    // The special nodes get their totals here in place of counts taken from node numbers.
    for (int index = 0; index < count(); ++index) {
        const qint32 number = node(index).data.number;
        if (number == kProducts)
            counts[size_t(index)] = passing;
        else if (number == kCustomerKeys)
            counts[size_t(index)] = withKey;
        else if (number >= kFirstFilterList && number < kFirstFilterList + 9)
            counts[size_t(index)] = inList[size_t(number - kFirstFilterList)];
    }
    return counts;
}
