#pragma once

#include "search/MultiSelection.h"

#include <QWidget>

#include <functional>

class FlowToolBar;
class QAction;
class QLabel;
class QListWidget;

// What the window shows in place of the detail view while several rows are
// selected: their count, the first of them, and a tool bar of actions on all
// of them. The tool bar sits above the result list, in place of the main one.
class MultiSelectionPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MultiSelectionPanel)

public:
    static constexpr int kListedLines = 19;

    explicit MultiSelectionPanel(QWidget *parent = nullptr);

    FlowToolBar *toolBar() const { return m_toolBar; }

    // A button that acts on the selected rows. `limit` names the limit below
    // which it stays enabled (none: always); `available` whether it can act at all.
    void addButton(QAction *action, bool MultiSelectionLimits::*limit = nullptr,
                   std::function<bool()> available = {});
    // A button whose feature is not in this version: it shows, disabled, and its hint says why.
    void addUnavailableButton(QAction *action, const QString &why);
    // After the interface texts changed: buttons that have only a hint show it as their caption.
    void applyLanguage();

    // Lists the first kListedLines of the products (then "..."), shows their
    // count, and enables the buttons for `selectedRows`.
    void showSelection(const QStringList &firstLines, int products, const QString &productsWord,
                       int selectedRows);
    // Enables each button for this many selected rows.
    void applyLimits(int selectedRows);

private:
    struct Button
    {
        QAction *action;
        bool MultiSelectionLimits::*limit;
        std::function<bool()> available;
        QString unavailableWhy;
    };

    QLabel *m_label = nullptr;
    QListWidget *m_list = nullptr;
    FlowToolBar *m_toolBar = nullptr;
    QList<Button> m_buttons;
};
