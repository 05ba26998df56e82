/*
 * Edits one line of a PartsListModel in seven line edits, each tied to a table column by kFields.
 * fill copies the line into the fields and writeBack copies them out. step writes and then moves
 * to a neighbouring row, and lookUp replaces the line through the caller's lookup callback. The
 * dialog follows its row as the model changes: removals above it shift it down, insertions at or
 * above it shift it up, and removing the row itself or a reset loses it. Losing the row rejects
 * the dialog and emits lineLost, and the row-based methods check the row first.
 */
#include "PartsListEditDialog.h"

#include "partslist/PartsListModel.h"
#include "widgets/AccessibleNames.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// name is the object name of the field's line edit.
struct FieldInfo
{
    const char *name;
    int column;        // of the window's table
    const char *title; // when the table has no column titles
};

// In the order Enter walks through them.
const FieldInfo kFields[] = {{"EditTableLineNo", 0, "Quantity"},
                             {"EditTableLinePTN", 1, "PartNo"},
                             {"EditTableLineTYP", 2, "Type"},
                             {"EditTableLineDES", 3, "Description"},
                             {"EditTableLineID1", 4, "ID1"},
                             {"EditTableLineID2", 5, "ID2"},
                             {"EditRemarks", 1 + PartsListLine::Remarks, "Remarks"}};

// A Field value indexes kFields directly, so the enum and this table must keep the same order.
int columnOf(int field)
{
    return kFields[field].column;
}

} // namespace

PartsListEditDialog::PartsListEditDialog(PartsListModel &model, int row, int column, Lookup lookup,
                                         QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_row(row)
    , m_lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("PartsListEditForm"));
    // The clicked column picks the focused field; a column matching no field leaves m_focusField
    // as initialised.
    for (int f = 0; f < FieldCount; ++f) {
        if (kFields[f].column == column)
            m_focusField = Field(f);
    }

    const auto button = [this](const char *name, const QString &caption = {}) {
        auto *push = new QPushButton(caption, this);
        push->setObjectName(QString::fromLatin1(name));
        // With auto-default off, only OK is the default button.
        push->setAutoDefault(false);
        return push;
    };
    const auto label = [this](Field f) {
        const QString title = m_model.headerData(kFields[f].column, Qt::Horizontal).toString();
        // An empty header title falls back to the table's English title.
        auto *caption = new QLabel(title.isEmpty() ? QString::fromLatin1(kFields[f].title) : title, this);
        caption->setBuddy(field(f));
        return caption;
    };
    for (int f = 0; f < FieldCount; ++f) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(kFields[f].name));
        edit->installEventFilter(this);
        m_fields[size_t(f)] = edit;
    }
    m_getForPartNo = button("BtnGetDataForPartNo");
    m_getForType = button("BtnGetDataForType");
    field(Quantity)->setFixedWidth(56);

    // The captions line up in the first column; each row lays out its own fields.
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    int rows = 0;
    // Puts the first field's caption in grid column 0 and a row of widgets in column 1, with 8
    // pixels before each caption inside the row.
    const auto addRow = [&](Field first, std::initializer_list<QWidget *> rest) {
        auto *row = new QHBoxLayout;
        row->addWidget(field(first));
        for (QWidget *widget : rest) {
            if (qobject_cast<QLabel *>(widget))
                row->addSpacing(8);
            row->addWidget(widget);
        }
        grid->addWidget(label(first), rows, 0);
        grid->addLayout(row, rows++, 1);
    };
    addRow(Quantity, {label(PartNo), field(PartNo), m_getForPartNo});
    addRow(Type, {m_getForType});
    addRow(Designation, {});
    addRow(Id1, {label(Id2), field(Id2)});
    addRow(Remarks, {});
    for (int f = 0; f + 1 < FieldCount; ++f)
        setTabOrder(m_fields[size_t(f)], m_fields[size_t(f + 1)]);

    // The lookup buttons only come on after typing in their field; fill and lookUp switch them off
    // again.
    connect(field(PartNo), &QLineEdit::textEdited, m_getForPartNo,
            [this] { m_getForPartNo->setEnabled(true); });
    connect(field(Type), &QLineEdit::textEdited, m_getForType, [this] { m_getForType->setEnabled(true); });
    connect(m_getForPartNo, &QPushButton::clicked, this, [this] { lookUp(PartNo); });
    connect(m_getForType, &QPushButton::clicked, this, [this] { lookUp(Type); });

    auto *buttons = new QHBoxLayout;
    QPushButton *left = button("ButtonLeft", QStringLiteral("<"));
    QPushButton *right = button("ButtonEditNextItem", QStringLiteral(">"));
    for (QPushButton *arrow : {left, right}) {
        arrow->setFixedWidth(32);
        buttons->addWidget(arrow);
    }
    connect(left, &QPushButton::clicked, this, [this] { step(-1); });
    connect(right, &QPushButton::clicked, this, [this] { step(1); });
    m_configure = button("BtnConfigureAgain");
    m_configure->setVisible(m_lookup.configureShown);
    connect(m_configure, &QPushButton::clicked, this, &PartsListEditDialog::configureAgain);
    buttons->addWidget(m_configure);
    buttons->addStretch();
    QPushButton *ok = button("ButtonOK", QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton *cancel = button("ButtonCancel", QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(532, 211);

    // Empty captions until the caller sets its own.
    setCaptions({});
    fill();

    // Other windows stay usable while the dialog is open (a second start hands over a file, the main
    // window empties the list): the row it edits must still be that line when OK writes it.
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, &PartsListEditDialog::loseLine);
    // With the dialog on row 7 and rows 2 to 4 removed, it moves to row 4.
    connect(&m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        if (m_row >= first && m_row <= last)
            loseLine();
        else if (m_row > last)
            m_row -= last - first + 1;
    });
    // With the dialog on row 4 and rows 4 to 5 inserted, it moves to row 6.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (m_row >= first)
            m_row += last - first + 1;
    });
    AccessibleNames::follow(this);
}

