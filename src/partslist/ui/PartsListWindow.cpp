/*
 * Builds the window that shows every list of PartsLists: a tab bar over a stacked widget holding
 * one QTableView and one PartsListModel per list, a top toolbar, a bottom panel and a context
 * menu. Most actions are created once and later found again with findChild by object name, so
 * names must stay unique. Line edits run through the model's change() with a PartsListEdits
 * function; the window then reselects the rows that come back and reports lines left unchanged.
 * The std::function members default to Qt dialogs and can be replaced. refreshCaptions is the
 * common last step, redrawing tab texts, counts, title and menu texts. Delivery-date and
 * mass-download runs share one ProgressOverlay.
 */
#include "PartsListWindow.h"

#include "PartsListDeleteAllDialog.h"
#include "PartsListEditDialog.h"
#include "PartsListHandovers.h"
#include "ProgressOverlay.h"
#include "desktop/ExternalTools.h"
#include "desktop/platform/Launcher.h"
#include "partslist/PartsListModel.h"
#include "widgets/AccessibleNames.h"
#include "widgets/BusyCursor.h"
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QPushButton>
#include <QDir>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Appended to the tooltip of each action in m_laterActions, which stay disabled.
constexpr auto kLaterHint = " — comes with a later version";

} // namespace

PartsListWindow::PartsListWindow(PartsLists &lists, QWidget *parent)
    : QWidget(parent)
    , m_lists(lists)
{
    setObjectName(QStringLiteral("PartListForm"));
    // Owned by the window; the owner fills its tools, launcher and callbacks before any hand-over
    // can run.
    m_handovers = new PartsListHandovers(this);
    setAcceptDrops(true);
    // Window managers report a drag as many moves; snapping waits until they stop.
    m_settle = new QTimer(this);
    // Each move or resize restarts the single-shot timer, so geometrySettled fires once, 250 ms
    // after the last of a burst.
    m_settle->setSingleShot(true);
    m_settle->setInterval(250);
    connect(m_settle, &QTimer::timeout, this, &PartsListWindow::geometrySettled);
    confirm = [this](const QString &title, const QString &question) {
        return QMessageBox::question(this, title, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    // Cancel gives nullopt, while OK with an empty field gives an empty string, so callers can
    // tell the two apart.
    askText = [this](const QString &title, const QString &prompt, const QString &text) -> std::optional<QString> {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, text, &ok);
        return ok ? std::optional<QString>(typed) : std::nullopt;
    };
    // Returns an empty string when the user cancels. Saving uses a dialog object so a name typed
    // without a suffix gets ".ZL+" appended.
    askFile = [this](const QString &title, const QString &proposed, bool save) {
        // A new profile has no folder yet, and a dialog given a missing one starts wherever the program was started.
        const QString folder = !profileFolder.isEmpty() && QDir().mkpath(profileFolder)
            ? profileFolder
            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString filter = QStringLiteral("Zelquist parts list files (*.ZL+)");
        if (save) {
            QFileDialog dialog(this, title, folder + u'/' + proposed, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(QStringLiteral("ZL+"));
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        }
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };
    showMessage = [this](const QString &title, const QString &text) { QMessageBox::warning(this, title, text); };
    askFolder = [this](const QString &title) { return QFileDialog::getExistingDirectory(this, title); };
    // Anything but OK, including closing the box, gives nullopt. OK gives the state of the check
    // box, which the box owns.
    askRoundUp = [this](const QString &title, const QString &text, const QString &checkBoxText) -> std::optional<bool> {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, this);
        QPushButton *ok = box.addButton(QMessageBox::Ok);
        auto *check = new QCheckBox(checkBoxText, &box);
        box.setCheckBox(check);
        box.exec();
        if (box.clickedButton() != ok)
            return std::nullopt;
        return check->isChecked();
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("SmartTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    m_stack = new QStackedWidget(this);
    // Tabs and stack pages are added in the same order, so tab index n - 1, stack index n - 1 and
    // list number n all name the same list.
    for (int n = 1; n <= PartsLists::Count; ++n) {
        m_tabs->addTab(Mnemonics::escaped(m_lists.caption(n)));
        m_stack->addWidget(buildTable(n));
    }
    buildTools();
    m_progress = new ProgressOverlay(this);
    // Both runs listen to the one cancel. Each cancel slot returns at once when its own run is not
    // active.
    connect(m_progress, &ProgressOverlay::cancelled, this, &PartsListWindow::cancelDeliveryDates);
    connect(m_progress, &ProgressOverlay::cancelled, this, &PartsListWindow::cancelMassDownload);
    layout->addWidget(m_tabs);
    // The toolbar and the bottom panel are found by the names buildTools gave them, so buildTools
    // has to run before these lookups.
    layout->addWidget(findChild<QToolBar *>(QStringLiteral("ToolBar1"))->parentWidget());
    layout->addWidget(m_stack, 1);
    layout->addWidget(findChild<QWidget *>(QStringLiteral("PanelBottom")));
    // refreshCaptions and selectionChanged look up context-menu actions, so the menu must exist
    // before setCurrent and the tab connection below run.
    buildContextMenu();

    // The tab index is zero-based and list numbers start at 1. The slot keeps PartsLists, the
    // stack, the captions and the enabled actions in step.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_lists.setCurrent(index + 1);
        m_stack->setCurrentIndex(index);
        refreshCaptions();
        selectionChanged();
    });
    connect(m_tabs, &QTabBar::customContextMenuRequested, this, &PartsListWindow::tabContextMenu);
    // The first addTab already made tab 0 current before this connection existed, so setCurrent
    // does the stack and caption update itself.
    setCurrent(m_lists.currentNumber());
    AccessibleNames::follow(this);
}

QTableView *PartsListWindow::buildTable(int number)
{
    auto *model = new PartsListModel(m_lists, number, this);
    // Models and views are stored at number - 1, matching the tab order.
    m_models[size_t(number - 1)] = model;
    auto *view = new QTableView(this);
    view->setObjectName(QStringLiteral("ListView%1").arg(number));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setShowGrid(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // Only the edit key opens a cell editor in place; a double click opens the line dialog
    // instead.
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setWordWrap(false);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    m_tables[size_t(number - 1)] = view;
    const PartsLists::List &list = m_lists.list(number);
    // Columns 0 to 19 take their saved widths. Columns 1 to 5 are kept at 10 px or more, while the
    // others may be 0 and so hidden. Example: a saved 0 for column 3 becomes 10.
    for (int column = 0; column < 20; ++column)
        view->setColumnWidth(column, qMax(column >= 1 && column <= 5 ? 10 : 0, list.widths[size_t(column)]));
    // Column 20 holds the line number and keeps its own width.
    view->setColumnWidth(20, list.lineNoWidth);
    view->horizontalHeader()->setMinimumSectionSize(10);

    connect(model, &PartsListModel::linesChanged, this, &PartsListWindow::refreshCaptions);
    connect(model, &PartsListModel::linesChanged, this, [this, number] { emit listEdited(number); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this, number] { emit listEdited(number); });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PartsListWindow::selectionChanged);
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &PartsListWindow::sortByColumn);
    // Every resize goes straight back into the list, so a later save or reload keeps the widths.
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this, number](int column, int, int size) {
        PartsLists::List &list = m_lists.list(number);
        if (column < 20)
            list.widths[size_t(column)] = size;
        else
            list.lineNoWidth = size;
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            editLine(index.row(), index.column());
    });
    // selectedRows reads the current table, which is the visible one that received the click.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        // The entries name how many lines they act on.
        const int selected = int(selectedRows().size());
        m_contextMenu->findChild<QAction *>(QStringLiteral("PartsListCut"))->setText(m_deleteSelected + QStringLiteral(" [%1]").arg(selected));
        m_copyToList->setTitle(m_currentSelection + QStringLiteral(" [%1] > ").arg(selected) + m_copyTo + QStringLiteral(".."));
        m_contextMenu->findChild<QMenu *>(QStringLiteral("PopupMenuQuantity"))
            ->setTitle(m_currentSelection + QStringLiteral(" [%1] > ").arg(selected) + m_columnTitles.value(0) + QStringLiteral(".."));
        // Kept for the Edit entry, which edits the cell under the point the menu was opened at.
        m_menuAt = at;
        m_contextMenu->popup(view->viewport()->mapToGlobal(at));
    });
    // The middle button edits the cell under it; Ctrl the cell last clicked.
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    // Scrolling ends an edit and forgets where the user clicked.
    for (QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this, view] { cancelCellEdit(view); });
    }
    return view;
}

