#pragma once

#include "partslist/PartsLists.h"

#include <QDialog>

#include <array>

class QCheckBox;

// Asks which of the ten lists to empty, the current one checked, and whether
// their names go back to the numbered label.
class PartsListDeleteAllDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartsListDeleteAllDialog)

public:
    using Checked = std::array<bool, PartsLists::Count>;

    struct Texts
    {
        QString deleteAllItems = QStringLiteral("Delete all items"); // the title and group take it with "?"
        QString selectAll = QStringLiteral("Select all");
        QString resetNames = QStringLiteral("Reset names of selected lists");
        QString cancel = QStringLiteral("Cancel");
    };

    // `captions`: the ten tab captions; `current`: the list shown (1 ... 10).
    PartsListDeleteAllDialog(const std::array<QString, PartsLists::Count> &captions, int current,
                             const Texts &texts, QWidget *parent = nullptr);

    // Element n - 1 for list n.
    Checked checkedLists() const;
    bool resetNames() const;

    // Empties every checked list and, when asked, gives it back its reset name.
    // A model showing one of them must be reset around it (PartsListModel::change).
    static void deleteItems(PartsLists &lists, const Checked &checked, bool resetNames);
    void applyTo(PartsLists &lists) const { deleteItems(lists, checkedLists(), resetNames()); }

private:
    std::array<QCheckBox *, PartsLists::Count> m_lists{};
    QCheckBox *m_resetNames = nullptr;
};
