/*
 * Builds a row of filter controls over a tree view's header and keeps each control at the end of
 * its column. Each text filter is a panel holding an off image, an on image and a line edit; the
 * visibility of the on image is the switched-on state that isOn reads. Switching a filter changes
 * the panel's width and lays the row out again. layOut runs again when header sections resize or
 * move, the header geometry changes, the view scrolls sideways, the header or the bar is resized,
 * and after a change of direction. The bar reports changes through its two signals, and state()
 * gathers what is on and checked.
 */
#include "FilterBar.h"

#include "search/ResultList.h"

#include <QResizeEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

// A funnel: outlined while its filter is off, filled while it is on.
QIcon funnelIcon(bool on)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The outline runs on half-pixel coordinates in a 16 by 16 pixmap. When the filter is on, the
    // funnel is filled with its own pen colour.
    path.moveTo(1.5, 2.5);
    path.lineTo(14.5, 2.5);
    path.lineTo(9.5, 8.5);
    path.lineTo(9.5, 14.5);
    path.lineTo(6.5, 12.5);
    path.lineTo(6.5, 8.5);
    path.closeSubpath();
    const QColor blue(0x00, 0x91, 0xDC);
    painter.setPen(QPen(on ? blue : QColor(0x78, 0x82, 0x8B), 1.2));
    painter.setBrush(on ? QBrush(blue) : QBrush(Qt::NoBrush));
    painter.drawPath(path);
    return QIcon(pixmap);
}

// Both switch images of a panel are made here at the closed panel width, so a closed panel shows
// exactly its one image. NoFocus keeps a click from pulling focus away.
QToolButton *switchButton(const QString &name, bool on, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(funnelIcon(on));
    button->setFixedWidth(FilterBar::kPanelClosed);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FilterBar::FilterBar(QTreeView *list, QWidget *parent)
    : QWidget(parent)
    , m_header(list->header())
{
    setObjectName(QStringLiteral("PanelFilters"));
    m_coreRange = new QToolButton(this);
    m_coreRange->setObjectName(QStringLiteral("BtnFilterCoreRange"));
    m_coreRange->setText(QStringLiteral("★"));
    m_coreRange->setCheckable(true);
    m_coreRange->setStyleSheet(QStringLiteral("QToolButton { color: #0091DC; }"));
    // The star and the list buttons ask the tree to apply its node again; state() reads their
    // checked state later.
    connect(m_coreRange, &QToolButton::clicked, this, [this] { emit treeClickRequested(true); });
    for (int k = 1; k <= 9; ++k) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("BtnFilterProductList%1").arg(k));
        button->setCheckable(true);
        button->setVisible(false);
        connect(button, &QToolButton::clicked, this, [this] { emit treeClickRequested(true); });
        // List buttons stay hidden until setLists finds a list for them.
        m_lists[size_t(k - 1)] = button;
    }
    // The handlers made here capture references to m_type, m_description and the m_info elements;
    // these sit in place inside the bar, which cannot be copied or moved.
    makeTextFilter(m_type, QStringLiteral("PanelFilterType"), QStringLiteral("ImageFilterTypeON"),
                   QStringLiteral("ImageFilterTypeOFF"), QStringLiteral("FilterByType"), kTextPanelOpen,
                   ResultList::ColumnType);
    makeTextFilter(m_description, QStringLiteral("PanelFilterDesignation"), QStringLiteral("ImageFilterDesignationON"),
                   QStringLiteral("ImageFilterDesignationOFF"), QStringLiteral("FilterByDesignation"), kTextPanelOpen,
                   ResultList::ColumnDescription);
    for (int k = 1; k <= 9; ++k) {
        TextFilter &filter = m_info[size_t(k - 1)];
        // Information filter k takes result-list column 5 + k - 1, so filter 1 is column 5 and
        // filter 9 is column 13.
        makeTextFilter(filter, QStringLiteral("PanelFilterAddInfo%1").arg(k), QStringLiteral("FilterAddInfoON%1").arg(k),
                       QStringLiteral("FilterAddInfoOFF%1").arg(k), QStringLiteral("EditFilterAddInfo%1").arg(k),
                       kInfoPanelOpen, ResultList::ColumnFirstAddInfo + k - 1);
        // layOut shows an information panel only once setInfoColumns has marked it and its column
        // is not hidden.
        filter.panel->setVisible(false);
    }
    // The starting height; eventFilter later follows the header's height.
    setFixedHeight(22);
    QHeaderView *header = m_header;
    connect(header, &QHeaderView::sectionResized, this, &FilterBar::layOut);
    connect(header, &QHeaderView::sectionMoved, this, &FilterBar::layOut);
    connect(header, &QHeaderView::geometriesChanged, this, &FilterBar::layOut);
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FilterBar::layOut);
    header->installEventFilter(this);
}

