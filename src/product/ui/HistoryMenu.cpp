/*
 * Connects the session's history of shown products to a tool button with a drop-down menu. A
 * HistoryRecorder, triggered by the search controller's historyPending signal, captures what the
 * detail widgets show and records it into the history; each recording rebuilds the menu. Choosing
 * an entry releases the recorder, puts the entry's two IDs into the edit fields, and selects or
 * looks up the product. The button's context menu empties the history and its stored copy.
 */
#include "HistoryMenu.h"

#include "desktop/ui/TextBinder.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

HistoryMenu::HistoryMenu(Session &session, SearchController &search, const Widgets &widgets, QWidget *buttonParent)
    : QObject(buttonParent)
    , m_search(search)
    , m_settings(session.settings())
    , m_widgets(widgets)
    , m_history(session.shownProducts())
{
    // The callback reads the widgets when a recording happens, not now; edit2 counts as in use
    // only while it is not hidden.
    m_recorder = new HistoryRecorder(
        m_history,
        [this] {
            return HistoryRecorder::Shown{m_widgets.partNo->text(), m_widgets.typeCode->text(),
                                          m_widgets.edit1->text(), m_widgets.edit2->text(),
                                          !m_widgets.edit2->isHidden()};
        },
        this);
    connect(m_recorder, &HistoryRecorder::recorded, this, &HistoryMenu::historyChanged);
    connect(&m_search, &SearchController::historyPending, m_recorder, &HistoryRecorder::productShown);

    m_button = new QToolButton(buttonParent);
    m_button->setObjectName(QStringLiteral("ButtonHistory"));
    m_button->setAutoRaise(true);
    m_button->setToolTip(QStringLiteral("History"));
    m_button->setIcon(QIcon::fromTheme(QStringLiteral("document-open-recent"),
                                       m_button->style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    connect(m_button, &QToolButton::clicked, this, &HistoryMenu::popup);

    m_menu = new QMenu(m_button);
    m_menu->setObjectName(QStringLiteral("PopupMenuHistory"));
    // A long history scrolls within the screen's height instead of spreading over it in columns.
    m_menu->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    // A closed menu holds the recording; a chosen entry is handled after the close and lets go again.
    connect(m_menu, &QMenu::aboutToHide, m_recorder, &HistoryRecorder::hold);

    auto *context = new QMenu(m_button);
    context->setObjectName(QStringLiteral("PopupMenuHistoryButton"));
    QAction *deleteAll = context->addAction(QStringLiteral("Delete History"));
    deleteAll->setObjectName(QStringLiteral("MnuDeleteHistory"));
    connect(deleteAll, &QAction::triggered, this, &HistoryMenu::deleteHistory);
    m_button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_button, &QWidget::customContextMenuRequested, context,
            [this, context](const QPoint &at) { context->popup(m_button->mapToGlobal(at)); });

    // The window applied its texts before the button existed.
    TextBinder::apply(m_button, [&session](int line) { return session.text(line); });

    // Fills the menu once from the entries the session loaded, since nothing has been recorded
    // yet.
    historyChanged();
}

void HistoryMenu::popup()
{
    // The menu opens at the button's bottom-left corner, mapped to global coordinates.
    m_menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
}

void HistoryMenu::entryClick(qsizetype index)
{
    // An index from a menu that no longer matches the history is ignored.
    if (index < 0 || index >= m_history.count())
        return;
    m_recorder->release();
    // Taken by value, so later changes to the history during the search cannot affect the IDs used
    // here.
    const HistoryItem item = m_history.items().at(index);
    m_widgets.edit1->setText(item.id1);
    m_widgets.edit2->setText(item.id2);
    // When selectProduct reports failure, the two IDs are looked up as one code joined by a
    // semicolon: A and B become "A;B".
    if (!m_search.selectProduct(item.id1, true, true))
        m_search.lookUpIdCode(item.id1 + u';' + item.id2);
    // A selection from outside leaves one row selected; the detail view takes the multi-selection's place.
    m_search.leaveMultiSelection();
}

void HistoryMenu::deleteHistory()
{
    // Recording stops while the history is emptied and the stored copy is overwritten with an
    // empty list, so nothing is recorded in between; start resumes it.
    m_recorder->stop();
    m_history.clear();
    SettingsTable::writeHistory(m_settings, {}, 0);
    historyChanged();
    m_recorder->start();
}

void HistoryMenu::historyChanged()
{
    m_menu->clear();
    const QStringList captions = m_history.menuCaptions();
    for (qsizetype entry = 0; entry < captions.size(); ++entry) {
        // Menu order can differ from storage order, so each action keeps the history index mapped
        // from its menu position, and entryClick receives that index.
        const qsizetype index = m_history.indexOfMenuEntry(entry);
        QAction *action = m_menu->addAction(captions[entry]);
        action->setData(index);
        connect(action, &QAction::triggered, this, [this, index] { entryClick(index); });
    }
}
