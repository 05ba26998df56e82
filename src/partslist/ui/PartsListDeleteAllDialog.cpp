/*
 * Builds a dialog with one check box per list, captioned with the tab caption and only the current
 * list checked, plus a select-all box, a reset-names box, and OK and Cancel. checkedLists and
 * resetNames read the boxes back. deleteItems is static, so the emptying can be done without a
 * dialog; applyTo passes it what the boxes say.
 */
#include "PartsListDeleteAllDialog.h"

#include "widgets/AccessibleNames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

PartsListDeleteAllDialog::PartsListDeleteAllDialog(const std::array<QString, PartsLists::Count> &captions,
                                                   int current, const Texts &texts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PartsListFormDeleteAllItems"));
    // With the default texts, both the title and the group read "Delete all items?".
    const QString question = texts.deleteAllItems + u'?';
    setWindowTitle(question);

    auto *group = new QGroupBox(question, this);
    auto *grid = new QGridLayout(group);
    // Two columns of five, as the tabs run.
    for (int n = 1; n <= PartsLists::Count; ++n) {
        auto *box = new QCheckBox(captions[size_t(n - 1)], group);
        box->setObjectName(QStringLiteral("CBPartslist") + QString::number(n));
        box->setChecked(n == current);
        // Row (n - 1) % 5 and column (n - 1) / 5 put lists 1 to 5 on the left; list 7 lands in row
        // 1, column 1.
        grid->addWidget(box, (n - 1) % 5, (n - 1) / 5);
        m_lists[size_t(n - 1)] = box;
    }

    auto *selectAll = new QCheckBox(texts.selectAll, this);
    selectAll->setObjectName(QStringLiteral("CheckBoxSelectAll"));
    // Unchecking select-all unchecks every list, the current one too; checking a list box does not
    // change select-all.
    connect(selectAll, &QCheckBox::toggled, this, [this](bool checked) {
        for (QCheckBox *box : m_lists)
            box->setChecked(checked);
    });
    m_resetNames = new QCheckBox(texts.resetNames, this);
    m_resetNames->setObjectName(QStringLiteral("CheckBoxResetSelectedNames"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(texts.cancel, this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(selectAll);
    layout->addWidget(m_resetNames);
    layout->addLayout(buttons);
    AccessibleNames::follow(this);
}

PartsListDeleteAllDialog::Checked PartsListDeleteAllDialog::checkedLists() const
{
    // Value-initialised, so every element starts false before it is read.
    Checked checked{};
    for (size_t i = 0; i < m_lists.size(); ++i)
        checked[i] = m_lists[i]->isChecked();
    return checked;
}

bool PartsListDeleteAllDialog::resetNames() const
{
    return m_resetNames->isChecked();
}

void PartsListDeleteAllDialog::deleteItems(PartsLists &lists, const Checked &checked, bool resetNames)
{
    for (int n = 1; n <= PartsLists::Count; ++n) {
        if (!checked[size_t(n - 1)])
            continue;
        PartsLists::List &list = lists.list(n);
        // Only the lines go; the widths and the column-20 width stay.
        list.lines.clear();
        if (resetNames)
            list.name = lists.resetName(n);
    }
}
