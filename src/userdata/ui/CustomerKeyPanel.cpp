/*
 * Builds the panel that offers a key file's entries in a combo box and tracks which entry is
 * shown. KeyListModel reads the entries straight from the SearchKeyFile that setKeys hands it.
 * KeyColumnsDelegate draws each row as three columns at the file's widths, looking the entry up
 * through that same model. Until setKeys gets a file, the panel stays hidden and shownEntry
 * reports -1. A user's choice emits entryChosen, while showEntry and reset set the current row,
 * the closed box's colour and the documentation button's state from outside.
 */
#include "CustomerKeyPanel.h"

#include "userdata/UserData.h"

#include <QAbstractListModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// Fixed height of the legend label, applied once in the constructor.
constexpr int kLegendHeight = 22;

// The keys as the drop-down lists them, without copying 100 000 texts into items.
class KeyListModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // The model reset makes the combo box and its view drop their cached rows and call rowCount
    // again. Only the pointer is kept, so the file must stay alive while it is set.
    void setFile(const UserData::SearchKeyFile *file)
    {
        beginResetModel();
        m_file = file;
        endResetModel();
    }

    // Bounds-checked lookup shared by data() and the delegate. It gives null with no file or with
    // a row outside 0..size-1, e.g. row 5 of a file with 5 entries.
    const UserData::SearchKey *entry(int row) const
    {
        if (!m_file || row < 0 || row >= int(m_file->entries.size()))
            return nullptr;
        return &m_file->entries[size_t(row)];
    }

    // A flat list: a valid parent would mean a child level, which has no rows, and with no file
    // the list is empty.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_file ? 0 : int(m_file->entries.size());
    }

    // Only the display and edit roles carry text, so the closed box and its completion both get
    // listText(). Every other role returns an empty QVariant.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const UserData::SearchKey *key = entry(index.row());
        if (!key || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return key->listText();
    }

private:
    // Not owned; null until setFile.
    const UserData::SearchKeyFile *m_file = nullptr;
};

// Key, first and second text in columns of the file's widths, with a line between them.
class KeyColumnsDelegate final : public QStyledItemDelegate
{
public:
    // Keeps the model by reference, so the model must outlive the delegate. The panel's
    // constructor makes both children of the same combo box.
    KeyColumnsDelegate(const KeyListModel &model, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

    // Pixel widths of the first two columns; the third runs on to the row's end. The new widths
    // take effect from the next paint.
    void setWidths(int first, int second)
    {
        m_first = first;
        m_second = second;
    }

    // Rows the model cannot resolve get the default painting. Otherwise the default paints only
    // the background and selection state, and the three texts are drawn by hand in the row's text
    // or highlighted-text colour.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const UserData::SearchKey *key = m_model.entry(index.row());
        if (!key) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        // The text is cleared and the index is empty, so the base class draws no text of its own
        // under the columns.
        QStyledItemDelegate::paint(painter, background, {});
        // Saved and restored because the pen is changed twice below and the painter belongs to the
        // view.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = option.rect;
        const int x0 = r.left();
        // Column bounds are offsets from the row's left edge, each ending 2 px before the next
        // separator. With the default widths 150 and 250 they are 2..148, 150..398 and 400..2000,
        // and the large last bound lets the third text run to the row's end.
        const std::array<std::pair<int, int>, 3> columns{
            {{2, m_first - 2}, {m_first, m_first + m_second - 2}, {m_first + m_second, 2000}}};
        // The key goes in the first column, then fields 1 and 2; field 3 is used only by the
        // documentation button.
        const std::array<const QString *, 3> texts{&key->key, &key->fields[1], &key->fields[2]};
        for (size_t i = 0; i < columns.size(); ++i) {
            // qMax keeps the width at zero when a first width below 2 would make the span
            // negative, e.g. m_first 1 gives -1, drawn as 0.
            const QRect cell(x0 + columns[i].first, r.top(), qMax(0, columns[i].second - columns[i].first), r.height());
            painter->drawText(cell, Qt::AlignVCenter | Qt::AlignLeft,
                              option.fontMetrics.elidedText(*texts[i], Qt::ElideRight, cell.width()));
        }
        // Separators sit one pixel left of the second and third column starts, in the palette's
        // Mid colour.
        painter->setPen(option.palette.color(QPalette::Mid));
        for (const int x : {m_first - 1, m_first + m_second - 1})
            painter->drawLine(x0 + x, r.top(), x0 + x, r.bottom());
        painter->restore();
    }

private:
    const KeyListModel &m_model;
    // Used only until setKeys passes the file's column widths.
    int m_first = 150;
    int m_second = 250;
};

} // namespace