bool PartsListEditDialog::rowValid() const
{
    return m_row >= 0 && m_row < m_model.rowCount();
}

void PartsListEditDialog::loseLine()
{
    // m_row is set to -1 before reject, so a second call and a later OK both do nothing.
    if (m_row < 0)
        return;
    m_row = -1;
    reject();
    emit lineLost();
}

void PartsListEditDialog::setCaptions(const Captions &captions)
{
    m_getForPartNo->setText(captions.getDataForPartNo);
    m_getForType->setText(captions.getDataForType);
    m_configure->setText(captions.configureAgain);
}

void PartsListEditDialog::accept()
{
    // Once the line is lost, OK no longer closes the dialog.
    if (m_row < 0)
        return;
    writeBack();
    QDialog::accept();
}

bool PartsListEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter walks through the fields instead of closing the dialog.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const auto at = std::find(m_fields.begin(), m_fields.end(), watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at != m_fields.end()) {
            // Enter in the last field (Remarks) wraps to Quantity. Returning true swallows the
            // key, so the default OK is not pressed.
            const auto next = std::next(at) == m_fields.end() ? m_fields.begin() : std::next(at);
            (*next)->setFocus(Qt::TabFocusReason);
            (*next)->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PartsListEditDialog::fill()
{
    if (!rowValid())
        return;
    const PartsListLine &line = m_model.line(m_row);
    for (int f = 0; f < FieldCount; ++f)
        m_fields[size_t(f)]->setText(line.column(columnOf(f)));
    showTitle();
    m_getForPartNo->setEnabled(false);
    m_getForType->setEnabled(false);
    focusField();
}

void PartsListEditDialog::showTitle()
{
    if (!rowValid())
        return;
    const PartsListLine &line = m_model.line(m_row);
    setWindowTitle(line[PartsListLine::PartNo] + u' ' + line[PartsListLine::Type] + u' ' +
                   line[PartsListLine::Designation]);
}

void PartsListEditDialog::writeBack()
{
    if (!rowValid())
        return;
    // Only the seven edited columns are overwritten; the line's other columns stay.
    PartsListLine line = m_model.line(m_row);
    for (int f = 0; f < FieldCount; ++f)
        line.column(columnOf(f)) = m_fields[size_t(f)]->text();
    m_model.setLine(m_row, std::move(line));
}

// Writes the current row first. Past either end, for example row 0 with delta -1, the dialog stays
// on its row and refocuses; otherwise it shows the next row and emits rowChanged.
void PartsListEditDialog::step(int delta)
{
    if (!rowValid())
        return;
    writeBack();
    const int next = m_row + delta;
    if (next < 0 || next >= m_model.rowCount()) {
        focusField();
        return;
    }
    m_row = next;
    fill();
    emit rowChanged(m_row);
}

void PartsListEditDialog::lookUp(Field keyField)
{
    if (!rowValid())
        return;
    const QString key = field(keyField)->text();
    const std::optional<PartsListLine> found =
        m_lookup.lookUp ? m_lookup.lookUp(key, m_model.line(m_row)) : std::nullopt;
    m_getForPartNo->setEnabled(false);
    m_getForType->setEnabled(false);
    // Without a callback or a match, the product fields are emptied while quantity and remarks
    // stay.
    if (!found) {
        for (const Field f : {PartNo, Type, Designation, Id1, Id2})
            field(f)->clear();
        return;
    }
    // The model line is replaced at once, before OK.
    m_model.setLine(m_row, *found);
    // Quantity and remark keep what the user typed; the first code shows the
    // product's type, whatever the line took.
    const PartsListLine &line = m_model.line(m_row);
    field(PartNo)->setText(line[PartsListLine::PartNo]);
    field(Type)->setText(line[PartsListLine::Type]);
    field(Designation)->setText(line[PartsListLine::Designation]);
    field(Id1)->setText(line[PartsListLine::Type]);
    field(Id2)->clear();
    showTitle();
}

void PartsListEditDialog::configureAgain()
{
    if (!m_lookup.configureAgain)
        return;
    // The four texts fill, in order, ID1, ID2, part number and type. Only the fields change until
    // the line is written back.
    const std::array<QString, 4> texts = m_lookup.configureAgain();
    const Field targets[] = {Id1, Id2, PartNo, Type};
    for (size_t i = 0; i < texts.size(); ++i)
        field(targets[i])->setText(texts[i]);
}

void PartsListEditDialog::focusField()
{
    QLineEdit *edit = field(m_focusField);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}
