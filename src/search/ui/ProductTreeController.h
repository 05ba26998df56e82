#pragma once

#include "ProductTreeModel.h"
#include "search/ProductFilters.h"

#include <QObject>

class FilterBar;
class QAbstractButton;
class QTreeView;
class SearchController;
class Session;

// The catalogue tree working with the result list and the filter controls:
// a click on a node shows the node's products that pass the filters, and the
// tree opens at the group of the product focused in the list.
class ProductTreeController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductTreeController)

public:
    struct Widgets
    {
        QTreeView *tree = nullptr;
        FilterBar *filters = nullptr;
        QAbstractButton *customerKeyFilter = nullptr;
        QTreeView *list = nullptr;
    };

    ProductTreeController(Session &session, SearchController &search, const Widgets &widgets, QObject *parent = nullptr);

    ProductTreeModel *model() const { return m_model; }
    // Builds the tree anew in the user data's colours, with the filters the lists
    // and information files bring, and applies the node numbered `node`, or
    // "products" when the new tree lacks it. Buttons and text filters stay as they are.
    void buildTree(qint32 node);
    // The first build: the tree opens at the focused product's group and applies it.
    void buildTreeAtFocusedProduct();
    // The number of the node the user chose, or -1 before there is a tree.
    qint32 chosenNode() const;
    // The texts under the filters changed: the node and the filters are applied to them again.
    void reapply();
    // The captions in the language of this moment.
    void recaption();
    // The filter bar's texts in the language of this moment.
    void applyLanguage();

    // Applies the focused node to the result list; nothing happens without one.
    void productTreeClick(bool setEdit);
    // A filter text changed: the node again, with the busy cursor.
    void filterChange();
    // Opens the tree at the focused row's first group.
    void syncTreeToProduct();
    // Whether the tree or a filter chose the rows shown.
    bool treeSelection() const { return m_treeSelection; }
    FilterState filterState() const;
    // Focuses a node by number, as a click would before it applies it; false when there is none.
    bool focusNode(qint32 number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The tree, its colours and the filter bar, built anew; no node applied yet.
    void build();

    Session &m_session;
    SearchController &m_search;
    Widgets m_widgets;
    ProductTreeModel *m_model = nullptr;
    bool m_treeSelection = false;
    bool m_applying = false; // a node is being applied: the list's focus moves because of the tree
};