QToolButton *PartsListWindow::toolButton(QToolBar *bar, const char *name, const QString &text)
{
    // The action is owned by the window and found later with findChild by its object name. The
    // returned button is its toolbar widget.
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    bar->addAction(action);
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    return button;
}

// A disabled action listed in m_laterActions; applyTexts keeps adding the hint to its tooltip.
QToolButton *PartsListWindow::laterButton(QToolBar *bar, const char *name, const QString &text)
{
    QToolButton *button = toolButton(bar, name, text);
    QAction *action = button->defaultAction();
    action->setEnabled(false);
    m_laterActions << action;
    action->setToolTip(text + QString::fromUtf8(kLaterHint));
    return button;
}

void PartsListWindow::buildTools()
{
    auto *top = new QWidget(this);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 4, 0);
    auto *bar = new QToolBar(top);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Stays disabled until selectionChanged sees a selected row.
    toolButton(bar, "Cut", QStringLiteral("Delete"))->defaultAction()->setEnabled(false);
    toolButton(bar, "DelAll", QStringLiteral("Delete all"));
    laterButton(bar, "Copy_Image", QStringLiteral("Copy all"));
    // Hidden here; selectionChanged shows it once more than one row is selected.
    laterButton(bar, "Compare", QStringLiteral("Compare"))->defaultAction()->setVisible(false);
    toolButton(bar, "BtnConsolidate", QStringLiteral("Consolidate"));
    laterButton(bar, "ExcelRun", QStringLiteral("Excel"));
    toolButton(bar, "ImageBasket", QStringLiteral("Basket"));
    // setToolVisibility decides whether the menu is attached or the button acts alone.
    QToolButton *cad = toolButton(bar, "BtnZUDEvevev", QStringLiteral("CAD"));
    m_cadMenu = new QMenu(cad);
    m_cadMenu->setObjectName(QStringLiteral("PopupMenuCADMultiPL"));
    const std::pair<const char *, const char *> cadEntries[] = {{"MenuItemCADMultiPL", "Norix CAD Basket"},
                                                                {"MenuItemEPLANDXFPL", "EPLAN DXF Download"},
                                                                {"MenuItemEPLANBasketPL", "EPLAN Basket"}};
    for (const auto &[name, text] : cadEntries)
        m_cadMenu->addAction(QString::fromLatin1(text))->setObjectName(QString::fromLatin1(name));
    toolButton(bar, "BtnCADComparePL", QStringLiteral("CAD compare"))->defaultAction()->setVisible(false);
    laterButton(bar, "BtnSPCCompare", QStringLiteral("Compare codes"))->defaultAction()->setVisible(false);
    QToolButton *draftix = toolButton(bar, "Add2Draftix", QStringLiteral("Draftix"));
    m_draftixMenu = new QMenu(draftix);
    m_draftixMenu->setObjectName(QStringLiteral("PopupMenuDraftix"));
    const std::tuple<const char *, const char *, ExternalTools::DraftixEdition> editions[] = {
        {"Draftix5Starter1", "Draftix 5 Starter", ExternalTools::DraftixEdition::Starter},
        {"Draftix5Professional1", "Draftix 5 Professional", ExternalTools::DraftixEdition::Professional}};
    for (const auto &[name, text, edition] : editions) {
        QAction *entry = m_draftixMenu->addAction(QString::fromLatin1(text));
        entry->setObjectName(QString::fromLatin1(name));
        // The chosen edition is set on the tools first, so the hand-over starts that edition with
        // the current list.
        connect(entry, &QAction::triggered, this, [this, edition] {
            if (m_handovers->tools)
                m_handovers->tools->chooseDraftix(edition);
            m_handovers->draftix(m_lists.current().lines);
        });
    }
    QToolButton *massDownload = toolButton(bar, "DownloadAllDatasheets", QStringLiteral("Data sheets"));
    auto *massMenu = new QMenu(massDownload);
    massMenu->setObjectName(QStringLiteral("PopupMenuMassDownload"));
    // The third value is the tag passed to massDownload, which turns it into kinds through
    // MassDownload::kindsOfTag. The entry with no name stands for a separator.
    const std::tuple<const char *, const char *, int> massEntries[] = {
        {"MassDownloadDataSheet", "Datasheet", 1},        {"MassDownloadRelDataSheet", "RelDataSheet", 2},
        {"DownloadPhoto", "Photo[jpg]", 4},               {"DownloadLineDrawing", "LineDrawing [PNG]", 5},
        {"DownloadSymbol", "Symbol [PNG]", 6},            {nullptr, nullptr, 0},
        {"MassDownloadData_and_RelDataSheet", "Data+RelData", 3}, {"MassDownload_Images", "Images", 7}};
    for (const auto &[name, text, tag] : massEntries) {
        if (!name) {
            massMenu->addSeparator();
            continue;
        }
        QAction *entry = massMenu->addAction(QString::fromLatin1(text));
        entry->setObjectName(QString::fromLatin1(name));
        entry->setData(tag);
        connect(entry, &QAction::triggered, this, [this, tag] { this->massDownload(tag); });
    }
    massDownload->setMenu(massMenu);
    // InstantPopup makes any press open the menu, so only the menu entries start downloads.
    massDownload->setPopupMode(QToolButton::InstantPopup);
    toolButton(bar, "ButtonDeliveryDatePartsList", QStringLiteral("Delivery dates"));
    laterButton(bar, "QuickAddButton", QStringLiteral("Quick add"));
    m_count = new QLabel(top);
    m_count->setObjectName(QStringLiteral("LblNoOfItemsInPartslist"));
    topLayout->addWidget(bar, 1);
    topLayout->addWidget(m_count);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(4, 0, 0, 0);
    m_lineNo = new QLabel(bottom);
    m_lineNo->setObjectName(QStringLiteral("LblLineNo"));
    m_lineNo->setMinimumWidth(30);
    auto *tools = new QToolBar(bottom);
    tools->setObjectName(QStringLiteral("ToolBarBottom"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QToolButton *first = toolButton(tools, "SortFirst", QStringLiteral("⤒"));
    QToolButton *up = toolButton(tools, "BtnSortUp", QStringLiteral("▲"));
    QToolButton *down = toolButton(tools, "BtnSortDown", QStringLiteral("▼"));
    QToolButton *last = toolButton(tools, "SortLast", QStringLiteral("⤓"));
    tools->addSeparator()->setObjectName(QStringLiteral("SeparatorConfigurations"));
    laterButton(tools, "Export_To_xQVR", QStringLiteral("Export configurations"))->defaultAction()->setVisible(false);
    laterButton(tools, "Import_From_xQVR", QStringLiteral("Import configurations"))->defaultAction()->setVisible(false);
    laterButton(tools, "SAPXLS_Export", QStringLiteral("SAP"))->defaultAction()->setVisible(false);
    toolButton(tools, "ButtonAutoFit", QStringLiteral("Fit columns"));
    toolButton(tools, "ButtonLoadPL", QStringLiteral("Load"));
    toolButton(tools, "ButtonSavePL", QStringLiteral("Save"));
    laterButton(tools, "ButtonSaveNorixFormat", QStringLiteral("Norix format"));
    laterButton(tools, "ButtonICCheck", QStringLiteral("Check codes"));
    auto *alignment = new QToolButton(bottom);
    alignment->setObjectName(QStringLiteral("ButtonPLAlignment"));
    alignment->setText(QStringLiteral("Placement"));
    alignment->setPopupMode(QToolButton::InstantPopup);
    auto *placements = new QMenu(alignment);
    placements->setObjectName(QStringLiteral("PopupMenuPartListAlignment"));
    const QStringList placementTexts{QStringLiteral("Integrated"), QStringLiteral("Top"),    QStringLiteral("Left"),
                                     QStringLiteral("Right"),      QStringLiteral("Bottom"), QStringLiteral("None")};
    // The index i is both the Placement value that is emitted and the index into placementKeys(),
    // so the text list, the enum and the keys have to keep one order.
    for (int i = 0; i < placementTexts.size(); ++i) {
        QAction *entry = placements->addAction(placementTexts[i]);
        entry->setObjectName(QStringLiteral("Menu") +
                             UserOptions::placementKeys()[size_t(i)]->name.toString());
        connect(entry, &QAction::triggered, this, [this, i] { emit placementChosen(Placement(i)); });
    }
    alignment->setMenu(placements);
    bottomLayout->addWidget(m_lineNo);
    bottomLayout->addWidget(tools, 1);
    bottomLayout->addWidget(alignment);

    // Connects by object name. Each name used below was given to an action earlier in this method.
    const auto on = [this](const char *name, auto slot) {
        connect(findChild<QAction *>(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("Cut", [this] { deleteSelected(); });
    on("DelAll", [this] { openDeleteAllDialog(); });
    on("BtnConsolidate", [this] { consolidate(); });
    on("ImageBasket", [this] { addToBasket(); });
    // With no menu attached, the CAD button itself starts the CAD basket, just like its first menu
    // entry.
    on("BtnZUDEvevev", [this] { cadBasket(); });
    on("MenuItemCADMultiPL", [this] { cadBasket(); });
    on("MenuItemEPLANDXFPL", [this] { eplan(QStringLiteral("GetDXF")); });
    on("MenuItemEPLANBasketPL", [this] { eplan(QStringLiteral("AddToBasket")); });
    on("BtnCADComparePL", [this] { compareInCad(); });
    on("Add2Draftix", [this] { chooseDraftix(); });
    on("ButtonDeliveryDatePartsList", [this] { deliveryDates(); });
    on("SortFirst", [this] { moveSelected(QStringLiteral("first")); });
    on("SortLast", [this] { moveSelected(QStringLiteral("last")); });
    on("ButtonAutoFit", [this] { autoFit(); });
    on("ButtonLoadPL", [this] { loadFileIntoCurrent(); });
    on("ButtonSavePL", [this] { saveCurrentToFile(); });
    // Held down, the move buttons repeat: once at once, then after 700 ms, then every 200 ms.
    for (QToolButton *button : {up, down}) {
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(700);
        button->setAutoRepeatInterval(200);
        const QString how = button == up ? QStringLiteral("up") : QStringLiteral("down");
        connect(button->defaultAction(), &QAction::triggered, this, [this, how] { moveSelected(how); });
    }
    // All four move buttons stay disabled until a row is selected.
    for (QToolButton *button : {first, up, down, last})
        button->defaultAction()->setEnabled(false);
}

void PartsListWindow::buildContextMenu()
{
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("PopupMenuPartsList"));
    // An entry with keys is also added to the window, so its shortcut works without the menu being
    // open. WidgetWithChildrenShortcut limits it to times when focus is inside the window.
    const auto entry = [this](QMenu *menu, const char *name, const QString &text, const QKeySequence &keys, auto slot) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    entry(m_contextMenu, "PartsListAutoFit", QStringLiteral("Fit column widths"), {}, [this] { autoFit(); });
    // Does nothing when no menu position has been stored yet.
    entry(m_contextMenu, "PartsListEdit", QStringLiteral("Edit"), {}, [this] {
        if (m_menuAt)
            editCellAt(*m_menuAt);
    });
    m_contextMenu->addSeparator();
    entry(m_contextMenu, "PartsListCut", QStringLiteral("Delete"), QKeySequence::Delete, [this] { deleteSelected(); });
    entry(m_contextMenu, "PartsListDeleteAll", QStringLiteral("Delete all"), QKeySequence(Qt::CTRL | Qt::Key_X),
          [this] { openDeleteAllDialog(); });
    m_contextMenu->addSeparator();
    m_copyToList = m_contextMenu->addMenu(QStringLiteral("Copy to"));
    m_copyToList->menuAction()->setObjectName(QStringLiteral("CopyToList"));
    for (int n = 1; n <= PartsLists::Count; ++n) {
        QAction *copy = m_copyToList->addAction(Mnemonics::escaped(m_lists.caption(n)));
        copy->setObjectName(QStringLiteral("CopyToList%1").arg(n));
        connect(copy, &QAction::triggered, this, [this, n] { copySelectedTo(n); });
    }
    QMenu *quantity = m_contextMenu->addMenu(QStringLiteral("Quantity"));
    quantity->setObjectName(QStringLiteral("PopupMenuQuantity"));
    quantity->menuAction()->setObjectName(QStringLiteral("CurrentSelectionQuantity"));
    // Each factor's tooltip carries its number.
    for (const int factor : {2, 3, 4, 5, 10}) {
        QAction *times = quantity->addAction(QStringLiteral("x %1").arg(factor));
        times->setToolTip(QString::number(factor));
        connect(times, &QAction::triggered, this, [this, factor] { multiplySelected(factor); });
    }
    quantity->addSeparator();
    QAction *asked = quantity->addAction(QStringLiteral("x ...."));
    asked->setToolTip(QStringLiteral("0"));
    // A cancelled prompt does nothing. Text that is not a whole number becomes 0. Example: "abc"
    // gives 0 and "-3" gives -3, and multiplySelected refuses both with a message.
    connect(asked, &QAction::triggered, this, [this, asked] {
        const std::optional<QString> typed = askText(asked->text().remove(u'&'), QStringLiteral("x"), QString());
        bool ok = false;
        const int factor = typed ? typed->trimmed().toInt(&ok) : 0;
        if (typed)
            multiplySelected(ok ? factor : 0); // anything else is refused there
    });
    m_contextMenu->addSeparator();
    // Shown by selectionChanged like the toolbar's Compare, but not connected to anything.
    QAction *compare = m_contextMenu->addAction(QStringLiteral("Compare"));
    compare->setObjectName(QStringLiteral("PartsListCompare"));
    compare->setVisible(false);
    entry(m_contextMenu, "ConsolidateSameItems", QStringLiteral("Consolidate"), {}, [this] { consolidate(); });
    entry(m_contextMenu, "AdjusttoPackagingUnits", QStringLiteral("Round up to packing units"), {}, [this] { roundUp(); });
    m_contextMenu->addSeparator();
    entry(m_contextMenu, "PartsListAdd2Basket", QStringLiteral("Basket"), QKeySequence(Qt::CTRL | Qt::Key_B),
          [this] { addToBasket(); });
    // Disabled entries with shortcuts set. They are not added to the window and go into
    // m_laterActions.
    const std::tuple<const char *, const char *, QKeySequence> laterEntries[] = {
        {"PartsListCopyAll", "Copy all", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"PartsListExportToSap", "SAP", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"PartsListExporttoExcel", "Excel", QKeySequence(Qt::CTRL | Qt::Key_E)}};
    for (const auto &[name, text, keys] : laterEntries) {
        QAction *later = m_contextMenu->addAction(QString::fromLatin1(text));
        later->setObjectName(QString::fromLatin1(name));
        later->setShortcut(keys);
        later->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        later->setEnabled(false);
        m_laterActions << later;
        later->setToolTip(QString::fromLatin1(text) + QString::fromUtf8(kLaterHint));
    }
    entry(m_contextMenu, "PartsListAddToDraftix", QStringLiteral("Draftix"), QKeySequence(Qt::CTRL | Qt::Key_F),
          [this] { addToDraftix(); });
    entry(m_contextMenu, "MNUCAD", QStringLiteral("CAD"), {}, [this] { cadBasket(); });
    // Hidden until setToolVisibility shows it in internal mode.
    m_contextMenu->findChild<QAction *>(QStringLiteral("PartsListExportToSap"))->setVisible(false);
    m_contextMenu->addSeparator();
    // Each object name doubles as the entry's text. Like the toolbar arrows, the entries stay
    // disabled until a row is selected.
    for (const auto &[name, how] : {std::pair{"First", "first"}, std::pair{"SortUp", "up"}, std::pair{"SortDown", "down"},
                                    std::pair{"Last", "last"}}) {
        const QString direction = QString::fromLatin1(how);
        entry(m_contextMenu, name, QString::fromLatin1(name), {}, [this, direction] { moveSelected(direction); })
            ->setEnabled(false);
    }
}

void PartsListWindow::setTexts(const QString &label, const QStringList &columnTitles)
{
    m_label = label;
    m_columnTitles = columnTitles;
    // Each model gets the titles for its header.
    for (PartsListModel *model : m_models)
        model->setColumnTitles(columnTitles);
    refreshCaptions();
}

// text(line) returns the text kept under that number; an empty result means there is none, and the
// current caption stays.
void PartsListWindow::applyTexts(const std::function<QString(int line)> &text)
{
    // Buttons show the words their hints carry; those still to come keep saying so.
    static const std::pair<const char *, int> kButtons[] = {
        {"Cut", 145},          {"DelAll", 149},         {"Copy_Image", 162},         {"BtnConsolidate", 152},
        {"ExcelRun", 163},     {"ImageBasket", 89},     {"BtnZUDEvevev", 178},       {"BtnCADComparePL", 179},
        {"BtnSPCCompare", 221}, {"Add2Draftix", 222},   {"DownloadAllDatasheets", 180}, {"ButtonDeliveryDatePartsList", 118},
        {"QuickAddButton", 106}, {"ButtonAutoFit", 155}, {"ButtonLoadPL", 165},      {"ButtonSavePL", 164},
        {"ButtonSaveNorixFormat", 166}, {"ButtonICCheck", 236}, {"SAPXLS_Export", 167}, {"Export_To_xQVR", 168},
        {"Import_From_xQVR", 169}, {"Compare", 33}};
    for (const auto &[name, line] : kButtons) {
        QAction *action = findChild<QAction *>(QString::fromLatin1(name));
        const QString caption = text(line);
        if (!action || caption.isEmpty())
            continue;
        action->setText(caption);
        // A disabled action in m_laterActions gets the hint; any other gets the plain caption.
        action->setToolTip(action->isEnabled() || !m_laterActions.contains(action) ? caption : caption + QString::fromUtf8(kLaterHint));
    }
    // Runs after the captions are set, so every pending action's tooltip is its current text plus
    // the hint.
    for (QAction *later : std::as_const(m_laterActions))
        later->setToolTip(later->text() + QString::fromUtf8(kLaterHint));
    if (auto *alignment = findChild<QToolButton *>(QStringLiteral("ButtonPLAlignment"))) {
        alignment->setText(text(73));
        alignment->setToolTip(text(73));
    }
    // A table without the line keeps the built-in English rather than an empty caption.
    const auto take = [&text](QString &into, int line) {
        if (QString t = text(line); !t.isEmpty())
            into = std::move(t);
    };
    take(m_deleteSelected, 145);
    take(m_actionNames[0], 162);
    take(m_actionNames[1], 163);
    take(m_actionNames[2], 89);
    take(m_actionNames[3], 178);
    take(m_currentSelection, 146);
    take(m_consolidate, 152);
    take(m_rename, 148);
    take(m_sortBy, 160);
    take(m_sortWarning, 161);
    take(m_copyTo, 147);
    take(m_quantity, 25);
    take(deleteAllTexts.deleteAllItems, 149);
    take(deleteAllTexts.resetNames, 151);
    take(editCaptions.getDataForPartNo, 175);
    take(editCaptions.getDataForType, 176);
    take(editCaptions.configureAgain, 177);
    // The base texts only; the context-menu handler appends the selection counts each time the
    // menu opens.
    m_contextMenu->findChild<QAction *>(QStringLiteral("PartsListCut"))->setText(m_deleteSelected);
    m_copyToList->setTitle(m_copyTo);
    m_contextMenu->findChild<QMenu *>(QStringLiteral("PopupMenuQuantity"))->setTitle(m_quantity);
    refreshCaptions();
    AccessibleNames::follow(this); // the window may stand on its own, out of the main window's passes
}

// A name that is not found is skipped, so a missing action hides nothing and fails nothing.
void PartsListWindow::setToolVisibility(const ToolVisibility &tools)
{
    m_tools = tools;
    const auto show = [this](const char *name, bool shown) {
        if (QAction *action = findChild<QAction *>(QString::fromLatin1(name)))
            action->setVisible(shown);
    };
    for (const char *name : {"SAPXLS_Export", "PartsListExportToSap"})
        show(name, tools.internalMode);
    for (const char *name : {"Export_To_xQVR", "Import_From_xQVR", "SeparatorConfigurations"})
        show(name, tools.configuratorInstalled);
    for (const char *name : {"ImageBasket", "PartsListAdd2Basket"})
        show(name, tools.basket);
    for (const char *name : {"Add2Draftix", "PartsListAddToDraftix"})
        show(name, tools.draftix);
    for (const char *name : {"BtnZUDEvevev", "MNUCAD"})
        show(name, tools.cadBasket);
    show("MenuItemCADMultiPL", tools.cadBasketEntry);
    for (const char *name : {"Draftix5Starter1", "Draftix5Professional1"})
        show(name, tools.draftixEditions);
    for (const char *name : {"MenuItemEPLANDXFPL", "MenuItemEPLANBasketPL"})
        show(name, tools.eplan);
    // Without the EPLAN entries the button starts the CAD basket itself.
    auto *cad = qobject_cast<QToolButton *>(findChild<QToolBar *>(QStringLiteral("ToolBar1"))
                                                ->widgetForAction(findChild<QAction *>(QStringLiteral("BtnZUDEvevev"))));
    cad->setMenu(tools.eplan ? m_cadMenu : nullptr);
    // With no menu, DelayedPopup lets a plain click trigger the button's action, which starts the
    // CAD basket.
    cad->setPopupMode(tools.eplan ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
    // Runs again because the compare button also depends on m_tools.cadCompare.
    selectionChanged();
}

void PartsListWindow::setTableFont(const QFont &font)
{
    for (QTableView *view : m_tables) {
        view->setFont(font);
        // Row height follows the new font, with the same 6 px of padding as in buildTable.
        view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    }
}

void PartsListWindow::setCurrent(int number)
{
    m_lists.setCurrent(number);
    if (m_tabs->currentIndex() != number - 1)
        m_tabs->setCurrentIndex(number - 1); // follows up through currentChanged
    // Set here as well, because when the tab is already current, currentChanged does not fire.
    m_stack->setCurrentIndex(number - 1);
    refreshCaptions();
}

void PartsListWindow::refreshCaptions()
{
    for (int n = 1; n <= PartsLists::Count; ++n) {
        m_tabs->setTabText(n - 1, Mnemonics::escaped(m_lists.caption(n)));
        if (QTableView *view = table(n))
            view->setAccessibleName(m_lists.caption(n));
        if (QAction *copy = findChild<QAction *>(QStringLiteral("CopyToList%1").arg(n)))
            copy->setText(Mnemonics::escaped(m_lists.caption(n)));
    }
    // The count label reads "selected/total". Example: one line selected out of 12 shows "1/12 "
    // and a line number of its row + 1. A different number of selected lines leaves the line
    // number empty.
    const PartsLists::List &list = m_lists.current();
    const std::vector<int> selected = selectedRows();
    m_lineNo->setText(selected.size() == 1 ? QString::number(selected.front() + 1) : QString());
    m_count->setText(QStringLiteral("%1/%2 ").arg(selected.size()).arg(list.lines.size()));
    setWindowTitle(m_label + QStringLiteral(" - ") + m_lists.caption(m_lists.currentNumber()));
    // The menu's actions name the list they act on.
    const QString tab = Mnemonics::escaped(m_lists.caption(m_lists.currentNumber()));
    const std::pair<const char *, QString> named[] = {{"PartsListCopyAll", m_actionNames.value(0)},
                                                      {"PartsListExporttoExcel", m_actionNames.value(1)},
                                                      {"PartsListAdd2Basket", m_actionNames.value(2)},
                                                      {"MNUCAD", m_actionNames.value(3)},
                                                      {"PartsListAddToDraftix", QStringLiteral("Draftix")},
                                                      {"PartsListExportToSap", QStringLiteral("Norix SAP Export - PS Module")}};
    for (const auto &[name, action] : named) {
        if (QAction *entry = m_contextMenu->findChild<QAction *>(QString::fromLatin1(name)))
            entry->setText(tab + QStringLiteral(" > ") + action);
    }
    emit captionsChanged();
}

// Returns rows of the visible table, sorted ascending so they come in list order whatever order
// the user picked them in. Returns nothing while there is no table or selection model.
std::vector<int> PartsListWindow::selectedRows() const
{
    std::vector<int> rows;
    const QTableView *view = currentTable();
    if (!view || !view->selectionModel())
        return rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Whole rows are selected, replacing the old selection. The first row becomes current without
// changing the selection, and the view scrolls to it.
void PartsListWindow::selectRows(const std::vector<int> &rows)
{
    QTableView *view = currentTable();
    QItemSelection selection;
    for (const int row : rows)
        selection.select(view->model()->index(row, 0), view->model()->index(row, PartsListLine::ColumnCount - 1));
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty()) {
        view->selectionModel()->setCurrentIndex(view->model()->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
        view->scrollTo(view->model()->index(rows.front(), 0));
    }
}

// Enables the delete and move actions and shows the compare actions that fit the number of
// selected rows.
void PartsListWindow::selectionChanged()
{
    const std::vector<int> rows = selectedRows();
    const bool any = !rows.empty();
    for (const char *name : {"Cut", "SortFirst", "BtnSortUp", "BtnSortDown", "SortLast", "First", "SortUp", "SortDown", "Last"})
        findChild<QAction *>(QString::fromLatin1(name))->setEnabled(any);
    const bool several = rows.size() > 1;
    findChild<QAction *>(QStringLiteral("Compare"))->setVisible(several);
    findChild<QAction *>(QStringLiteral("PartsListCompare"))->setVisible(several);
    // The two-product comparisons: CAD where the main window offers it, codes where both products have a code tool.
    const bool pair = rows.size() == 2;
    findChild<QAction *>(QStringLiteral("BtnCADComparePL"))->setVisible(pair && m_tools.cadCompare);
    // Without the idCodeToolListed callback the code comparison stays hidden; with it, both
    // selected part numbers must pass.
    bool codes = pair && idCodeToolListed;
    for (const int row : rows)
        codes = codes && idCodeToolListed(model(m_lists.currentNumber())->line(row)[PartsListLine::PartNo]);
    findChild<QAction *>(QStringLiteral("BtnSPCCompare"))->setVisible(codes);
    refreshCaptions();
    // Only a single selected line is announced to the owner.
    if (rows.size() == 1)
        emit lineChosen(model(m_lists.currentNumber())->line(rows.front()));
}

void PartsListWindow::editLine(int row, int column)
{
    PartsListModel *current = model(m_lists.currentNumber());
    // Rows outside the current model are ignored.
    if (row < 0 || row >= current->rowCount())
        return;
    PartsListEditDialog::Lookup lookup;
    // Only lookUp is passed on, so configureShown stays false and configureAgain stays unset.
    lookup.lookUp = lookUp;
    auto *dialog = new PartsListEditDialog(*current, row, column, lookup, this);
    m_editDialog = dialog;
    dialog->setCaptions(editCaptions);
    // open() shows the dialog window-modally and returns at once. The dialog deletes itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // When the dialog moves to another line, the table selects that line and scrolls to it.
    connect(dialog, &PartsListEditDialog::rowChanged, this, [this](int line) { selectRows({line}); });
    connect(dialog, &PartsListEditDialog::lineLost, this, [this] {
        showMessage(m_label, QStringLiteral("The list changed while one of its lines was being edited. "
                                            "The dialog closed; its changes were not written."));
    });
    connect(dialog, &QDialog::finished, this, &PartsListWindow::refreshCaptions);
    dialog->open();
}

// commitData writes the open editor's text into the model, and closeEditor with NoHint then closes
// that editor. The line dialog is accepted, which writes its fields.
void PartsListWindow::commitEdits()
{
    for (QTableView *view : m_tables) {
        // The cell editor opens on the current cell; the view hands out editors as index widgets.
        if (QWidget *editor = view->indexWidget(view->currentIndex())) {
            emit view->itemDelegate()->commitData(editor);
            emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    if (m_editDialog && m_editDialog->isVisible())
        m_editDialog->accept();
}

void PartsListWindow::openDeleteAllDialog()
{
    // An open cell editor is committed first.
    if (QWidget *focused = QApplication::focusWidget(); focused && focused->parentWidget() == currentTable()->viewport())
        focused->clearFocus();
    std::array<QString, PartsLists::Count> captions;
    for (int n = 1; n <= PartsLists::Count; ++n)
        captions[size_t(n - 1)] = Mnemonics::escaped(m_lists.caption(n));
    auto *dialog = new PartsListDeleteAllDialog(captions, m_lists.currentNumber(), deleteAllTexts, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Names are reset before each list is cleared. Captions are refreshed once, after all checked
    // lists are done.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const PartsListDeleteAllDialog::Checked checked = dialog->checkedLists();
        const bool reset = dialog->resetNames();
        for (int n = 1; n <= PartsLists::Count; ++n) {
            if (!checked[size_t(n - 1)])
                continue;
            if (reset)
                m_lists.list(n).name = m_lists.resetName(n);
            clearList(n);
        }
        refreshCaptions();
    });
    dialog->open();
}

void PartsListWindow::addLines(int number, std::vector<PartsListLine> lines)
{
    PartsListModel *target = model(number);
    // New lines go after the last one. Example: 10 rows plus 3 new lines scrolls to row 12.
    const int first = target->rowCount();
    const int count = int(lines.size());
    target->append(std::move(lines));
    if (count > 0)
        table(number)->scrollTo(target->index(first + count - 1, 0));
}

void PartsListWindow::clearList(int number)
{
    // Going through change() lets the model tell its view about the change.
    model(number)->change([](PartsListEdits::Lines &lines) { lines.clear(); });
}

void PartsListWindow::deleteSelected()
{
    // With a cell open, Delete clears its text rather than the lines.
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        editor && editor->parentWidget() == currentTable()->viewport()) {
        editor->clear();
        return;
    }
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    // The result is the row to select after the removal; a negative value selects nothing.
    const int next = model(m_lists.currentNumber())->change([&rows](PartsListEdits::Lines &lines) {
        return PartsListEdits::removeRows(lines, rows);
    });
    if (next >= 0)
        selectRows({next});
}

// What the user learns of quantities an edit left alone because they would leave the range a quantity has.
static QString quantitiesLeft(int count, const QString &why)
{
    return (count == 1 ? QStringLiteral("1 line was left as it was") : QStringLiteral("%1 lines were left as they were").arg(count))
        + QStringLiteral(": %1 would leave the range of quantities, 1 to %2.").arg(why).arg(PartsListEdits::MaxQuantity);
}

void PartsListWindow::consolidate()
{
    if (!confirm(m_consolidate, m_consolidate + u'?'))
        return;
    // Lines whose merged quantity would leave the range are counted in outOfRange and reported,
    // not changed.
    const PartsListEdits::Consolidation done = model(m_lists.currentNumber())->change(
        [](PartsListEdits::Lines &lines) { return PartsListEdits::consolidate(lines); });
    if (done.outOfRange > 0)
        showMessage(m_consolidate, quantitiesLeft(done.outOfRange, QStringLiteral("the sum")));
}

void PartsListWindow::roundUp()
{
    // Runs without asking; the count that comes back is the number of lines left as they were.
    const int left = model(m_lists.currentNumber())->change(
        [](PartsListEdits::Lines &lines) { return PartsListEdits::roundUpToPackingUnits(lines); });
    if (left > 0)
        showMessage(QStringLiteral("Round up to packing units"), quantitiesLeft(left, QStringLiteral("the rounded quantity")));
}

void PartsListWindow::addToBasket()
{
    constexpr std::size_t kMostLinesForOrderingPlatform = 100;
    if (!openBasket)
        return;
    const PartsLists::List &list = m_lists.current();
    const bool orderingPlatform = basketToOrderingPlatform && basketToOrderingPlatform();
    // This limit is checked before the empty test. A list of exactly 100 lines still passes; 101
    // is refused.
    if (orderingPlatform && list.lines.size() > kMostLinesForOrderingPlatform) {
        showMessage(QStringLiteral("More than 100 items in parts list"),
                    QStringLiteral("Add to OSP only works with less than 100 items. Please reduce your list and try again."));
        return;
    }
    if (list.lines.empty())
        return;
    bool roundUp = false;
    if (orderingPlatform) {
        const QString hint = m_actionNames.value(2) + QStringLiteral(" (OSP)");
        // The check box borrows the round-up menu entry's current text, so it follows the loaded
        // captions.
        const QAction *adjust = m_contextMenu->findChild<QAction *>(QStringLiteral("AdjusttoPackagingUnits"));
        const std::optional<bool> answer =
            askRoundUp(hint + QStringLiteral(": ") + list.name,
                       QStringLiteral("Check below to roundup the quantity to fit the packaging unit"),
                       adjust->text());
        // Closing the prompt without OK cancels the whole hand-over.
        if (!answer)
            return;
        roundUp = *answer;
    }
    openBasket(list.lines, m_lists.caption(m_lists.currentNumber()), roundUp);
}

void PartsListWindow::cadBasket()
{
    m_handovers->cadBasket(m_lists.current().lines);
}

void PartsListWindow::eplan(const QString &method)
{
    m_handovers->eplan(m_lists.current().lines, method);
}

void PartsListWindow::chooseDraftix()
{
    // With editions offered, the edition menu opens at the cursor and its entries do the
    // hand-over. Otherwise the current list goes over at once.
    if (m_tools.draftixEditions)
        m_draftixMenu->popup(QCursor::pos());
    else
        addToDraftix();
}

void PartsListWindow::addToDraftix()
{
    m_handovers->draftix(m_lists.current().lines);
}

void PartsListWindow::compareInCad()
{
    std::vector<PartsListLine> selected;
    // Rows come sorted, so the comparison gets the selected lines in list order.
    for (const int row : selectedRows())
        selected.push_back(model(m_lists.currentNumber())->line(row));
    m_handovers->cadComparison(selected);
}

void PartsListWindow::multiplySelected(int factor)
{
    // Catches 0 and negatives, including the 0 the typed-factor entry passes for unreadable text.
    if (factor < 1) {
        showMessage(QStringLiteral("Quantity"), QStringLiteral("The factor must be a whole number from 1 to %1.")
                                                    .arg(PartsListEdits::MaxQuantity));
        return;
    }
    const std::vector<int> rows = selectedRows();
    const int left = model(m_lists.currentNumber())->change([&rows, factor](PartsListEdits::Lines &lines) {
        return PartsListEdits::multiply(lines, rows, factor);
    });
    // The same row numbers are selected again after the change.
    selectRows(rows);
    if (left > 0)
        showMessage(QStringLiteral("Quantity"), quantitiesLeft(left, QStringLiteral("the product")));
}

void PartsListWindow::copySelectedTo(int number)
{
    std::vector<PartsListLine> copies;
    // The target may be the current list; the copies are then appended after its last line.
    for (const int row : selectedRows())
        copies.push_back(model(m_lists.currentNumber())->line(row));
    addLines(number, std::move(copies));
}

void PartsListWindow::moveSelected(const QString &how)
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    // Any text other than "up", "down" or "first" moves the lines last. The model returns where
    // the moved lines now are.
    const std::vector<int> after = model(m_lists.currentNumber())->change([&rows, &how](PartsListEdits::Lines &lines) {
        if (how == u"up")
            return PartsListEdits::moveUp(lines, rows);
        if (how == u"down")
            return PartsListEdits::moveDown(lines, rows);
        if (how == u"first")
            return PartsListEdits::moveFirst(lines, rows);
        return PartsListEdits::moveLast(lines, rows);
    });
    selectRows(after);
    // selectRows scrolls to the first moved line, so moving last scrolls on to the final one.
    if (how == u"last" && !after.empty())
        currentTable()->scrollTo(model(m_lists.currentNumber())->index(after.back(), 0));
}

void PartsListWindow::sortByColumn(int column)
{
    const QString caption = m_columnTitles.value(column, QString::number(column));
    // A refused confirmation changes nothing, not even the stored direction.
    if (!confirm(m_sortBy, m_sortBy + QStringLiteral(" >%1<\r\n\r\n").arg(caption) + m_sortWarning))
        return;
    // Clicking the same column again reverses the order, and a new column starts ascending.
    // Example: column 3 gives ascending, column 3 again gives descending, column 5 gives
    // ascending.
    m_descending = column == m_previousSortColumn ? !m_descending : false;
    m_previousSortColumn = column;
    m_sortColumn = column;
    const bool descending = m_descending;
    model(m_lists.currentNumber())->change([column, descending](PartsListEdits::Lines &lines) {
        PartsListEdits::sortByColumn(lines, column, descending);
    });
    QHeaderView *header = currentTable()->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void PartsListWindow::autoFit()
{
    QTableView *view = currentTable();
    // Every column but the last, the line number, fits its contents. No column ends narrower than
    // its title plus 16 px.
    for (int column = 0; column < PartsListLine::ColumnCount - 1; ++column) {
        view->resizeColumnToContents(column);
        const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
        const int header = view->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16;
        view->setColumnWidth(column, qMax(view->columnWidth(column), header));
    }
}

void PartsListWindow::saveCurrentToFile()
{
    // The list name is proposed as the file name; an empty path means the user cancelled.
    const QString path = askFile(QStringLiteral("Save parts list"), m_lists.current().name, true);
    if (path.isEmpty())
        return;
    const BusyCursor busy;
    const PartsListStorage::FileResult result = PartsListStorage::saveFile(path, m_lists.current());
    if (!result.ok)
        showMessage(QStringLiteral("Save parts list"), result.error);
    refreshCaptions();
}

void PartsListWindow::loadFileIntoCurrent()
{
    const QString path = askFile(QStringLiteral("Load parts list"), QString(), false);
    if (!path.isEmpty())
        loadFiles({path});
}

void PartsListWindow::loadFiles(const QStringList &paths)
{
    const BusyCursor busy;
    PartsListModel *current = model(m_lists.currentNumber());
    for (const QString &path : paths) {
        // Read aside first: a file that cannot be read leaves the list, its view and an open edit alone.
        PartsLists::List loaded = m_lists.current();
        const PartsListStorage::FileResult result = PartsListStorage::loadFile(path, loaded, addInfo);
        // Swapping the loaded list in through change() lets the model report the new lines to the
        // view.
        if (result.ok)
            current->change([&](PartsListEdits::Lines &) { m_lists.current() = std::move(loaded); });
        if (!result.ok)
            showMessage(QStringLiteral("Load parts list"), result.error);
        else if (!result.problem.isEmpty())
            showMessage(QStringLiteral("Load parts list"), path + QStringLiteral(": ") + result.problem);
    }
    const PartsLists::List &list = m_lists.current();
    QTableView *view = currentTable();
    // Widths are taken from the list as loaded, without the 10 px minimum that buildTable applies.
    for (int column = 0; column < 20; ++column)
        view->setColumnWidth(column, list.widths[size_t(column)]);
    refreshCaptions();
}

void PartsListWindow::renameList(int number)
{
    const std::optional<QString> name =
        askText(m_rename, QStringLiteral("Name"), m_lists.list(number).name);
    // Cancel keeps the old name; an empty name is accepted.
    if (!name)
        return;
    m_lists.list(number).name = *name;
    refreshCaptions();
    emit listEdited(number);
}

void PartsListWindow::tabContextMenu(const QPoint &at)
{
    const int tab = m_tabs->tabAt(at);
    // The menu is built once and refilled each time. clear() deletes the actions it owns, together
    // with their connections.
    if (!m_tabMenu) {
        m_tabMenu = new QMenu(this);
        m_tabMenu->setObjectName(QStringLiteral("PopupMenuTabs"));
    }
    m_tabMenu->clear();
    // Renaming is offered only when the click was on a tab; the entries for switching lists are
    // always there.
    if (tab >= 0) {
        QAction *rename = m_tabMenu->addAction(m_rename + QStringLiteral(" >%1<").arg(Mnemonics::escaped(m_lists.list(tab + 1).name)));
        rename->setObjectName(QStringLiteral("RenameList"));
        connect(rename, &QAction::triggered, this, [this, tab] { renameList(tab + 1); });
        m_tabMenu->addSeparator();
    }
    for (int n = 1; n <= PartsLists::Count; ++n) {
        QAction *show = m_tabMenu->addAction(Mnemonics::escaped(m_lists.caption(n)));
        connect(show, &QAction::triggered, this, [this, n] { setCurrent(n); });
    }
    m_tabMenu->popup(m_tabs->mapToGlobal(at));
}

bool PartsListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only events of the visible table are handled; events of the other tables pass through
    // unchanged.
    QTableView *view = currentTable();
    if (watched == view->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Every press is remembered for the Ctrl shortcut, whichever button made it.
        m_lastClick = mouse->position().toPoint();
        if (mouse->button() == Qt::MiddleButton) {
            editCellAt(mouse->position().toPoint());
            // Consumed, so the middle button neither selects nor moves the current cell itself.
            return true;
        }
    }
    if (watched == view->viewport() && event->type() == QEvent::Wheel)
        cancelCellEdit(view); // also when the list is at its end and does not scroll
    if (watched == view && event->type() == QEvent::KeyPress) {
        // Ctrl alone opens the cell last clicked.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeats are skipped, so holding Ctrl opens the editor only once.
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat() && m_lastClick)
            editCellAt(*m_lastClick);
    }
    // Everything else passes on, including the presses recorded above.
    return QWidget::eventFilter(watched, event);
}

void PartsListWindow::cancelCellEdit(QTableView *view)
{
    // Forgets the last click, so a later Ctrl press opens nothing until the next click.
    m_lastClick.reset();
    // RevertModelCache closes the editor without writing its text.
    if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()); editor && editor->parentWidget() == view->viewport())
        emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void PartsListWindow::editCellAt(const QPoint &at)
{
    QTableView *view = currentTable();
    const QModelIndex index = view->indexAt(at);
    // A point outside any cell does nothing.
    if (!index.isValid())
        return;
    view->setCurrentIndex(index);
    view->edit(index);
}

void PartsListWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Only a free-standing window waits for its geometry to settle; an embedded one does not.
    if (isWindow())
        m_settle->start();
}

void PartsListWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isWindow())
        m_settle->start();
}

void PartsListWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit hidden();
}

void PartsListWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is allowed in; the drop decides what is actually loaded.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PartsListWindow::dropEvent(QDropEvent *event)
{
    if (loadDropped(event->mimeData()))
        event->acceptProposedAction();
}

// Only local files are kept, and PartsListStorage::partsListFiles filters those. True tells
// dropEvent to accept the drop.
bool PartsListWindow::loadDropped(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    const QStringList lists = PartsListStorage::partsListFiles(paths);
    if (!lists.isEmpty())
        loadFiles(lists);
    return !lists.isEmpty();
}

void PartsListWindow::deliveryDates()
{
    const int number = m_lists.currentNumber();
    PartsListModel *lines = model(number);
    const int count = lines->rowCount();
    // Does nothing while a run is active, without a deliveryDate callback, or for an empty list.
    if (m_deliveryRun || !deliveryDate || count == 0)
        return;
    QAction *button = findChild<QAction *>(QStringLiteral("ButtonDeliveryDatePartsList"));
    button->setEnabled(false);
    m_progress->start(button->toolTip(), count);
    auto run = std::make_shared<DeliveryRun>();
    // The local shared pointer keeps the cancel flag alive after cancelDeliveryDates resets the
    // member, so the loop below can still read it.
    m_deliveryRun = run;
    const bool countryShown = countryFieldShown && countryFieldShown();
    if (deliveryColumnWidth)
        table(number)->setColumnWidth(PartsListLine::DeliveryTime + 1, deliveryColumnWidth());
    // Every date is cleared first, so lines the run never reaches show no old date.
    for (int row = 0; row < count; ++row) {
        PartsListLine line = lines->line(row);
        line[PartsListLine::DeliveryTime].clear();
        lines->setLine(row, std::move(line));
    }
    // processEvents can run the Cancel button or even delete the window, so alive and the cancel
    // flag are checked after every call that may process events.
    const QPointer<PartsListWindow> alive(this);
    for (int row = 0; row < count; ++row) {
        // The run is synchronous. Pumping events here keeps the window and the Cancel button
        // responsive.
        QCoreApplication::processEvents();
        if (!alive || run->cancelled)
            return; // the Cancel button has put the window back already
        // Lines deleted or added meanwhile are no longer the lines the run counted.
        if (lines->rowCount() != count)
            break;
        m_progress->setProgress(row + 1, count);
        // Without the country field only the first lines may take the internal route.
        const std::optional<QString> date = deliveryDate(lines->line(row), !countryShown && row > 10);
        if (!alive || run->cancelled)
            return;
        // No date or a changed line count ends the run early, and the tidying below still runs.
        if (!date || lines->rowCount() != count)
            break;
        PartsListLine line = lines->line(row);
        line[PartsListLine::DeliveryTime] = *date;
        lines->setLine(row, std::move(line));
        table(number)->viewport()->update();
    }
    m_deliveryRun.reset();
    m_progress->hide();
    button->setEnabled(true);
}

