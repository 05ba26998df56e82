/*
 * Exposes a CatalogueTree to Qt views, skipping hidden nodes. setTree builds each node's list of
 * shown children and the row every shown node has under its parent. index, parent, rowCount and
 * indexOfNode answer from those tables. Each QModelIndex carries the node's position in the tree
 * as its internal id, so nodeIndex gets it back without a search. data maps a node's kind and
 * number to fonts, colours and a text indent for ProductTreeDelegate. The tree pointer is
 * borrowed, not owned.
 */
#include "ProductTreeModel.h"

#include <QFont>

namespace {

const QColor kDiscontinuedFill(0xFF, 0xEB, 0xF3);
const QColor kDiscontinuedStrip(0xD0, 0x00, 0x19);
// Text indent in pixels for a node with a strip: kStripWidth is 9, so the caption starts two
// pixels after the strip.
constexpr int kTextAfterStrip = 11;
// Indent of the products node, which has no strip but still places its text by hand.
constexpr int kProductsText = 3;

} // namespace

ProductTreeModel::ProductTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void ProductTreeModel::setTree(const CatalogueTree *tree, const Colours &colours)
{
    // The reset brackets the whole rebuild, so views drop every index they hold; indexes taken
    // from the old tree mean nothing afterwards.
    beginResetModel();
    m_tree = tree;
    m_colours = colours;
    m_children.clear();
    m_topLevel.clear();
    m_row.clear();
    if (m_tree) {
        const int count = m_tree->count();
        m_children.resize(size_t(count));
        // -1 marks a node with no row; keep overwrites it only for the nodes it shows.
        m_row.assign(size_t(count), -1);
        // Rows count only shown siblings: with children 4, 5 (hidden) and 6, node 4 gets row 0 and
        // node 6 gets row 1.
        const auto keep = [this](const std::vector<int> &all, std::vector<int> &shown) {
            for (const int node : all) {
                if (m_tree->node(node).hidden)
                    continue;
                m_row[size_t(node)] = int(shown.size());
                shown.push_back(node);
            }
        };
        keep(m_tree->topLevel(), m_topLevel);
        // Children of hidden nodes are listed too, but no index reaches them, because their parent
        // has no row and so no index.
        for (int node = 0; node < count; ++node)
            keep(m_tree->node(node).children, m_children[size_t(node)]);
    }
    endResetModel();
}

void ProductTreeModel::captionsChanged()
{
    // An absent or empty tree has no index in any view to refresh.
    if (!m_tree || m_tree->count() == 0)
        return;
    // Every node may have changed: tell the view once for all of them.
    emit layoutAboutToBeChanged();
    // No rows move, so no persistent indexes need remapping between the two signals.
    emit layoutChanged();
}

const std::vector<int> &ProductTreeModel::shownChildren(int node) const
{
    // A negative node stands for the invisible root, whose children are the shown top-level nodes.
    return node < 0 ? m_topLevel : m_children[size_t(node)];
}

int ProductTreeModel::nodeIndex(const QModelIndex &index) const
{
    // The internal id is the node's position in the tree, as set by createIndex in index and
    // indexOfNode; the invalid root index maps to -1.
    return index.isValid() ? int(index.internalId()) : -1;
}

QModelIndex ProductTreeModel::indexOfNode(int node) const
{
    // Out-of-range numbers and hidden nodes both give an invalid index.
    if (!m_tree || node < 0 || node >= m_tree->count() || m_row[size_t(node)] < 0)
        return {};
    return createIndex(m_row[size_t(node)], 0, quintptr(node));
}

QModelIndex ProductTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!m_tree || column != 0 || row < 0)
        return {};
    const std::vector<int> &children = shownChildren(nodeIndex(parent));
    if (row >= int(children.size()))
        return {};
    return createIndex(row, 0, quintptr(children[size_t(row)]));
}

QModelIndex ProductTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // A top-level node's parent is negative, which indexOfNode turns into the invalid root index.
    return indexOfNode(m_tree->node(nodeIndex(child)).parent);
}

int ProductTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt expects of a tree model.
    if (!m_tree || parent.column() > 0)
        return 0;
    return int(shownChildren(nodeIndex(parent)).size());
}

int ProductTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool ProductTreeModel::hasChildren(const QModelIndex &parent) const
{
    // Counts shown children only, so a node whose children are all hidden gets no expand arrow.
    return rowCount(parent) > 0;
}

QVariant ProductTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int nodeIndex = this->nodeIndex(index);
    const CatalogueTree::Node &node = m_tree->node(nodeIndex);
    const qint32 number = node.data.number;
    using Kind = CatalogueTree::Kind;
    // Offsets of the node's number into the nine-entry colour arrays: the user group numbered
    // kFirstUserGroup + 2 reads entry 2. They are called only in the UserGroup and FilterList
    // branches.
    const auto group = [number] { return size_t(number - CatalogueTree::kFirstUserGroup); };
    const auto filter = [number] { return size_t(number - CatalogueTree::kFirstFilterList); };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return node.data.caption;
    case NumberRole:
        return number;
    case Qt::FontRole: {
        QFont font;
        // Top-level nodes are bold, leaves italic and inner nodes plain.
        if (node.parent < 0)
            font.setBold(true);
        else if (!node.data.hasChildren)
            font.setItalic(true);
        return font;
    }
    case Qt::ForegroundRole:
        if (node.kind == Kind::UserGroup)
            return QColor(Qt::black);
        if (node.kind == Kind::Additional)
            return m_colours.additional;
        if (node.kind == Kind::FilterList)
            return m_colours.filterFont[filter()];
        return {};
    case FillRole:
        switch (node.kind) {
        case Kind::UserGroup:
            // A user group's fill comes from groupFont and its strip from groupBack.
            return m_colours.groupFont[group()];
        case Kind::Discontinued:
            return kDiscontinuedFill;
        case Kind::CustomerKeys:
            return m_colours.customerKeyBack;
        case Kind::FilterList:
            return m_colours.filterBack[filter()];
        default:
            return {};
        }
    case StripRole:
        switch (node.kind) {
        case Kind::UserGroup:
            return m_colours.groupBack[group()];
        case Kind::Discontinued:
            return kDiscontinuedStrip;
        case Kind::CustomerKeys:
            return m_colours.customerKeyMarker;
        case Kind::AdditionalTop:
            return m_colours.additional;
        case Kind::FilterList:
            return m_colours.filterFont[filter()];
        default:
            return {};
        }
    case IndentRole:
        // The products node has no strip yet gets a fixed indent. Any other node indents past its
        // strip when it has one, e.g. a discontinued node gets 11, and -1 otherwise.
        if (number == CatalogueTree::kProducts && node.kind == Kind::Catalogue)
            return kProductsText;
        // Asking for StripRole here keeps the indent in step with the strip cases above.
        return data(index, StripRole).isValid() ? kTextAfterStrip : -1;
    default:
        return {};
    }
}