void FilterBar::makeTextFilter(TextFilter &filter, const QString &panelName, const QString &onName,
                               const QString &offName, const QString &editName, int openWidth, int column)
{
    filter.panel = new QWidget(this);
    filter.panel->setObjectName(panelName);
    auto *layout = new QHBoxLayout(filter.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    filter.on = switchButton(onName, true, filter.panel);
    filter.off = switchButton(offName, false, filter.panel);
    filter.edit = new QLineEdit(filter.panel);
    filter.edit->setObjectName(editName);
    filter.edit->setClearButtonEnabled(true);
    // The off image comes before the on image and only one is visible at a time, so the visible
    // one always sits at the panel's leading edge.
    layout->addWidget(filter.off);
    layout->addWidget(filter.on);
    layout->addWidget(filter.edit, 1);
    filter.openWidth = openWidth;
    filter.column = column;
    showSwitchedOn(filter, false);
    connect(filter.off, &QToolButton::clicked, this, [this, &filter] { switchTextFilter(filter, true); });
    connect(filter.on, &QToolButton::clicked, this, [this, &filter] { switchTextFilter(filter, false); });
    // Text set while the filter is off emits nothing; switching it on reports that text.
    connect(filter.edit, &QLineEdit::textChanged, this, [this, &filter] {
        if (isOn(filter))
            emit filterTextChanged();
    });
}

// Only widths and visibility change here; the callers lay the row out.
void FilterBar::showSwitchedOn(TextFilter &filter, bool on)
{
    filter.on->setVisible(on);
    filter.off->setVisible(!on);
    filter.edit->setVisible(on);
    filter.panel->setFixedWidth(on ? filter.openWidth : kPanelClosed);
}

bool FilterBar::isOn(const TextFilter &filter) const
{
    // isHidden rather than isVisible, so the state reads correctly while the panel or the bar
    // itself is hidden, as for an information panel whose column is hidden.
    return !filter.on->isHidden();
}

// Switching on focuses the edit and reports at once, since the edit may already hold text from
// earlier. Switching off asks the tree to apply its node again without the filter.
void FilterBar::switchTextFilter(TextFilter &filter, bool on)
{
    showSwitchedOn(filter, on);
    layOut();
    if (on) {
        filter.edit->setFocus();
        emit filterTextChanged();
    } else {
        emit treeClickRequested(true);
    }
}

// k counts from 1.
QToolButton *FilterBar::infoSwitch(int k, bool on) const
{
    const TextFilter &filter = m_info[size_t(k - 1)];
    return on ? filter.on : filter.off;
}

void FilterBar::setLists(const ProductFilterLists &lists)
{
    for (size_t k = 0; k < lists.size(); ++k) {
        QToolButton *button = m_lists[k];
        // A list read again keeps its button as the user left it.
        button->setChecked(button->isChecked() && lists[k].has_value());
        button->setVisible(lists[k].has_value());
        if (!lists[k])
            continue;
        const ProductFilterList &list = *lists[k];
        button->setText(list.shortDescription);
        button->setToolTip(list.hint);
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: 1px solid %2; padding: 0 3px; }"
                                             "QToolButton:checked { border: 2px inset #0091DC; }")
                                  .arg(list.colour.name(), list.colourBack.name()));
        // The button is 10 pixels wider than its text: text 40 pixels wide gives a 50-pixel
        // button.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(list.shortDescription) + 10);
    }
    layOut();
}

void FilterBar::setInfoColumns(const std::array<InfoColumn, 9> &columns)
{
    for (size_t k = 0; k < columns.size(); ++k) {
        TextFilter &filter = m_info[k];
        m_infoShown[k] = columns[k].panelShown;
        // A panel that is taken away also goes off, so it comes back closed and its text stays out
        // of state() until it is switched on again. Tooltips change only when hints are given.
        if (!columns[k].panelShown && isOn(filter))
            showSwitchedOn(filter, false);
        if (columns[k].hints) {
            filter.off->setToolTip(columns[k].hints->first);
            filter.on->setToolTip(columns[k].hints->second);
        }
    }
    layOut();
}

void FilterBar::setTexts(const QString &filterBy, const QString &typeTitle, const QString &descriptionTitle)
{
    // A filterBy of "Filter by" and a title of "Type" give "✔ Filter by Type" on the off image and
    // "✖ Filter by Type" on the on image.
    const auto hints = [&filterBy](TextFilter &filter, const QString &title) {
        filter.off->setToolTip(QStringLiteral("✔ ") + filterBy + u' ' + title);
        filter.on->setToolTip(QStringLiteral("✖ ") + filterBy + u' ' + title);
    };
    hints(m_type, typeTitle);
    hints(m_description, descriptionTitle);
}