CustomerKeyPanel::CustomerKeyPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelAddSearchKey"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("ShapeCustNoLegend"));
    m_mark->setFixedSize(12, 12);
    m_legend = new QLabel(this);
    m_legend->setObjectName(QStringLiteral("LabelCustNoLegend"));
    m_legend->setFixedHeight(kLegendHeight);
    m_legend->setAutoFillBackground(true);
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("CustNoCB"));
    // Sizing to the contents would measure every key.
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(30);
    m_box->setMaxVisibleItems(24);
    // The model and delegate are parented to the combo box, so they are deleted with it. setKeys
    // later reaches both through m_box with static_cast, relying on the types set here.
    auto *model = new KeyListModel(m_box);
    m_box->setModel(model);
    auto *delegate = new KeyColumnsDelegate(*model, m_box);
    m_box->setItemDelegate(delegate);
    // Uniform sizes let the list view skip measuring each row of a long key list.
    if (auto *list = qobject_cast<QListView *>(m_box->view()))
        list->setUniformItemSizes(true);
    m_documentation = new QToolButton(this);
    m_documentation->setObjectName(QStringLiteral("BtnCustNoDocumentation"));
    m_documentation->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("BtnAddToAddSearchKey"));
    m_add->setText(QStringLiteral("Add"));
    m_filter = new QToolButton(this);
    m_filter->setObjectName(QStringLiteral("BtnFilterByAddSearchKey"));
    m_filter->setCheckable(true);
    layout->addWidget(m_mark);
    layout->addWidget(m_legend);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_add);
    layout->addWidget(m_documentation);
    layout->addWidget(m_filter);
    connect(m_filter, &QToolButton::clicked, this, &CustomerKeyPanel::filterToggled);
    connect(m_add, &QToolButton::clicked, this, &CustomerKeyPanel::addRequested);

    // activated is emitted only on a user choice, not on setCurrentIndex from reset or showEntry.
    // The documentation button is updated before the signal, so receivers already see its new
    // state.
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        updateDocumentation();
        emit entryChosen(index);
    });
    // Field 3 of the shown entry is passed as the link. The index check covers a click while no
    // entry is shown.
    connect(m_documentation, &QToolButton::clicked, this, [this] {
        const int index = shownEntry();
        if (index >= 0)
            emit documentationRequested(m_file->entries[size_t(index)].fields[3]);
    });
    // Stays hidden until setKeys receives a file.
    setVisible(false);
}

void CustomerKeyPanel::setKeys(const UserData::SearchKeyFile *file)
{
    // The pointer is stored and given to the model before the null check, so a null file empties
    // the list as well as hiding the panel.
    m_file = file;
    auto *model = static_cast<KeyListModel *>(m_box->model());
    model->setFile(file);
    setVisible(file != nullptr);
    if (!file)
        return;
    static_cast<KeyColumnsDelegate *>(m_box->itemDelegate())->setWidths(file->columnWidth1, file->columnWidth2);
    // The popup is at least as wide as both fixed columns plus 200 px for the third.
    m_box->view()->setMinimumWidth(file->columnWidth1 + file->columnWidth2 + 200);
    m_box->setPlaceholderText(file->description);
    m_box->setToolTip(file->description);
    m_legend->setText(u' ' + file->description);
    m_filter->setText(QStringLiteral("Filter by >") + file->description + u'<');
    // A new file starts unfiltered; setChecked does not emit clicked, so filterToggled is not
    // sent.
    m_filter->setChecked(false);
    QPalette palette = m_legend->palette();
    palette.setColor(QPalette::Window, file->backColour);
    m_legend->setPalette(palette);
    // The mark takes its colour through a style sheet, and the legend takes it through the palette
    // with background auto-fill set in the constructor.
    m_mark->setStyleSheet(QStringLiteral("background-color: %1;").arg(file->colour.name()));
    m_documentation->setText(file->documentation);
    // The documentation button is hidden when the file gives it no caption.
    m_documentation->setVisible(!file->documentation.isEmpty());
    // Clears any entry chosen under the previous file.
    reset();
}

void CustomerKeyPanel::reset()
{
    // Index -1 leaves no row chosen, so the placeholder (the file's description) shows.
    m_box->setCurrentIndex(-1);
    paintBox(Qt::white);
    updateDocumentation();
}

void CustomerKeyPanel::showEntry(int index)
{
    // A missing file or an out-of-range index is ignored, leaving the current row, colour and
    // button as they were.
    if (!m_file || index < 0 || index >= int(m_file->entries.size()))
        return;
    m_box->setCurrentIndex(index);
    // The closed box takes the file's back colour, the same colour as the legend.
    paintBox(m_file->backColour);
    updateDocumentation();
}

int CustomerKeyPanel::shownEntry() const
{
    // Without a file this is -1 whatever the box holds; with one, currentIndex is -1 after reset.
    return m_file ? m_box->currentIndex() : -1;
}

QString CustomerKeyPanel::shownCustomerNo() const
{
    const int index = shownEntry();
    return index >= 0 ? m_file->entries[size_t(index)].key : QString();
}

void CustomerKeyPanel::paintBox(const QColor &colour)
{
    // The closed box takes the colour; the list keeps its own.
    QPalette palette = m_box->palette();
    palette.setColor(QPalette::Button, colour);
    m_box->setPalette(palette);
}

void CustomerKeyPanel::updateDocumentation()
{
    const int index = shownEntry();
    // Enabled only for a shown entry with a non-empty field 3. shownEntry is only >= 0 when m_file
    // is set, which the dereference relies on.
    m_documentation->setEnabled(index >= 0 && !m_file->entries[size_t(index)].fields[3].isEmpty());
}
