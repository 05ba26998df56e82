#pragma once

#include "settings/DataFolders.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class Catalogue;
class ResultList;
class RowFilter;
struct ProductRecord;

struct TreeNodeData
{
    QString caption;
    qint32 number = 0;
    bool hasChildren = false;
};

// The user's own groups of the data folder's AdditionalTreeNodes.txt: an
// outline of nodes 8001 ... below node 8000, each with its part numbers.
struct AdditionalTreeNodes
{
    static constexpr qint32 kTop = 8000;
    static constexpr int kMaxLines = 499; // 8500 and above are other nodes
    static constexpr int kMaxDepth = 6;

    struct Entry
    {
        TreeNodeData data;
        qint32 parent = kTop;
        QStringList partNumbers;
        bool error = false; // shown as "ERROR"
    };

    QColor colour{0x1E, 0x90, 0xFF};
    QString topCaption;
    std::vector<Entry> entries; // node 8000 + 1 + index

    // None when the folder has no such file or it cannot be read.
    static std::optional<AdditionalTreeNodes> read(const DataFolders &folders);
    static std::optional<AdditionalTreeNodes> read(const QString &dataFolder);
    static AdditionalTreeNodes parse(const QByteArray &bytes);
    // Files the first row of each part number under its node.
    void assignTo(ResultList &list) const;
};

// The catalogue tree: the product groups of the catalogue tables, the
// additional nodes and the special nodes of filters, user groups and
// discontinued products. Nodes are kept in the order they were added.
class CatalogueTree final
{
public:
    static constexpr qint32 kProducts = 0;
    static constexpr qint32 kCustomerKeys = 8500;
    static constexpr qint32 kFirstFilterList = 8501;
    static constexpr qint32 kFirstUserGroup = 9000;
    static constexpr qint32 kDiscontinued = 9999;

    enum class Kind { Catalogue, AdditionalTop, Additional, CustomerKeys, FilterList, UserGroup, Discontinued };

    struct Node
    {
        TreeNodeData data;
        Kind kind = Kind::Catalogue;
        int parent = -1; // index; -1 at the top level
        std::vector<int> children;
        int tableRow = -1; // TREENODES_ row of a catalogue node
        bool hidden = false;
    };

    // What the tree shows besides the catalogue's own groups.
    struct Extras
    {
        int captionColumn = 3;
        const AdditionalTreeNodes *additional = nullptr;
        std::optional<QString> customerKeys;                 // node 8500's caption
        std::array<std::optional<QString>, 9> filterLists;   // nodes 8501 ...
        QString discontinuedCaption;
        bool discontinuedShown = false;
        std::array<QString, 9> userGroups; // nodes 9000 ...; empty ones are left out
    };

    static CatalogueTree build(const Catalogue &catalogue, const Extras &extras);
    // The caption column of a description language (1 ... 25, 98, 99): at the
    // build, and after a later change of language.
    static int captionColumn(int descriptionLanguage, bool languageChanged);
    static QString nodeCaption(const Catalogue &catalogue, int tableRow, int column);

    int count() const { return int(m_nodes.size()); }
    const Node &node(int index) const { return m_nodes[size_t(index)]; }
    const std::vector<int> &topLevel() const { return m_topLevel; }
    // The first node added with this number, or -1.
    int find(qint32 number) const { return m_first.value(number, -1); }
    int depth(int index) const;
    // Every node in display order, hidden ones left out.
    std::vector<int> displayOrder() const;
    // After a change of language: catalogue nodes and node 9999 take the new captions.
    void recaption(const Catalogue &catalogue, int column, const QString &discontinuedCaption);

    // Shows the rows a click on node `index` shows and hides the rest; returns
    // how many are shown. Rows must also pass `filter` while it is active.
    int showRowsOf(int index, ResultList &list, const RowFilter &filter,
                   const std::function<bool(const ProductRecord &)> &customerKey) const;
    // The rows a click on node `index` would show, in build order.
    std::vector<int> rowsOf(int index, const ResultList &list, const RowFilter &filter,
                            const std::function<bool(const ProductRecord &)> &customerKey) const;

    // How many rows a click on each node would show, by node index.
    std::vector<int> rowCounts(const ResultList &list, const RowFilter &filter,
                               const std::function<bool(const ProductRecord &)> &customerKey) const;

private:
    int add(int parent, TreeNodeData data, Kind kind, int tableRow = -1);
    int parentFor(qint32 number) const;
    std::function<bool(int)> rowTest(int index, const ResultList &list, const RowFilter &filter,
                                     const std::function<bool(const ProductRecord &)> &customerKey) const;

    std::vector<Node> m_nodes;
    std::vector<int> m_topLevel;
    QHash<qint32, int> m_first;
};