FilterState FilterBar::state() const
{
    // A filter that is off leaves its text empty in the state even when its edit holds text. A
    // list button counts only while it is both shown and checked.
    FilterState state;
    if (isOn(m_type))
        state.typeText = m_type.edit->text();
    if (isOn(m_description))
        state.descriptionText = m_description.edit->text();
    for (size_t k = 0; k < m_info.size(); ++k) {
        if (m_infoShown[k] && isOn(m_info[k]))
            state.addInfoTexts[k] = m_info[k].edit->text();
    }
    state.coreRange = m_coreRange->isChecked();
    for (size_t k = 0; k < m_lists.size(); ++k)
        state.lists[k] = !m_lists[k]->isHidden() && m_lists[k]->isChecked();
    return state;
}

void FilterBar::releaseButtons()
{
    // setChecked does not emit clicked, so no treeClickRequested goes out from here.
    m_coreRange->setChecked(false);
    for (QToolButton *button : m_lists)
        button->setChecked(false);
}

void FilterBar::switchOffTextFilters()
{
    // This emits nothing, and it lays the row out only when some filter was on.
    bool changed = false;
    const auto off = [this, &changed](TextFilter &filter) {
        if (!isOn(filter))
            return;
        showSwitchedOn(filter, false);
        changed = true;
    };
    off(m_type);
    off(m_description);
    for (TextFilter &filter : m_info)
        off(filter);
    if (changed)
        layOut();
}

std::optional<FilterBar::Span> FilterBar::columnSpan(int column) const
{
    const QHeaderView *header = m_header;
    if (header->isSectionHidden(column))
        return std::nullopt;
    // The viewport position is the section's visual left edge in either direction.
    const int left = header->sectionViewportPosition(column);
    // Mapping both the header viewport and this bar through the window gives an x in the bar's
    // coordinates, although the two widgets are not parent and child. The viewport position
    // already includes the horizontal scroll.
    const int x = header->viewport()->mapTo(window(), QPoint(left, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    return Span{x, x + header->sectionSize(column)};
}

void FilterBar::layOut()
{
    const int height = this->height();
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    // Each control sits at the end of its column (its right edge, or its left one when
    // the columns run right to left) or against the control placed before it, and
    // returns the edge the next one goes against.
    const auto place = [height, mirrored](QWidget *widget, int edge) {
        // Against a right edge at 300, a 22-wide widget takes 278 ... 300 and returns 278 for the
        // next widget; when mirrored, against a left edge at 300 it takes 300 ... 322 and returns
        // 322.
        const int x = mirrored ? edge : edge - widget->width();
        widget->setGeometry(x, 0, widget->width(), height);
        return mirrored ? x + widget->width() : x;
    };
    const auto end = [mirrored](const Span &span) { return mirrored ? span.left : span.right; };
    // The star goes at the end of the type column, then each shown list button against it, then
    // the type panel. With the column ending at 300, a 22-pixel star, one 50-pixel list button and
    // an open panel, these take 278, 228 and 106 as their left edges.
    if (const std::optional<Span> type = columnSpan(ResultList::ColumnType)) {
        // The star is kept square at the bar's height.
        m_coreRange->setFixedWidth(height);
        int edge = place(m_coreRange, end(*type));
        m_coreRange->setVisible(true);
        for (QToolButton *button : m_lists) {
            if (!button->isHidden())
                edge = place(button, edge);
        }
        place(m_type.panel, edge);
        m_type.panel->setVisible(true);
    } else {
        m_coreRange->setVisible(false);
        m_type.panel->setVisible(false);
    }
    if (const std::optional<Span> description = columnSpan(ResultList::ColumnDescription)) {
        place(m_description.panel, end(*description));
        m_description.panel->setVisible(true);
    } else {
        m_description.panel->setVisible(false);
    }
    for (size_t k = 0; k < m_info.size(); ++k) {
        // An information panel needs both its mark from setInfoColumns and a visible column.
        const std::optional<Span> span = m_infoShown[k] ? columnSpan(m_info[k].column) : std::nullopt;
        if (span)
            place(m_info[k].panel, end(*span));
        m_info[k].panel->setVisible(span.has_value());
    }
}

bool FilterBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::Resize) {
        // The row follows the zoom, as the header does.
        setFixedHeight(qMax(18, static_cast<QResizeEvent *>(event)->size().height()));
        layOut();
    }
    return QWidget::eventFilter(watched, event);
}

void FilterBar::resizeEvent(QResizeEvent *event)
{
    // The controls take the bar's height, so a new size needs new geometry.
    QWidget::resizeEvent(event);
    layOut();
}

void FilterBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The header mirrors its sections without telling: the new places are taken from it
    // once the whole window has turned.
    if (event->type() == QEvent::LayoutDirectionChange)
        QTimer::singleShot(0, this, &FilterBar::layOut);
}