void PartsListWindow::cancelDeliveryDates()
{
    if (!m_deliveryRun)
        return;
    // The flag is set before the reset, so the running loop sees it through its own copy of the
    // pointer.
    m_deliveryRun->cancelled = true;
    m_deliveryRun.reset();
    m_progress->hide();
    findChild<QAction *>(QStringLiteral("ButtonDeliveryDatePartsList"))->setEnabled(true);
    // The answer still on its way belongs to the cancelled run.
    if (cancelDeliveryDate)
        cancelDeliveryDate();
}

void PartsListWindow::massDownload(int tag)
{
    const std::vector<PartsListLine> &lines = m_lists.current().lines;
    const MassDownload::Kinds kinds = MassDownload::kindsOfTag(tag);
    // Refused while either run is active, or when anything it needs is missing.
    if (m_massRun || m_deliveryRun || lines.empty() || !kinds || !webClient || !massDownloadSources)
        return;
    QAction *button = findChild<QAction *>(QStringLiteral("DownloadAllDatasheets"));
    const QString folder = askFolder ? askFolder(button->toolTip()) : QString();
    // An empty folder means the user cancelled the folder choice.
    if (folder.isEmpty())
        return;
    std::vector<MassDownload::Step> steps = MassDownload::plan(lines, kinds, massDownloadSources());
    // The run works asynchronously and reports through its progress and finished signals.
    auto *run = new MassDownloadRun(*webClient, std::move(steps), folder, temporaryFolder, this);
    m_massRun = run;
    button->setEnabled(false);
    m_progress->start(button->toolTip(), run->count());
    connect(run, &MassDownloadRun::progress, m_progress, &ProgressOverlay::setProgress);
    // The run deletes itself later and clears the shared state. The folder opens only when no
    // failure was reported.
    connect(run, &MassDownloadRun::finished, this, [this, run, button, folder] {
        m_massRun = nullptr;
        run->deleteLater();
        m_progress->hide();
        button->setEnabled(true);
        if (!run->failure().isEmpty()) {
            showMessage(QStringLiteral("Error"), run->failure());
            return;
        }
        if (m_handovers->launcher)
            m_handovers->launcher->openUrl(QUrl::fromLocalFile(folder));
    });
    run->start();
}

void PartsListWindow::cancelMassDownload()
{
    if (!m_massRun)
        return;
    MassDownloadRun *run = m_massRun;
    // What is already in the folder stays; the folder is not opened for a run the user broke off.
    disconnect(run, &MassDownloadRun::finished, this, nullptr);
    run->cancel();
    m_massRun = nullptr;
    run->deleteLater();
    m_progress->hide();
    findChild<QAction *>(QStringLiteral("DownloadAllDatasheets"))->setEnabled(true);
}
