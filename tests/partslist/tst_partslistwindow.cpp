/*
 * Drives the main window and its parts-list window the way a user would, through actions,
 * simulated mouse, key and wheel events, drag-and-drop and file hand-overs, then checks the list
 * models, captions, widget state, the settings store and the files written. Each test gets a fresh
 * temporary startup in init(), builds the main window with start() from optional settings text,
 * and cleanup() destroys the window before the startup. restart() closes and rebuilds the window
 * on the same startup, so tests can check what survives a close. The window's hooks (showMessage,
 * confirm, askText, askFile, askRoundUp) are replaced with lambdas, so no real dialog blocks a run
 * and the test can check what was asked or said.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/PartsListModel.h"
#include "partslist/ui/PartsListWindow.h"
#include "product/BasketPage.h"
#include "search/ResultList.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/SearchController.h"
#include "settings/SettingsStore.h"
#include "session/Session.h"

#include <QAction>
#include <QWheelEvent>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QSlider>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <QPointer>
#include <QMessageBox>
#include <QFileDialog>
#include <QCheckBox>
#include <QTreeView>

#include <unistd.h>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

// Test fixture for the parts-list window. Each private slot is one Qt Test case, and each `_data`
// slot supplies rows for the case of the same name.
class TestPartsListWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void add_takesPackingUnitsForSeveralRowsAndTheQuantityForOne();
    void add_takesTheRowsInTheOrderShownAccessoriesToo();
    void loadingWhatIsNoPartsList_keepsTheList();
    void quantityCommands_keepQuantitiesInRange();
    void selectingALine_showsItsProduct();
    void droppedFiles_lastOneWins();
    void renameAndRestart_keepAllTenLists();
    void consolidateAndSort_askFirst();
    void cellEditor_opensByMiddleButtonCtrlAndMenu();
    void tabMenu_renamesOrActivates();
    void placements_dockSnapAndToggle();
    void tools_followTheInstallationAndTheSelection_data();
    void tools_followTheInstallationAndTheSelection();
    void appCodeLine_showsTheCodeOnTheAppButton();
    void editDialog_closesWhenItsListIsReplaced();
    void closing_commitsOpenEditors_data();
    void closing_commitsOpenEditors();
    void clickingALine_keepsTheKeyboardInTheList();
    void ampersandInAName_showsAsTyped();
    void largeLists_unattendedRunsTellStandardError_data();
    void largeLists_unattendedRunsTellStandardError();
    void edits_reachTheStoreSoonAfter();
    void fileDialogs_startInTheProfileFolder();
    void basket_writesAndOpensTheListsPage_data();
    void basket_writesAndOpensTheListsPage();

private:
    // Writes the given settings text first when it is not empty; an empty argument keeps whatever
    // settings file the startup already holds, which restart() relies on.
    void start(const QByteArray &settings = {});
    void restart();
    // Valid only after start(), because it reaches the parts-list window through the main window.
    PartsListWindow &window() const { return m_form->partsLists().window(); }
    // The product result list is looked up by object name, so it is null if no tree view carries
    // that name.
    QTreeView *resultList() const { return m_form->findChild<QTreeView *>(u"ProductList"_s); }
    // Returns the display texts of one model column, top to bottom, for the list with the given
    // number.
    QStringList column(int number, int column) const;
    // Returns the in-place delegate editor of the current table, or null when the focus is
    // anywhere else.
    QLineEdit *cellEditor() const;
    // Builds a line with only the quantity, ID1 and designation set, so each test states just the
    // fields it checks.
    static PartsListLine line(const QString &quantity, const QString &id1, const QString &description = {});
    // Simulates a file drop of local paths onto a widget, with no real drag session.
    void drop(QWidget *target, const QStringList &paths);
    // Clicks the visible tool button that shows this action. Unlike trigger(), this goes through
    // the button, so a hidden action cannot be reached this way.
    void click(QAction *action);

    // Created anew for every test in init() and reset in cleanup() after m_form, so each test
    // starts from a clean environment.
    std::unique_ptr<TemporaryStartup> m_startup;
    // Records every URL the application asks to open. It lives as long as the fixture, not one
    // test, so tests that check it clear it first.
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindow> m_form;
};

// A new temporary startup per test keeps settings and files written by one test out of the next.
void TestPartsListWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
}

// The window goes first so that it is destroyed while the startup it was built from still exists.
void TestPartsListWindow::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

// Any settings are written before the window is constructed, because the window reads them when it
// starts.
void TestPartsListWindow::start(const QByteArray &settings)
{
    if (!settings.isEmpty())
        m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    // Shows and activates the window, so focus, visibility and mouse tests see a real, active
    // top-level window.
    QVERIFY(TestSupport::showAndActivate(*m_form));
}

// close() runs before the reset so the window goes through its normal close handling, not just
// destruction. The tests for committing edits and for large lists depend on this.
void TestPartsListWindow::restart()
{
    m_form->close();
    m_form.reset();
    start();
}

// Reads the model's rows directly. For example, column(1, 0) gives the quantities of list 1 and
// column(1, 1 + PartsListLine::Id1) gives its ID1 texts.
QStringList TestPartsListWindow::column(int number, int column) const
{
    QStringList texts;
    const PartsListModel *model = window().model(number);
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// A focused line edit counts only when its parent is the viewport of the current table, which is
// where the delegate opens its editor. The line edits of the edit dialog therefore return null
// here.
QLineEdit *TestPartsListWindow::cellEditor() const
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && editor->parentWidget() == window().currentTable()->viewport() ? editor : nullptr;
}

PartsListLine TestPartsListWindow::line(const QString &quantity, const QString &id1, const QString &description)
{
    PartsListLine line;
    line.quantity = quantity;
    line[PartsListLine::Id1] = id1;
    line[PartsListLine::Designation] = description;
    return line;
}

// Both events share one QMimeData that the test owns. It is deleted only after the drop event has
// been sent, because the events do not take ownership.
void TestPartsListWindow::drop(QWidget *target, const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // The point (5, 5) lies inside any widget of normal size, so the target itself receives the
    // enter and drop events.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &dropped);
    delete data;
}

void TestPartsListWindow::add_takesPackingUnitsForSeveralRowsAndTheQuantityForOne()
{
    // Product range 2 and a last part number of 1234 make sure the result list and the detail view
    // have products to work with.
    start("ProductRange=i:2\nLastPartNo=s:1234\n");
    QVERIFY(TestSupport::showEveryRow(*m_form));
    // Five rows: every line takes its product's packing unit.
    QTreeView *list = resultList();
    // Selects the first five result rows as whole rows, as a drag over them would.
    list->selectionModel()->select(QItemSelection(list->model()->index(0, 0), list->model()->index(4, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QStringList units;
    // Collects each row's packing unit from the result list. These are the quantities the
    // multi-add is expected to give the new lines.
    for (int row = 0; row < 5; ++row)
        units << list->model()->index(row, ResultList::ColumnPackingUnit).data().toString();
    QAction *addMulti = m_form->findChild<QAction *>(u"BtnAddToPartsListMulti"_s);
    QVERIFY(addMulti->isEnabled());
    addMulti->trigger();
    QCOMPARE(column(1, 0), units);
    // For five added lines, column 20 reads 1 to 5 in the order they were added.
    QCOMPARE(column(1, 20), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));

    // One row: the quantity typed in the detail view.
    auto *edit = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    edit->clear();
    QTest::keyClicks(edit, u"1234"_s);
    QCOMPARE(m_form->detail().shownPartNo(), u"1234"_s);
    auto *quantity = m_form->findChild<QLineEdit *>(u"EditNo"_s);
    // With a single product, the quantity comes from the detail view's quantity field, not from
    // the packing unit.
    quantity->setText(u"7"_s);
    m_form->findChild<QAction *>(u"BtnAddToPartsList"_s)->trigger();
    QCOMPARE(window().model(1)->rowCount(), 6);
    QCOMPARE(column(1, 0).last(), u"7"_s);
    QCOMPARE(column(1, 1).last(), u"1234"_s);
    // The line also carries the product's packing unit, 10 for part 1234, in its own field.
    QCOMPARE(column(1, 1 + PartsListLine::PackingUnit).last(), u"10"_s);
    // The add button names the list; the tab counts its lines.
    QCOMPARE(m_form->findChild<QAction *>(u"BtnAddToPartsList"_s)->text(), window().lists().list(1).name);
    // Tab 0 shows list 1. Its caption ends in the line count in brackets: five lines plus one
    // gives "[6]".
    QVERIFY(window().findChild<QTabBar *>(u"SmartTabs"_s)->tabText(0).endsWith(u"[6]"_s));

    // The result list's menu adds to any list.
    m_form->findChild<QAction *>(u"DMAdd2Partslist3"_s)->trigger();
    QCOMPARE(column(3, 1), QStringList{u"1234"_s});
    QVERIFY(m_form->findChild<QAction *>(u"DMAdd2Partslist3"_s)->text().endsWith(u"[1]"_s));
    m_form->findChild<QAction *>(u"DelAllPL3"_s)->trigger();
    QCOMPARE(window().model(3)->rowCount(), 0);
}

void TestPartsListWindow::click(QAction *action)
{
    // Searches every tool button in the main window. Hidden buttons are skipped, so the test fails
    // when the only button for the action is not shown.
    for (QToolButton *button : m_form->findChildren<QToolButton *>()) {
        if (button->defaultAction() == action && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // QFAIL returns from this helper only, but it marks the test as failed.
    QFAIL(qPrintable(u"no button shows "_s + action->objectName()));
}

void TestPartsListWindow::add_takesTheRowsInTheOrderShownAccessoriesToo()
{
    // The shown part number 152600 makes that product the current row, with a further row below
    // it.
    start("ProductRange=i:2\nLastPartNo=s:152600\n");
    QTreeView *list = resultList();
    // Aims each click at the centre of column 1 of a row, so it lands on a cell and not on the
    // tree's expand marker.
    const auto rowCentre = [list](const QModelIndex &row) { return list->visualRect(row.siblingAtColumn(1)).center(); };
    const QModelIndex product = list->currentIndex().siblingAtColumn(0);
    const QModelIndex below = list->indexBelow(product);
    QVERIFY(below.isValid());
    const QString partNo = product.siblingAtColumn(2).data().toString();
    QCOMPARE(partNo, u"152600"_s);

    // The lower row clicked first: the lines still come in the order of the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(below));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(product));
    click(m_form->findChild<QAction *>(u"BtnAddToPartsListMulti"_s));
    QCOMPARE(column(1, 1), QStringList({partNo, below.siblingAtColumn(2).data().toString()}));

    // Under a product, its accessory heading and an accessory: the accessory is added, the heading is not.
    ResultList &rows = m_form->session().resultList();
    const int id = m_form->search().model()->rowId(product);
    ProductRecord heading;
    heading.typeCode = u"Fittings"_s;
    heading.isGroupRow = true;
    ProductRecord accessory = rows.record(id);
    accessory.isAccessoryRow = true;
    accessory.partNo = u"536256"_s;
    accessory.typeCode = u"KRNU-10-25-P-A"_s;
    rows.clearChildren(id);
    rows.appendChild(id, heading);
    rows.appendChild(id, accessory);
    // listRebuilt makes the view pick up the new children and keeps the product, found by its part
    // number, as the current row.
    m_form->search().listRebuilt(partNo);
    const QModelIndex parent = list->currentIndex().siblingAtColumn(0);
    list->expand(parent);
    QCOMPARE(list->model()->rowCount(parent), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list->model()->index(1, 0, parent)));
    // The accessory row is selected first and the heading is added with Ctrl, so both are selected
    // when the menu entry fires.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(list->model()->index(0, 0, parent)));
    m_form->findChild<QAction *>(u"DMAdd2Partslist1"_s)->trigger(); // the list's own menu
    // mid(2) skips the two lines added earlier. Only the accessory arrives, and its type code
    // lands in ID1.
    QCOMPARE(column(1, 1).mid(2), QStringList{u"536256"_s});
    QCOMPARE(column(1, 1 + PartsListLine::Id1).mid(2), QStringList{u"KRNU-10-25-P-A"_s});
}

void TestPartsListWindow::loadingWhatIsNoPartsList_keepsTheList()
{
    start("ProductRange=i:2\n");
    QStringList messages;
    // Collects message texts instead of showing boxes, so the two refusals can be checked in
    // order.
    window().showMessage = [&messages](const QString &, const QString &text) { messages << text; };
    window().addLines(1, {line(u"2"_s, u"KEEP-1"_s)});
    window().lists().list(1).name = u"Kept"_s;
    const QString folder = m_startup->environment.programFolder;
    // Both files carry the parts-list extension. One holds plain text and the other is empty, so
    // only their contents can make them fail.
    const QString text = folder + u"notes.ZL+"_s;
    const QString empty = folder + u"nothing.ZL+"_s;
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Zylinder DSNU-25\r\nGabelkopf\r\n");
    file.close();
    QFile none(empty);
    QVERIFY(none.open(QIODevice::WriteOnly));
    none.close();

    // Dropped, or chosen for the load button: refused, named, and the list stays.
    drop(&window(), {text});
    // The load button asks for a file through askFile, which here always returns the empty file's
    // path.
    window().askFile = [&empty](const QString &, const QString &, bool) { return empty; };
    window().findChild<QAction *>(u"ButtonLoadPL"_s)->trigger();
    // One message for the dropped text file and one for the loaded empty file, each naming the
    // file it refused.
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[0].contains(text) && messages[0].contains(u"No parts list"_s), qPrintable(messages[0]));
    QVERIFY2(messages[1].contains(empty) && messages[1].contains(u"empty"_s), qPrintable(messages[1]));
    QCOMPARE(column(1, 1 + PartsListLine::Id1), QStringList{u"KEEP-1"_s});
    QCOMPARE(window().lists().list(1).name, u"Kept"_s);
    // The tab caption still starts with the kept name, so neither failed load renamed the list.
    QVERIFY(window().findChild<QTabBar *>(u"SmartTabs"_s)->tabText(0).startsWith(u"Kept["_s));
}

void TestPartsListWindow::quantityCommands_keepQuantitiesInRange()
{
    start("ProductRange=i:2\n");
    QStringList messages;
    window().showMessage = [&messages](const QString &, const QString &text) { messages << text; };
    // Every question is answered yes, so the consolidation below is not refused by a confirmation.
    window().confirm = [](const QString &, const QString &) { return true; };
    // The largest 32-bit signed integer. Any factor above 1, any sum with another line, or any
    // rounding up beyond it leaves its range.
    const QString max = u"2147483647"_s;
    window().addLines(1, {line(max, u"A"_s), line(u"5"_s, u"B"_s)});
    auto *quantity = window().findChild<QMenu *>(u"PopupMenuQuantity"_s);
    QVERIFY(quantity);
    // Looks up a quantity-menu entry by its text with the '&' mnemonic markers removed, so "x &10"
    // matches "x 10".
    const auto entry = [quantity](const QString &text) -> QAction * {
        for (QAction *action : quantity->actions()) {
            if (action->text().remove(u'&') == text)
                return action;
        }
        return nullptr;
    };

    // Factors below 1 are refused with a word; a product beyond the range leaves its line alone and says so.
    window().selectRows({0, 1});
    QString factor;
    // The "x ...." entry asks for its factor through askText. This lambda returns whatever factor
    // the loop has just set.
    window().askText = [&factor](const QString &, const QString &, const QString &) { return std::optional(factor); };
    for (const QString &typed : {u"0"_s, u"-3"_s}) {
        factor = typed;
        entry(u"x ...."_s)->trigger();
        // Neither 0 nor -3 changes a quantity, and each refusal adds its own message.
        QCOMPARE(column(1, 0), QStringList({max, u"5"_s}));
    }
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[1].contains(u"factor"_s), qPrintable(messages[1]));
    // Times 10: 5 becomes 50, while 2147483647 times 10 would overflow, so that line stays
    // unchanged and one message counts the lines left alone.
    entry(u"x 10"_s)->trigger();
    QCOMPARE(column(1, 0), QStringList({max, u"50"_s}));
    QCOMPARE(messages.size(), 3);
    QVERIFY2(messages[2].startsWith(u"1 line was left"_s), qPrintable(messages[2]));

    // The same for a sum and for rounding up: the line stays as it was and the user hears of it.
    window().clearList(1);
    // The IDs "K", "k" and "K" are treated as the same item. 3 and 4 merge into 7, while merging
    // 2147483647 into them would overflow, so that line stays apart and is reported.
    window().addLines(1, {line(max, u"K"_s), line(u"3"_s, u"k"_s), line(u"4"_s, u"K"_s)});
    window().findChild<QAction *>(u"ConsolidateSameItems"_s)->trigger();
    QCOMPARE(column(1, 0), QStringList({max, u"7"_s}));
    QCOMPARE(messages.size(), 4);
    QVERIFY2(messages[3].startsWith(u"1 line was left"_s), qPrintable(messages[3]));
    // Gives the first line a packing unit of 10, so rounding its maximum quantity up to a multiple
    // of 10 would overflow. It stays as it is and one more message follows.
    window().model(1)->change([](PartsListEdits::Lines &lines) { lines[0][PartsListLine::PackingUnit] = u"10"_s; });
    window().findChild<QAction *>(u"AdjusttoPackagingUnits"_s)->trigger();
    QCOMPARE(column(1, 0), QStringList({max, u"7"_s}));
    QCOMPARE(messages.size(), 5);
    // Nothing beyond the range, nothing to say.
    window().findChild<QAction *>(u"ConsolidateSameItems"_s)->trigger();
    // Consolidating again still cannot merge the maximum line, so a sixth message is expected even
    // though nothing changes.
    QCOMPARE(messages.size(), 6); // the two lines still cannot merge
    window().clearList(1);
    // Quantities 2 and 3 merge into 5 with no overflow, so the message count stays at six.
    window().addLines(1, {line(u"2"_s, u"K"_s), line(u"3"_s, u"k"_s)});
    window().findChild<QAction *>(u"ConsolidateSameItems"_s)->trigger();
    QCOMPARE(column(1, 0), QStringList{u"5"_s});
    QCOMPARE(messages.size(), 6);
}

void TestPartsListWindow::selectingALine_showsItsProduct()
{
    start("ProductRange=i:2\nLastPartNo=s:1234\n");
    PartsListLine line;
    line.quantity = u"1"_s;
    // PartNo, Type and ID1 are all set, so the line names a product the result list knows.
    line[PartsListLine::PartNo] = u"536256"_s;
    line[PartsListLine::Type] = u"KRNU-10-25-P-A"_s;
    line[PartsListLine::Id1] = u"KRNU-10-25-P-A"_s;
    window().addLines(1, {line});
    // Selecting the line is enough for the detail view to show its product, without any click.
    window().selectRows({0});
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QCOMPARE(m_form->findChild<QLineEdit *>(u"EditID1"_s)->text(), u"KRNU-10-25-P-A"_s);
    // A double click opens the line in its edit dialog, the clicked column's field focused.
    QTableView *table = window().table(1);
    const QRect cell = table->visualRect(table->model()->index(0, 3));
    // A plain press and release come before the double click, the way a real double click begins.
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    auto *dialog = window().findChild<QDialog *>(u"PartsListEditForm"_s);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // The double click was on column 3, the designation column, so the dialog focuses the
    // designation field.
    QCOMPARE(dialog->focusWidget()->objectName(), u"EditTableLineDES"_s);
    dialog->reject();
    // Deletes the rejected dialog now, so the findChild after the next editLine finds the new
    // dialog and not the old one waiting for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Its buttons take their captions from the interface texts of the moment.
    window().applyTexts([](int line) { return u"Line %1"_s.arg(line); });
    window().editLine(0, 1);
    dialog = window().findChild<QDialog *>(u"PartsListEditForm"_s);
    QCOMPARE(dialog->findChild<QAbstractButton *>(u"BtnGetDataForPartNo"_s)->text(), u"Line 175"_s);
    QCOMPARE(dialog->findChild<QAbstractButton *>(u"BtnGetDataForType"_s)->text(), u"Line 176"_s);
    QCOMPARE(dialog->findChild<QAbstractButton *>(u"BtnConfigureAgain"_s)->text(), u"Line 177"_s);
    dialog->reject();
    // The tables follow the zoom of the main window.
    auto *zoom = m_form->findChild<QSlider *>(u"TrackBarZoom"_s);
    QVERIFY(zoom);
    const int unzoomed = table->font().pointSize();
    // Two steps of the main window's zoom slider must enlarge the table font to the same point
    // size as the product tree's font.
    zoom->setValue(zoom->value() + 2);
    QVERIFY(table->font().pointSize() > unzoomed);
    QCOMPARE(table->font().pointSize(), m_form->findChild<QWidget *>(u"ProductTree"_s)->font().pointSize());
    // A line whose product the list does not know leaves the view as it is.
    line[PartsListLine::PartNo] = u"999"_s;
    // Part number 999 with an unknown type matches no product in the list.
    line[PartsListLine::Type] = line[PartsListLine::Id1] = u"NOT-THERE"_s;
    window().addLines(1, {line});
    window().selectRows({1});
    // The detail view keeps the product shown before, not a cleared or changed one.
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
}

void TestPartsListWindow::droppedFiles_lastOneWins()
{
    start("ProductRange=i:2\n");
    const QString folder = m_startup->environment.programFolder;
    // Two lists are saved as files. "first" has two lines and "second" has one, so the winning
    // file can be told apart by its lines.
    PartsLists::List first;
    first.lines.resize(2);
    first.lines[0][PartsListLine::PartNo] = u"8100554"_s;
    first.lines[1][PartsListLine::PartNo] = u"1234"_s;
    PartsLists::List second;
    second.lines.resize(1);
    second.lines[0][PartsListLine::PartNo] = u"536256"_s;
    QVERIFY(PartsListStorage::saveFile(folder + u"first.ZL+"_s, first).ok);
    QVERIFY(PartsListStorage::saveFile(folder + u"Machine 7.ZL+"_s, second).ok);
    // The same content under a lower-case extension. It is dropped last, so it would win if it
    // were accepted.
    QVERIFY(PartsListStorage::saveFile(folder + u"lower.zl+"_s, first).ok);

    // On the main window and on the parts-list window alike; a lower-case extension is not a parts list.
    for (QWidget *target : {static_cast<QWidget *>(m_form.get()), static_cast<QWidget *>(&window())}) {
        window().clearList(1);
        drop(target, {folder + u"first.ZL+"_s, folder + u"Machine 7.ZL+"_s, folder + u"lower.zl+"_s});
        // Of the accepted files, the last one, "Machine 7.ZL+", replaces list 1, and its base name
        // becomes the list name.
        QCOMPARE(column(1, 1), QStringList{u"536256"_s});
        QCOMPARE(window().lists().list(1).name, u"Machine 7"_s);
        QVERIFY(window().findChild<QTabBar *>(u"SmartTabs"_s)->tabText(0).startsWith(u"Machine 7["_s));
    }
    // A drop of only the lower-case file leaves the list from the last round unchanged.
    drop(&window(), {folder + u"lower.zl+"_s});
    QCOMPARE(column(1, 1), QStringList{u"536256"_s});
}

void TestPartsListWindow::renameAndRestart_keepAllTenLists()
{
    start("ProductRange=i:2\n");
    // Every rename is answered with "Renamed" without showing an input box.
    window().askText = [](const QString &, const QString &, const QString &) { return std::optional(u"Renamed"_s); };
    window().renameList(4);
    // List 4 is tab index 3, and both the tab and the PL4 action show the new name followed by its
    // line count.
    QCOMPARE(window().findChild<QTabBar *>(u"SmartTabs"_s)->tabText(3), u"Renamed[0]"_s);
    QCOMPARE(m_form->findChild<QAction *>(u"PL4"_s)->text(), u"Renamed[0]"_s);
    // List n gets n lines with part numbers n*100+i. List 3, for example, gets 300, 301 and 302.
    for (int n = 1; n <= PartsLists::Count; ++n) {
        std::vector<PartsListLine> lines(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            lines[size_t(i)].quantity = QString::number(i + 1);
            lines[size_t(i)][PartsListLine::PartNo] = QString::number(n * 100 + i);
        }
        window().addLines(n, std::move(lines));
        // Column widths that differ per list show that each table's widths are stored on their
        // own.
        window().table(n)->setColumnWidth(3, 200 + n);
        window().table(n)->setColumnWidth(20, 40 + n);
    }
    window().setCurrent(6);
    restart();
    for (int n = 1; n <= PartsLists::Count; ++n) {
        QCOMPARE(window().model(n)->rowCount(), n);
        // The last part number of list n is n*100+n-1, so list 3 must end with 302 after the
        // restart.
        QCOMPARE(column(n, 1).last(), QString::number(n * 100 + n - 1));
        QCOMPARE(window().table(n)->columnWidth(3), 200 + n);
        QCOMPARE(window().table(n)->columnWidth(20), 40 + n);
    }
    QCOMPARE(window().lists().list(4).name, u"Renamed"_s);
    QCOMPARE(window().lists().currentNumber(), 6);
    // The current list 6 comes back as tab index 5.
    QCOMPARE(window().findChild<QTabBar *>(u"SmartTabs"_s)->currentIndex(), 5);
}

void TestPartsListWindow::consolidateAndSort_askFirst()
{
    start("ProductRange=i:2\n");
    QString asked;
    bool answer = false;
    // Records each question and returns the current value of answer, so one lambda can refuse
    // first and confirm later.
    window().confirm = [&](const QString &, const QString &question) {
        asked = question;
        return answer;
    };
    // Numbered placeholder texts make the questions comparable as "Line" followed by the text
    // number.
    window().applyTexts([](int line) { return u"Line %1"_s.arg(line); });
    // Two IDs that differ only in case, and two lines with no ID1 at all.
    window().addLines(1, {line(u"2"_s, u"ab"_s), line(u"1"_s, {}), line(u"3"_s, u"AB"_s), line(u"4"_s, {})});

    // Refused, nothing changes; confirmed, "ab" and "AB" merge and lines without ID1 stay apart.
    window().findChild<QAction *>(u"BtnConsolidate"_s)->trigger();
    // With the question refused, the quantities 2, 1, 3 and 4 stay as they were.
    QCOMPARE(asked, u"Line 152?"_s);
    QCOMPARE(column(1, 0), QStringList({u"2"_s, u"1"_s, u"3"_s, u"4"_s}));
    answer = true;
    window().findChild<QAction *>(u"ConsolidateSameItems"_s)->trigger();
    // "ab" (2) and "AB" (3) merge into 5 in the first line's place, and both lines without ID1
    // stay on their own.
    QCOMPARE(column(1, 0), QStringList({u"5"_s, u"1"_s, u"4"_s}));

    // A header click sorts after asking: numbers as numbers, a second click the other way round.
    window().clearList(1);
    window().addLines(1, {line(u"100"_s, u"b"_s), line(u"2"_s, u"C"_s), line(u"10"_s, u"a"_s)});
    QHeaderView *header = window().table(1)->horizontalHeader();
    // Clicks the middle of a header section, computed from its viewport position, so the click
    // hits that section even if the header has scrolled.
    const auto clickHeader = [header](int column) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    const QString title = window().model(1)->headerData(0, Qt::Horizontal).toString();
    answer = false;
    clickHeader(0);
    // The sort question quotes the column title between ">" and "<", then a blank line and a
    // second text.
    QCOMPARE(asked, u"Line 160 >"_s + title + u"<\r\n\r\nLine 161"_s);
    QCOMPARE(column(1, 0), QStringList({u"100"_s, u"2"_s, u"10"_s}));
    answer = true;
    clickHeader(0);
    // Compared as numbers: 2, 10, 100. As text, "10" would sort before "100" and "100" before "2".
    QCOMPARE(column(1, 0), QStringList({u"2"_s, u"10"_s, u"100"_s}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // A second click on the same column sorts descending and switches the header's sort indicator.
    clickHeader(0);
    QCOMPARE(column(1, 0), QStringList({u"100"_s, u"10"_s, u"2"_s}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another column starts ascending again, as text without regard to case.
    clickHeader(1 + PartsListLine::Id1);
    // The ID1 column sorts without regard to case: "a", "b", "C" instead of "C" first.
    QCOMPARE(column(1, 1 + PartsListLine::Id1), QStringList({u"a"_s, u"b"_s, u"C"_s}));
    QCOMPARE(header->sortIndicatorSection(), 1 + PartsListLine::Id1);
}

void TestPartsListWindow::cellEditor_opensByMiddleButtonCtrlAndMenu()
{
    start("ProductRange=i:2\n");
    // The first line's quantity "abc" is not a number, so committing any edit of that line has to
    // make its quantity valid.
    window().addLines(1, {line(u"abc"_s, u"X-1"_s, u"first"_s), line(u"2"_s, u"X-2"_s, u"second"_s)});
    QTableView *table = window().table(1);
    table->setFocus();
    const int description = 1 + PartsListLine::Designation;
    const auto cellAt = [table](int row, int column) { return table->visualRect(table->model()->index(row, column)).center(); };

    // The middle button opens the cell under it; Enter writes it and forces the line's quantity.
    QTest::mousePress(table->viewport(), Qt::MiddleButton, {}, cellAt(0, description));
    QLineEdit *editor = cellEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), u"first"_s);
    editor->selectAll();
    QTest::keyClicks(editor, u"renamed"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits through a queued call, so the new text reaches the model only after the
    // event loop has run.
    QTRY_COMPARE(column(1, description).first(), u"renamed"_s); // the delegate commits queued
    // Committing the edit forced the quantity "abc" to 1.
    QCOMPARE(column(1, 0).first(), u"1"_s);

    // Ctrl opens the cell last clicked; Delete then clears the editor, not the lines; Escape keeps the cell.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellAt(1, description));
    // Pressing Ctrl alone opens the cell last clicked with the left button.
    QTest::keyPress(table, Qt::Key_Control);
    editor = cellEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), u"second"_s);
    // With an editor open, the delete command clears the editor's text, and both lines remain.
    window().deleteSelected();
    QCOMPARE(editor->text(), QString());
    QCOMPARE(window().model(1)->rowCount(), 2);
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(!cellEditor());
    QCOMPARE(column(1, description).last(), u"second"_s);

    // A wheel turn ends an edit unsaved and forgets the click, so Ctrl opens nothing.
    QTest::mousePress(table->viewport(), Qt::MiddleButton, {}, cellAt(0, 0));
    editor = cellEditor();
    QVERIFY(editor);
    editor->setText(u"0"_s);
    // A one-notch wheel turn downwards, sent to the viewport under the open editor.
    QWheelEvent wheel(cellAt(0, 0), table->viewport()->mapToGlobal(cellAt(0, 0)), {}, {0, -120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(table->viewport(), &wheel);
    QVERIFY(!cellEditor());
    // The "0" typed before the wheel turn is dropped, and the quantity stays 1.
    QCOMPARE(column(1, 0).first(), u"1"_s);
    table->setFocus();
    QTest::keyPress(table, Qt::Key_Control);
    // The wheel turn also forgot the last clicked cell, so Ctrl opens no editor.
    QVERIFY(!cellEditor());

    // The menu entry opens the cell where the menu was asked for; a quantity of 0 becomes 1.
    emit table->customContextMenuRequested(cellAt(1, 0));
    auto *menu = window().findChild<QMenu *>(u"PopupMenuPartsList"_s);
    QTRY_VERIFY(menu->isVisible());
    // The count in brackets on the cut entry matches the one line under the menu.
    QVERIFY(menu->findChild<QAction *>(u"PartsListCut"_s)->text().endsWith(u" [1]"_s));
    menu->close();
    // The edit entry still works after the menu has closed, and it opens the cell where the menu
    // was asked for.
    menu->findChild<QAction *>(u"PartsListEdit"_s)->trigger();
    editor = cellEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), u"2"_s);
    editor->setText(u"0"_s);
    QTest::keyClick(editor, Qt::Key_Enter);
    // A quantity of 0 committed with Enter becomes 1. Both lines now read 1, the first from the
    // earlier edit.
    QTRY_COMPARE(column(1, 0), QStringList({u"1"_s, u"1"_s}));
}

void TestPartsListWindow::tabMenu_renamesOrActivates()
{
    start("ProductRange=i:2\n");
    auto *tabs = window().findChild<QTabBar *>(u"SmartTabs"_s);
    const QString before = window().lists().list(3).name;
    // Asks for the tab menu over the third tab, which is list 3.
    emit tabs->customContextMenuRequested(tabs->tabRect(2).center());
    auto *menu = window().findChild<QMenu *>(u"PopupMenuTabs"_s);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QAction *rename = menu->findChild<QAction *>(u"RenameList"_s);
    QCOMPARE(rename->text(), u"Rename >"_s + before + u"<"_s);
    // One entry per list after the separator.
    QCOMPARE(menu->actions().size(), 2 + PartsLists::Count);
    // Index 2+6 is the seventh list's entry, and it shows that list's caption.
    QCOMPARE(menu->actions().at(2 + 6)->text(), window().lists().caption(7));

    // The name is taken as typed, also when empty.
    QString proposed;
    // Captures the text offered for editing and answers with an empty name, showing that an empty
    // name is accepted.
    window().askText = [&proposed](const QString &, const QString &, const QString &text) {
        proposed = text;
        return std::optional(QString());
    };
    menu->close();
    rename->trigger();
    QCOMPARE(proposed, before);
    // With an empty name, the tab and the PL3 action show only the line count.
    QCOMPARE(tabs->tabText(2), u"[0]"_s);
    QCOMPARE(m_form->findChild<QAction *>(u"PL3"_s)->text(), u"[0]"_s);

    emit tabs->customContextMenuRequested(tabs->tabRect(0).center());
    QTRY_VERIFY(menu->isVisible());
    menu->close();
    // The menu was opened over the first tab, yet entry 2+6 still switches to list 7, whatever tab
    // it was opened from.
    menu->actions().at(2 + 6)->trigger();
    QCOMPARE(window().lists().currentNumber(), 7);
    QCOMPARE(tabs->currentIndex(), 6);
    QVERIFY(window().table(7)->isVisible());
    QVERIFY(!window().table(1)->isVisible());
}

void TestPartsListWindow::placements_dockSnapAndToggle()
{
    // The two size settings become the window's size once it is placed outside the main window.
    start("ProductRange=i:2\nClpBrdWidth=i:420\nClpBrdHeight=i:300\n");
    auto *panel = m_form->findChild<QWidget *>(u"PanelPartsList"_s);
    auto *toggle = m_form->findChild<QWidget *>(u"ShowHidePartsListWindow"_s);
    QAction *show = m_form->findChild<QAction *>(u"ShowPartslist"_s);
    // Each placement is an action named "Menu" followed by the placement's name.
    const auto choose = [this](const char *placement) {
        window().findChild<QAction *>(u"Menu"_s + QString::fromLatin1(placement))->trigger();
    };
    // Integrated by default: inside the main window's panel, the toggle hidden.
    QCOMPARE(window().parentWidget(), panel);
    QVERIFY(window().isVisible());
    QVERIFY(!toggle->isVisible());

    // Snapped to the left: beside the main window, and back there after the user moves it away.
    m_form->move(600, 200);
    choose("PL_LEFT");
    QVERIFY(window().isWindow());
    QVERIFY(window().isVisible());
    QVERIFY(!panel->isVisible());
    QVERIFY(toggle->isVisible());
    QCOMPARE(window().size(), QSize(420, 300));
    const QRect main = m_form->frameGeometry();
    // A frame's right() is its last pixel, so the window touches the main window when topRight
    // plus one column equals the main window's topLeft.
    QCOMPARE(window().frameGeometry().topRight() + QPoint(1, 0), main.topLeft());
    window().move(10, 10);
    // After the user moves the window away, it returns to that position. QTRY waits because the
    // return does not happen at once.
    QTRY_COMPARE(window().frameGeometry().topRight() + QPoint(1, 0), main.topLeft());

    // Right: only the left edge follows the main window; below: only the top edge.
    choose("PL_RIGHT");
    window().move(5, 77);
    // Placed on the right, only x is pinned to the main window's right edge, and the y of 77
    // chosen by the user is kept.
    QTRY_COMPARE(window().frameGeometry().topLeft(), QPoint(main.left() + main.width(), 77));
    choose("PL_BOTTOM");
    window().move(33, 5);
    // Placed below, only y is pinned to the main window's bottom edge, and the x of 33 is kept.
    QTRY_COMPARE(window().frameGeometry().topLeft(), QPoint(33, main.top() + main.height()));
    // Free: it stays where it is put.
    choose("PL_NONE");
    window().move(44, 55);
    // Waits long enough for any snapping to happen. A free window must still be where it was put.
    QTest::qWait(400);
    QCOMPARE(window().frameGeometry().topLeft(), QPoint(44, 55));

    // The toggle hides and shows the free window; its hint says what a click will do.
    const QString hintWhileShown = show->toolTip();
    // Each trigger toggles the free window's visibility. The tooltip changes with the state, so it
    // tells what the next click will do.
    show->trigger();
    QVERIFY(!window().isVisible());
    QVERIFY(show->toolTip() != hintWhileShown);
    show->trigger();
    QVERIFY(window().isVisible());
    QCOMPARE(show->toolTip(), hintWhileShown);
    // Its drop-down picks the list and it names the current one.
    auto *dropDown = m_form->findChild<QMenu *>(u"PopupMenuShowPartslist"_s);
    // The toggle widget is a toolbar. The button for the show action carries the drop-down menu
    // with one entry per list.
    QCOMPARE(qobject_cast<QToolButton *>(qobject_cast<QToolBar *>(toggle)->widgetForAction(show))->menu(), dropDown);
    m_form->findChild<QAction *>(u"PL3"_s)->trigger();
    QCOMPARE(window().lists().currentNumber(), 3);
    QCOMPARE(show->text(), window().lists().caption(3));

    // Back inside: the toggle does nothing there.
    choose("PL_INTEGRATED");
    QCOMPARE(window().parentWidget(), panel);
    QVERIFY(!toggle->isVisible());
    show->trigger();
    QVERIFY(window().isVisible());
}

void TestPartsListWindow::tools_followTheInstallationAndTheSelection_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<bool>("internal");
    // Each row pairs the user's domain with whether the installation counts as internal, which
    // controls the export tools.
    QTest::newRow("maker's domain") << u"NORIX"_s << true;
    QTest::newRow("other domain") << u"ACME"_s << false;
}

void TestPartsListWindow::tools_followTheInstallationAndTheSelection()
{
    QFETCH(QString, domain);
    QFETCH(bool, internal);
    // The domain is put into the startup environment before start(), because the window reads it
    // while it is built.
    m_startup->environment.environment.insert(u"USERDOMAIN"_s, domain);
    start("ProductRange=i:2\n");
    const auto visible = [this](const char *name) { return window().findChild<QAction *>(QString::fromLatin1(name))->isVisible(); };
    QCOMPARE(visible("SAPXLS_Export"), internal);
    QCOMPARE(visible("PartsListExportToSap"), internal);
    // No configurator server, drawing program or CAD basket on this computer.
    for (const char *name : {"Export_To_xQVR", "Import_From_xQVR", "Add2Draftix", "PartsListAddToDraftix", "BtnZUDEvevev", "MNUCAD"})
        QVERIFY2(!visible(name), name);
    // The basket button follows whatever the session says about showing the basket.
    QCOMPARE(visible("ImageBasket"), m_form->session().basketShown());

    // Code comparison for exactly two lines that both have the code tool.
    PartsListLine withTool;
    withTool.quantity = u"1"_s;
    // Part 8024299 is the product that has the code tool, and part 1234 is one that lacks it.
    withTool[PartsListLine::PartNo] = u"8024299"_s;
    PartsListLine without = withTool;
    without[PartsListLine::PartNo] = u"1234"_s;
    window().addLines(1, {withTool, withTool, without});
    const struct
    {
        std::vector<int> rows;
        bool compare, codes;
    } cases[] = {{{0}, false, false}, {{0, 1}, true, true}, {{0, 2}, true, false}, {{0, 1, 2}, true, false}};
    for (const auto &c : cases) {
        window().selectRows(c.rows);
        // The compare entries show for every selection of two or more rows tested here and stay
        // hidden for one row.
        QCOMPARE(visible("Compare"), c.compare);
        QCOMPARE(visible("PartsListCompare"), c.compare);
        // The code comparison shows only when exactly two lines are selected and both have the
        // tool.
        QCOMPARE(visible("BtnSPCCompare"), c.codes);
        QVERIFY(!visible("BtnCADComparePL"));
    }
}

void TestPartsListWindow::appCodeLine_showsTheCodeOnTheAppButton()
{
    start("ProductRange=i:2\nLastPartNo=s:1234\n");
    PartsListLine line;
    line.quantity = u"1"_s;
    line[PartsListLine::PartNo] = u"536256"_s;
    // This ID1 makes the app button show the code as its text.
    line[PartsListLine::Id1] = u"c4711-2"_s;
    window().addLines(1, {line});
    window().selectRows({0});
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QAction *app = m_form->findChild<QAction *>(u"BtnAppvale"_s);
    QVERIFY(app->isVisible());
    QCOMPARE(app->text(), u"c4711-2"_s);
    // Not an app code: searched as a code, and the button goes with the product it named.
    line[PartsListLine::Id1] = u"c4711-5"_s;
    line[PartsListLine::PartNo] = u"1234"_s;
    line[PartsListLine::Type] = QString();
    window().addLines(1, {line});
    window().selectRows({1});
    QCOMPARE(m_form->detail().shownPartNo(), u"1234"_s);
    QVERIFY(!app->isVisible());
}

void TestPartsListWindow::editDialog_closesWhenItsListIsReplaced()
{
    start("ProductRange=i:2\n");
    window().addLines(1, {line(u"1"_s, u"X-1"_s, u"first"_s), line(u"2"_s, u"X-2"_s, u"second"_s)});
    QString told;
    window().showMessage = [&told](const QString &, const QString &text) { told = text; };
    const QString folder = m_startup->environment.programFolder;
    PartsLists::List other;
    other.lines.resize(1);
    other.lines[0][PartsListLine::PartNo] = u"8100554"_s;
    other.lines[0][PartsListLine::Designation] = u"from the file"_s;
    QVERIFY(PartsListStorage::saveFile(folder + u"Other.ZL+"_s, other).ok);
    QVERIFY(PartsListStorage::saveFile(folder + u"Empty.ZL+"_s, PartsLists::List{}).ok);

    // Clicks the designation cell of a row, then double-clicks it, and returns the edit dialog
    // only if it is showing.
    const auto openDialog = [this](int row) {
        QTableView *table = window().table(1);
        const QPoint cell = table->visualRect(table->model()->index(row, 3)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
        PartsListEditDialog *dialog = window().editDialog();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    };

    // Lines added meanwhile (the clipboard workflow adds while the dialog is open) leave its line where it is.
    QPointer<PartsListEditDialog> dialog = openDialog(1);
    QVERIFY(dialog);
    auto *description = dialog->findChild<QLineEdit *>(u"EditTableLineDES"_s);
    description->selectAll();
    QTest::keyClicks(description, u"edited"_s);
    // A line added while the dialog is open must not shift which line the dialog writes to.
    window().addLines(1, {line(u"3"_s, u"X-3"_s, u"third"_s)});
    QTest::keyClick(description, Qt::Key_Return);
    dialog->findChild<QAbstractButton *>(u"ButtonOK"_s)->click();
    // The edit lands on the second line, and the added line stays third.
    QCOMPARE(column(1, 3), QStringList({u"first"_s, u"edited"_s, u"third"_s}));

    // A file handed over by a later start replaces the list: the dialog closes, says so and writes nothing,
    // and its lookup no longer reaches a line that is gone.
    for (const QString &file : {u"Other.ZL+"_s, u"Empty.ZL+"_s}) {
        window().clearList(1);
        window().addLines(1, {line(u"1"_s, u"X-1"_s, u"first"_s), line(u"2"_s, u"X-2"_s, u"second"_s)});
        told.clear();
        dialog = openDialog(1);
        QVERIFY(dialog);
        auto *partNo = dialog->findChild<QLineEdit *>(u"EditTableLinePTN"_s);
        QTest::keyClicks(partNo, u"536256"_s);
        auto *getData = dialog->findChild<QAbstractButton *>(u"BtnGetDataForPartNo"_s);
        // Hands the file over as a later program start would. The dialog must say its edit was not
        // written.
        m_form->openStartRequest({{folder + file}, {}});
        QVERIFY(told.contains(u"not written"_s));
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // If the dialog still exists, looking up the part number and accepting must write nothing
        // into the new list.
        if (dialog) {
            getData->click();
            dialog->accept();
        }
        // List 1 now holds exactly what the file held: one line for the file with content, none
        // for the empty file.
        QCOMPARE(column(1, 3), file == u"Other.ZL+" ? QStringList{u"from the file"_s} : QStringList{});
        QCOMPARE(window().lists().list(1).name, QFileInfo(file).completeBaseName());
    }

    // A file that cannot be read changes nothing, so the dialog goes on.
    window().addLines(1, {line(u"1"_s, u"X-1"_s, u"first"_s)});
    dialog = openDialog(0);
    QVERIFY(dialog);
    // A missing file cannot be read, so the list is not replaced and the open dialog stays.
    m_form->openStartRequest({{folder + u"Missing.ZL+"_s}, {}});
    QVERIFY(dialog->isVisible());
    dialog->reject();
}

void TestPartsListWindow::closing_commitsOpenEditors_data()
{
    QTest::addColumn<bool>("dialog");
    QTest::newRow("cell editor") << false;
    QTest::newRow("edit dialog") << true;
}

void TestPartsListWindow::closing_commitsOpenEditors()
{
    QFETCH(bool, dialog);
    start("ProductRange=i:2\n");
    window().addLines(1, {line(u"1"_s, u"X-1"_s, u"first"_s)});
    QTableView *table = window().table(1);
    // The remarks cell is used for both kinds of editor, so the same column is checked after the
    // restart.
    const QPoint cell = table->visualRect(table->model()->index(0, 1 + PartsListLine::Remarks)).center();
    if (dialog) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(window().editDialog());
        QTRY_VERIFY(window().editDialog()->isVisible());
    } else {
        // The middle button opens the delegate editor directly on the cell.
        QTest::mousePress(table->viewport(), Qt::MiddleButton, {}, cell);
        QVERIFY(cellEditor());
    }
    // Typed, never confirmed: the window closes under the editor.
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), u"typed before the close"_s);
    // Closes the window while the editor is still open and unconfirmed. The text must be committed
    // and stored by the close, since only the stored list comes back.
    restart();
    QCOMPARE(column(1, 1 + PartsListLine::Remarks), QStringList{u"typed before the close"_s});
}

void TestPartsListWindow::clickingALine_keepsTheKeyboardInTheList()
{
    start("ProductRange=i:2\nLastPartNo=s:1234\n");
    // The integrated placement keeps both the table and the result list in one window, so keyboard
    // focus moves between them within one window.
    m_form->partsLists().applyPlacement(PartsListPlacement::Integrated);
    PartsListLine known;
    known.quantity = u"1"_s;
    known[PartsListLine::PartNo] = u"536256"_s;
    known[PartsListLine::Type] = known[PartsListLine::Id1] = u"KRNU-10-25-P-A"_s;
    known[PartsListLine::Designation] = u"known"_s;
    // The middle line names a known product, so clicking it changes the detail view, and the test
    // checks that the focus stays in the table.
    window().addLines(1, {line(u"1"_s, u"X-1"_s, u"first"_s), known, line(u"3"_s, u"X-3"_s, u"third"_s)});
    QTableView *table = window().table(1);
    const auto cellAt = [table](int row, int column) { return table->visualRect(table->model()->index(row, column)).center(); };
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellAt(1, 3));
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QCOMPARE(QApplication::focusWidget(), table);

    // The user's keys go where the keyboard focus is, as a keyboard's do.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_Down);
    QCOMPARE(window().selectedRows(), std::vector<int>{2});
    press(Qt::Key_Up);
    QCOMPARE(window().selectedRows(), std::vector<int>{1});
    QCOMPARE(QApplication::focusWidget(), table);
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control);
    QLineEdit *editor = cellEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), u"known"_s);
    press(Qt::Key_Escape);
    QTest::keyRelease(table, Qt::Key_Control);
    QCOMPARE(QApplication::focusWidget(), table);
    // F2 is a second way to open the editor on the current cell.
    press(Qt::Key_F2);
    QVERIFY(cellEditor());
    press(Qt::Key_Escape);
    press(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window().selectedRows(), (std::vector<int>{0, 1, 2}));
    // Ctrl+A selected every parts-list line and did not select all of the result list.
    QVERIFY(resultList()->selectionModel()->selectedRows().size() <= 1);
}

void TestPartsListWindow::ampersandInAName_showsAsTyped()
{
    start("ProductRange=i:2\n");
    window().askText = [](const QString &, const QString &, const QString &) { return std::optional(u"Tools & Dies"_s); };
    window().renameList(1);
    // What a button, tab, menu entry or check box shows: one "&" marks a shortcut letter, "&&" is an "&".
    const auto shown = [](QString text) {
        text.replace(QRegularExpression(u"&(.)"_s), u"\\1"_s);
        return text;
    };
    QCOMPARE(shown(window().findChild<QTabBar *>(u"SmartTabs"_s)->tabText(0)), u"Tools & Dies[0]"_s);
    QCOMPARE(shown(m_form->findChild<QAction *>(u"BtnAddToPartsList"_s)->text()), u"Tools & Dies"_s);
    QCOMPARE(shown(m_form->findChild<QAction *>(u"DMAdd2Partslist1"_s)->text()), u"Tools & Dies[0]"_s);
    QCOMPARE(shown(window().findChild<QAction *>(u"CopyToList1"_s)->text()), u"Tools & Dies[0]"_s);
    // The delete-all dialog's check box for list 1 carries the same caption.
    window().openDeleteAllDialog();
    auto *deleteAll = window().findChild<QDialog *>(u"PartsListFormDeleteAllItems"_s);
    QVERIFY(deleteAll);
    QCOMPARE(shown(deleteAll->findChild<QCheckBox *>(u"CBPartslist1"_s)->text()), u"Tools & Dies[0]"_s);
    deleteAll->reject();
    // The name itself is kept as typed.
    QCOMPARE(window().lists().list(1).name, u"Tools & Dies"_s);
}

void TestPartsListWindow::largeLists_unattendedRunsTellStandardError_data()
{
    QTest::addColumn<bool>("unattended");
    // Closing with a large list either asks in a message box or, in an unattended run, writes the
    // note to standard error.
    QTest::newRow("a user's close asks") << false;
    QTest::newRow("a run that closes itself writes") << true;
}

void TestPartsListWindow::largeLists_unattendedRunsTellStandardError()
{
    QFETCH(bool, unattended);
    start("ProductRange=i:2\n");
    m_form->setUnattended(unattended);
    // One line more than the large-list limit, in list 2.
    window().addLines(2, std::vector<PartsListLine>(PartsLists::LargeList + 1, line(u"1"_s, u"X-1"_s)));

    QTemporaryFile errors;
    QVERIFY(errors.open());
    // Each switch of file descriptor 2 is preceded by a flush, so buffered output ends up on the
    // side it was written on.
    std::fflush(stderr);
    // Saves the real standard error, sends descriptor 2 into the temporary file for the close,
    // then restores and closes the saved copy.
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(errors.handle(), STDERR_FILENO);
    // Runs the close while answering and collecting every message box it shows.
    const QStringList boxes = TestSupport::answeringMessageBoxes([this] { m_form->close(); });
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    errors.seek(0);
    const QString stderrText = QString::fromLocal8Bit(errors.readAll());

    // The note gives the line count, for example "contains 1001 items." if the limit were 1000.
    const QString note = u"contains %1 items."_s.arg(PartsLists::LargeList + 1);
    if (unattended) {
        QVERIFY(boxes.isEmpty());
        QVERIFY2(stderrText.contains(note), qPrintable(stderrText));
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().contains(note));
    }
    // Kept whole either way.
    m_form.reset();
    start();
    QCOMPARE(window().model(2)->rowCount(), PartsLists::LargeList + 1);
}

void TestPartsListWindow::edits_reachTheStoreSoonAfter()
{
    start("ProductRange=i:2\n");
    // Opens the settings store from the file each time, so the check sees only what has really
    // been written to disk.
    const auto stored = [this](int number) {
        SettingsStore store(m_startup->environment.settingsFile);
        store.open();
        return PartsListStream::read(store.readStream(u"PartsListStream%1"_s.arg(number))).lines;
    };
    window().addLines(4, {line(u"1"_s, u"X-1"_s, u"first"_s)});
    // A burst of edits is written once, after the last of them.
    QTest::qWait(PartsListDock::AutosaveDelayMs / 2);
    QVERIFY(stored(4).empty());
    window().model(4)->setData(window().model(4)->index(0, 3), u"changed"_s);
    // After the change, the store must hold the changed line within three times the delay.
    QTRY_COMPARE_WITH_TIMEOUT(stored(4).size(), size_t(1), PartsListDock::AutosaveDelayMs * 3);
    QCOMPARE(stored(4).front()[PartsListLine::Designation], u"changed"_s);
    window().askText = [](const QString &, const QString &, const QString &) { return std::optional(u"Renamed"_s); };
    window().renameList(4);
    // The rename reaches the store on the same delay, as the list's stored name.
    QTRY_COMPARE_WITH_TIMEOUT([this] {
        SettingsStore store(m_startup->environment.settingsFile);
        store.open();
        return store.readText(u"PartsList4");
    }(), u"Renamed"_s, PartsListDock::AutosaveDelayMs * 3);
}

void TestPartsListWindow::fileDialogs_startInTheProfileFolder()
{
    start("ProductRange=i:2\n");
    const QString profile = m_form->session().folders().profileFolder;
    QVERIFY(!profile.isEmpty());
    // The profile folder is deleted, yet the load dialog must still start in it.
    QDir(profile).removeRecursively();
    QString startedIn;
    // Runs once the load action's modal file dialog is up. It records the folder the dialog starts
    // in, then rejects the dialog so the load returns.
    QTimer::singleShot(0, this, [&startedIn] {
        // Waits until the file dialog has actually become the active modal widget.
        QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        startedIn = dialog->directory().absolutePath();
        dialog->reject();
    });
    window().findChild<QAction *>(u"ButtonLoadPL"_s)->trigger();
    QCOMPARE(startedIn, QDir(profile).absolutePath());
}

void TestPartsListWindow::basket_writesAndOpensTheListsPage_data()
{
    // Internal users get the ordering platform and everyone else the public shop.
    QTest::addColumn<bool>("orderingPlatform"); // an internal user who chose it
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("answer"); // to the round-up question: -1 closed, 0 unchecked, 1 checked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("firstQuantity"); // sent for the first line; empty: no page
    QTest::addColumn<QString>("message");
    // Each line has quantity 7 and packing unit 5. Rounded up, the first quantity sent is 10, and
    // as listed it stays 7.
    QTest::newRow("shop, never rounded") << false << 2 << 1 << false << u"7"_s << QString();
    QTest::newRow("platform, rounded up") << true << 2 << 1 << true << u"10"_s << QString();
    QTest::newRow("platform, as listed") << true << 2 << 0 << true << u"7"_s << QString();
    QTest::newRow("platform, question closed") << true << 2 << -1 << true << QString() << QString();
    // 100 lines are still allowed on the platform.
    QTest::newRow("platform, 100 lines") << true << 100 << 0 << true << u"7"_s << QString();
    // 101 lines are refused on the platform with a message and no page, while the public shop
    // takes them.
    QTest::newRow("platform, 101 lines") << true << 101 << 0 << false << QString()
                                         << u"Add to OSP only works with less than 100 items. Please reduce your list and try again."_s;
    QTest::newRow("shop, 101 lines") << false << 101 << 0 << false << u"7"_s << QString();
    // An empty list produces no question, no message and no page.
    QTest::newRow("empty list") << true << 0 << 1 << false << QString() << QString();
}

void TestPartsListWindow::basket_writesAndOpensTheListsPage()
{
    QFETCH(bool, orderingPlatform);
    QFETCH(int, lines);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, firstQuantity);
    QFETCH(QString, message);
    // The launcher outlives each data row, so URLs opened by earlier rows are cleared first.
    m_launcher.opened.clear();
    if (orderingPlatform)
        m_startup->environment.environment.insert(u"USERDOMAIN"_s, u"NORIX"_s);
    // The platform row sets the internal domain and UseOLS to 0, which together make the session
    // report a non-public shop.
    start(orderingPlatform ? "ProductRange=i:2\nUseOLS=i:0\n" : "ProductRange=i:2\n");
    QCOMPARE(m_form->session().publicShop(), !orderingPlatform);
    m_form->partsLists().applyPlacement(PartsListPlacement::Integrated);
    QStringList questions;
    // Returns no answer when the question was closed, otherwise whether the round-up box was
    // checked. Each question's title is recorded.
    window().askRoundUp = [&](const QString &title, const QString &, const QString &) -> std::optional<bool> {
        questions << title;
        return answer < 0 ? std::nullopt : std::optional<bool>(answer == 1);
    };
    QStringList messages;
    window().showMessage = [&messages](const QString &, const QString &text) { messages << text; };
    std::vector<PartsListLine> added;
    for (int n = 0; n < lines; ++n) {
        // The designation holds HTML markup, an ampersand and quotes, and the whole page is later
        // compared with the page built directly from the same lines.
        PartsListLine l = line(u"7"_s, u"DSBC-32-"_s + QString::number(n), u"<b>Cylinder</b> & \"rod\""_s);
        l[PartsListLine::PartNo] = QString::number(8100554 + n);
        l[PartsListLine::PackingUnit] = u"5"_s;
        added.push_back(l);
    }
    window().addLines(1, added);
    window().lists().list(1).name = u"Order"_s;
    // Refreshes the captions, so the name "Order" set directly on the list shows in the titles and
    // headings.
    window().refreshCaptions();

    click(window().findChild<QAction *>(u"ImageBasket"_s));
    // The round-up question is titled with the basket button's text, " (OSP): " and the list name.
    QCOMPARE(questions, asked ? QStringList{window().findChild<QAction *>(u"ImageBasket"_s)->text() + u" (OSP): Order"_s}
                              : QStringList());
    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    // An empty expected quantity means no page may be opened. That covers the closed question, the
    // refused long list and the empty list.
    if (firstQuantity.isEmpty()) {
        QVERIFY(m_launcher.opened.isEmpty());
        return;
    }
    const QString path = m_startup->environment.tempFolder + u"Export.html"_s;
    // The page is written to the temporary folder and opened through the launcher, and nothing
    // else is opened.
    QCOMPARE(m_launcher.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    // The first line's quantity travels in a hidden field named q_1.
    QVERIFY(page.contains(u"<input name=\"q_1\" value=\""_s + firstQuantity + u"\" type=\"hidden\">"_s));
    QVERIFY(page.contains(u"<h2 style=\"width: 100%; margin-top:0px\">Order["_s + QString::number(lines) + u"]</h2>"_s));
    // The same page the command-line tool writes for the list.
    const Session &s = m_form->session();
    const bool publicShop = !orderingPlatform;
    // The window's page must equal the one built directly from the same lines and caption, with
    // rounding on exactly when the expected quantity is 10, and with the session's texts and link
    // bases.
    QCOMPARE(page, BasketPage::partsListPage(added, u"Order["_s + QString::number(lines) + u']', firstQuantity == u"10",
                                             BasketPage::texts([&s](int n) { return s.text(n); }, publicShop),
                                             s.linkBases(), publicShop));
}

// QTEST_MAIN supplies main() for this class. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestPartsListWindow)
#include "tst_partslistwindow.moc"
