#pragma once

#include <QObject>

class QTreeView;

// Keeps the one column of a tree as wide as the view or as its widest open
// row, whichever is wider: long captions scroll sideways instead of being
// cut, and short ones still fill the row.
class TreeColumnFitter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreeColumnFitter)

public:
    // Set the tree's model first; the fitter lives as long as the tree.
    explicit TreeColumnFitter(QTreeView *tree);

    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opening a whole branch sends many signals: one fit after them is enough.
    void fitLater();

    QTreeView *m_tree = nullptr;
    QObject *m_viewport = nullptr; // compared only: events may come while the tree is torn down
    bool m_pending = false;
};
