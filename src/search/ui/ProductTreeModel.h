#pragma once

#include "search/CatalogueTree.h"

#include <QAbstractItemModel>
#include <QColor>

#include <array>

// The catalogue tree as the view sees it: every node but the hidden ones,
// with the fonts and colours of its kind.
class ProductTreeModel final : public QAbstractItemModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductTreeModel)

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        FillRole,   // the cell's fill, when it has one
        StripRole,  // the colour strip at the left edge, when it has one
        IndentRole, // where the text starts
    };

    struct Colours
    {
        std::array<QColor, 9> groupBack;
        std::array<QColor, 9> groupFont;
        QColor customerKeyBack;
        QColor customerKeyMarker;
        QColor additional{0x1E, 0x90, 0xFF};
        std::array<QColor, 9> filterFont;
        std::array<QColor, 9> filterBack;
    };

    static constexpr int kStripWidth = 9;

    explicit ProductTreeModel(QObject *parent = nullptr);

    // The tree must outlive its use here; null empties the view.
    void setTree(const CatalogueTree *tree, const Colours &colours);
    // The captions changed in place.
    void captionsChanged();

    const CatalogueTree *tree() const { return m_tree; }
    int nodeIndex(const QModelIndex &index) const;
    QModelIndex indexOfNode(int node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const std::vector<int> &shownChildren(int node) const;

    const CatalogueTree *m_tree = nullptr;
    Colours m_colours;
    std::vector<std::vector<int>> m_children; // shown children by node index
    std::vector<int> m_topLevel;
    std::vector<int> m_row; // row of each node under its parent, -1 when hidden
};
