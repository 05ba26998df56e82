/*
 * Drives the whole MainWindow as a user would, with keys, clicks and the language box. It checks
 * the search field, the product list, the detail view, the multi-selection panel and bar, user
 * data files, customer keys, the colour legend and the encryption menu. init() gives each case a
 * new TemporaryStartup, whose settings and program folder the case may fill before start() builds
 * the window. cleanup() destroys the window before that startup. Settings are passed as
 * key=type:value lines. Several cases close the window and reopen its SettingsStore to check what
 * was written back, and a RecordingLauncher collects each URL the window is asked to open.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "catalogue/TableSource.h"
#include "search/ui/ColourLegend.h"
#include "search/ui/SearchController.h"
#include "search/ui/ProductListModel.h"
#include "settings/SettingsStore.h"
#include "userdata/FileEncryption.h"
#include "userdata/TextScrambler.h"
#include "userdata/ui/CustomerKeyPanel.h"
#include "userdata/ui/EncryptMenu.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QApplication>
#include <QTreeView>
#include <QAction>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

class TestSearchWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startup_showsLastProduct();
    void startup_unknownLastProductFallsBack();
    void startup_scrollsTheProductIntoTheMiddle();
    void typing_searchesOnEveryKeyRelease_data();
    void typing_searchesOnEveryKeyRelease();
    void orderNumberPrefix_waitsForEnter();
    void upperCaseOnly();
    void multiSelection_listsNineteenLines();
    void clickingARow_putsItsTypeCodeIntoTheField();
    void languageChange_refreshesDescriptionsInPlace();
    void typingIntoTheList_startsANewSearch();
    void lengthField_buildsTheTypeCode();
    void lengthField_keepsTheCaretWhereTheUserTypes();
    void columnPositions_restoredAndSaved();
    void anyText_isSearchedSafely_data();
    void anyText_isSearchedSafely();
    void selection_followsTheUsersLastAction_data();
    void selection_followsTheUsersLastAction();
    void multiSelectionBar_enablesButtonsBelowTheirLimits();
    void selectAll_showsFewerThanTenThousandRows();
    void languageSwitch_takesTheNewRegionsCoreRange();
    void searchFields_keysAndMouse();
    void accessoryRow_showsNoEmptyChild();
    void columns_fillTheListWithoutSavedWidths();
    void userData_extendsTheList();
    void customerKeys_panelColoursAndChoice();
    void customerKeys_dialogEditsSurviveTheClose();
    void customerKeys_dialogWritesTheUsersCopyOfASiteFile();
    void colourLegend_showsBesideTheFirstColumn();
    void encryptMenu_encryptsTheChosenFile();
    void customerFields_forInternalUsers_data();
    void customerFields_forInternalUsers();
    void topPanelExpanded_keepsTheStoredChoice_data();
    void topPanelExpanded_keepsTheStoredChoice();

private:
    // Shows every row after the start unless `asStarted`.
    void start(const QByteArray &settings = {}, bool asStarted = false);
    // Each helper looks its widget up by object name on every call, so it always finds the current
    // child of the window built by start().
    QLineEdit *edit1() const { return m_form->findChild<QLineEdit *>(u"EditID1"_s); }
    QString label(const char *name) const { return m_form->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    QTreeView *list() const { return m_form->findChild<QTreeView *>(u"ProductList"_s); }
    QWidget *widget(const char *name) const { return m_form->findChild<QWidget *>(QString::fromLatin1(name)); }
    // Clicks a row of the list as the user does, with Shift or Ctrl when given.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {});
    QStringList selectedPartNos() const;
    // Column 2 holds the part number, the same column selectedPartNos reads.
    QString focusedPartNo() const { return list()->currentIndex().siblingAtColumn(2).data().toString(); }

    // Replaced in init() for every case and released in cleanup() after the window.
    std::unique_ptr<TemporaryStartup> m_startup;
    // Records the URLs the window opens; checks read its opened list, taking the last entry or the
    // count.
    RecordingLauncher m_launcher;
    // Built by start() from m_startup's environment and m_launcher; reset first in cleanup().
    std::unique_ptr<MainWindow> m_form;
};

void TestSearchWindow::init()
{
    // A new startup per case means files and settings written by one case never reach the next.
    m_startup = std::make_unique<TemporaryStartup>();
}

void TestSearchWindow::cleanup()
{
    // The window goes first because it was built from the startup's environment.
    m_form.reset();
    m_startup.reset();
}

void TestSearchWindow::start(const QByteArray &settings, bool asStarted)
{
    // Settings are written before the window exists, so the window finds them when it is built.
    if (!settings.isEmpty())
        m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QVERIFY(TestSupport::showAndActivate(*m_form));
    // Unless asStarted is set, every row is shown, so the checks can rely on rows the start would
    // otherwise have hidden.
    if (!asStarted)
        QVERIFY(TestSupport::showEveryRow(*m_form));
}

void TestSearchWindow::startup_showsLastProduct()
{
    // asStarted keeps the rows the window chose itself at start instead of showing every row.
    start("LastPartNo=s:536256\nProductRange=i:2\n", true);
    QCOMPARE(label("LabelPartNo"), u"536256"_s);
    QCOMPARE(label("LabelTypeCode"), u"KRNU-10-25-P-A"_s);
    QCOMPARE(label("LabelDESCRIPTION"), u"round cylinder"_s);
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    // The tree opens at the product's group, which chooses the rows shown.
    QCOMPARE(label("NoOfItemsInProductList"), u"4/10"_s);
    QVERIFY(list()->selectionModel()->currentIndex().isValid());
}

void TestSearchWindow::startup_unknownLastProductFallsBack()
{
    // An unknown last part number falls back to 8100554, whose type code also fills the search
    // field.
    start("LastPartNo=s:999999\n");
    QCOMPARE(label("LabelPartNo"), u"8100554"_s);
    QCOMPARE(edit1()->text(), u"KGTZ-GF-10-10-P-A"_s);
}

void TestSearchWindow::startup_scrollsTheProductIntoTheMiddle()
{
    // A stored zoom changes the row height after the product is selected.
    start("LastPartNo=s:536256\nProductRange=i:2\nZoomFactor=i:18\n");
    // The current row's centre must lie within one row height of the viewport's middle, even after
    // the stored zoom changed the row height.
    const QRect row = list()->visualRect(list()->currentIndex());
    const int middle = list()->viewport()->height() / 2;
    QVERIFY2(qAbs(row.center().y() - middle) <= row.height(),
             qPrintable(QStringLiteral("row at %1, viewport %2").arg(row.center().y()).arg(list()->viewport()->height())));
}

void TestSearchWindow::typing_searchesOnEveryKeyRelease_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("partNo"); // empty: no product shown
    // plain and matchcode differ only in the Matchcode setting, so each pair of rows shows what
    // that setting changes.
    const QByteArray plain = "ProductRange=i:2\n";
    const QByteArray matchcode = "ProductRange=i:2\nMatchcode=s:1\n";
    QTest::newRow("type code prefix") << plain << u"krnu"_s << u"536256"_s;
    QTest::newRow("part number prefix") << plain << u"5479"_s << u"547965"_s;
    QTest::newRow("part number exact beats prefix") << plain << u"1234"_s << u"1234"_s;
    // Without match code the stripped text finds nothing; the whole code without separators in the
    // row "whole code without separators" does.
    QTest::newRow("without separators, no match code") << plain << u"KGTZGF1220"_s << QString();
    QTest::newRow("without separators, match code") << matchcode << u"KGTZGF1220"_s << u"152600"_s;
    QTest::newRow("separators typed, match code retries without") << matchcode << u"KGTZ-GF-12-2"_s << u"152600"_s;
    QTest::newRow("whole code without separators") << plain << u"KGTZ GF 12 20 P A"_s << u"152600"_s;
    QTest::newRow("decimal comma") << plain << u"KDV-1,8"_s << QString();
    QTest::newRow("nothing") << plain << u"ZZZ"_s << QString();
}

void TestSearchWindow::typing_searchesOnEveryKeyRelease()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, typed);
    QFETCH(QString, partNo);
    start(settings);
    edit1()->clear();
    edit1()->setFocus();
    // keyClicks sends a press and a release for each character, so a search runs after every key,
    // and the last one decides the label.
    QTest::keyClicks(edit1(), typed);
    QCOMPARE(label("LabelPartNo"), partNo);
    // The field turns letters to upper case but keeps blanks, dashes and commas as typed.
    QCOMPARE(edit1()->text(), typed.toUpper()); // typing keeps what was typed
}

void TestSearchWindow::orderNumberPrefix_waitsForEnter()
{
    start("ProductRange=i:2\n");
    QCOMPARE(label("LabelPartNo"), u"8100554"_s);
    // setText does not search; only the key release of 1 does, and C1 then waits for Enter.
    edit1()->setText(u"C"_s);
    edit1()->setCursorPosition(1);
    QTest::keyClick(edit1(), Qt::Key_1);
    QCOMPARE(edit1()->text(), u"C1"_s);
    QVERIFY(m_form->search().searchOnEnterPending());
    QCOMPARE(label("LabelPartNo"), u"8100554"_s); // nothing searched yet
    QTest::keyClick(edit1(), Qt::Key_Return);
    // An order number is asked online first; the local search follows the answer.
    QTRY_VERIFY(!m_form->search().searchOnEnterPending());
    QVERIFY(label("LabelPartNo").isEmpty()); // searched: nothing matches

    edit1()->clear();
    // CA is not the start of an order number, so nothing waits for Enter.
    QTest::keyClicks(edit1(), u"CA"_s);
    QVERIFY(!m_form->search().searchOnEnterPending());
}

void TestSearchWindow::upperCaseOnly()
{
    start();
    edit1()->clear();
    QTest::keyClicks(edit1(), u"kgtz-gf"_s);
    QCOMPARE(edit1()->text(), u"KGTZ-GF"_s);
}

void TestSearchWindow::multiSelection_listsNineteenLines()
{
    m_startup->environment.catalogue = embeddedCatalogue();
    start("ProductRange=i:2\n");
    auto *panel = m_form->findChild<QWidget *>(u"PanelMultiSelect"_s);
    auto *lines = m_form->findChild<QListWidget *>(u"ListBoxMultiSelect"_s);
    // Selects whole rows 0 to count-1, columns 0 to 14, through the selection model, so no click
    // or focus change is involved.
    const auto selectRows = [this](int count) {
        const QItemSelection range(list()->model()->index(0, 0), list()->model()->index(count - 1, 14));
        list()->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    // Three rows give three lines, each with three tab-separated fields; the first field is the
    // row's column 1.
    selectRows(3);
    QVERIFY(panel->isVisible());
    QCOMPARE(lines->count(), 3);
    QCOMPARE(label("LabelMultiSelect"), u"3 products"_s);
    const QStringList fields = lines->item(0)->text().split(u'\t');
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[0], list()->model()->index(0, 1).data().toString());

    // 25 rows give 19 product lines and a 20th line "...", while the label still counts all 25.
    selectRows(25);
    QCOMPARE(lines->count(), 20);
    QCOMPARE(lines->item(18)->text().split(u'\t').value(2), list()->model()->index(18, 3).data().toString());
    QCOMPARE(lines->item(19)->text(), u"..."_s);
    QCOMPARE(label("LabelMultiSelect"), u"25 products"_s);

    // A single selected row hides the panel again.
    selectRows(1);
    QVERIFY(!panel->isVisible());
}

void TestSearchWindow::clickingARow_putsItsTypeCodeIntoTheField()
{
    start("ProductRange=i:2\n");
    // Making row 3 current copies its column 1 text into the search field and the type-code label.
    const QModelIndex first = list()->model()->index(3, 1);
    list()->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(edit1()->text(), first.data().toString());
    QCOMPARE(label("LabelTypeCode"), first.data().toString());
}

void TestSearchWindow::languageChange_refreshesDescriptionsInPlace()
{
    start("ProductRange=i:2\nLastPartNo=s:8100554\n");
    QCOMPARE(label("LabelDESCRIPTION"), u"compact cylinder"_s);
    // The language change must keep the same row current; only its description text changes.
    const QModelIndex focused = list()->selectionModel()->currentIndex();
    auto *languages = m_form->findChild<QComboBox *>(u"LanguageCB"_s);
    languages->setCurrentIndex(25); // Estonian
    emit languages->activated(25);
    QCOMPARE(label("LabelDESCRIPTION"), u"[et] compact cylinder"_s);
    QCOMPARE(list()->selectionModel()->currentIndex().row(), focused.row());
    QCOMPARE(list()->model()->index(focused.row(), 3).data().toString(), u"[et] compact cylinder"_s);
}

void TestSearchWindow::typingIntoTheList_startsANewSearch()
{
    start("ProductRange=i:2\n");
    list()->setFocus();
    // A digit typed into the list moves into the search field with the caret after it; the search
    // waits for the release.
    QTest::keyClick(list(), Qt::Key_5);
    QCOMPARE(edit1()->text(), u"5"_s);
    QCOMPARE(edit1()->cursorPosition(), 1);
    // The key's release reaches the search field, which then searches.
    QTest::keyRelease(edit1(), Qt::Key_5);
    QCOMPARE(label("LabelPartNo"), u"536256"_s);
}

void TestSearchWindow::lengthField_buildsTheTypeCode()
{
    start("ProductRange=i:2\nLastPartNo=s:559311\n");
    auto *length = m_form->findChild<QLineEdit *>(u"Edit_X"_s);
    QVERIFY(m_form->findChild<QWidget *>(u"Panel_XLength"_s)->isVisible());
    // LabelX2 shows product 559311's range as a leading blank, then min..max, then the unit.
    QCOMPARE(label("LabelX2"), u" 10.5..2000mm"_s);
    length->setFocus();
    // The typed length replaces the type code's blank run in both the label and the search field.
    QTest::keyClicks(length, u"25"_s);
    QCOMPARE(label("LabelTypeCode"), u"KCNGF-3/4\"-25-"_s);
    QCOMPARE(edit1()->text(), u"KCNGF-3/4\"-25-"_s);
    // An allowed length gives the #FF9600 style; 5, below the 10.5 minimum, gives #D00019, and the
    // type code is built all the same.
    QVERIFY(length->styleSheet().contains(u"#FF9600"));
    length->clear();
    QTest::keyClicks(length, u"5"_s); // below the minimum
    QVERIFY(length->styleSheet().contains(u"#D00019"));
    QCOMPARE(label("LabelTypeCode"), u"KCNGF-3/4\"-5-"_s);

    // Another product hides the length field.
    edit1()->clear();
    // 8100554 has no length range, so its search hides the length panel.
    QTest::keyClicks(edit1(), u"8100554"_s);
    QVERIFY(!m_form->findChild<QWidget *>(u"Panel_XLength"_s)->isVisible());
}

void TestSearchWindow::lengthField_keepsTheCaretWhereTheUserTypes()
{
    start("ProductRange=i:2\nLastPartNo=s:559311\n");
    auto *length = m_form->findChild<QLineEdit *>(u"Edit_X"_s);
    length->setFocus();
    QTest::keyClicks(length, u"25"_s);
    // Typing 0 between 2 and 5 must leave the caret after the 0, at position 2, although the type
    // code is rebuilt on each key.
    length->setCursorPosition(1);
    QTest::keyClicks(length, u"0"_s);
    QCOMPARE(length->text(), u"205"_s);
    QCOMPARE(length->cursorPosition(), 2);
    QCOMPARE(label("LabelTypeCode"), u"KCNGF-3/4\"-205-"_s);
}

void TestSearchWindow::columnPositions_restoredAndSaved()
{
    // Only column 2's position is stored; the others take their places around it.
    start("ColPos2=i:4\n");
    QHeaderView *header = list()->header();
    // Column 2 goes behind column 3; column 14 is always second.
    QCOMPARE(header->visualIndex(14), 1);
    QCOMPARE(header->visualIndex(2), 4);
    QCOMPARE(header->visualIndex(3), 3);
    // close() writes the column positions back; both come back as their visual indices.
    m_form->close();
    SettingsStore stored(m_startup->environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.readInteger(u"ColPos2", -1), 4);
    QCOMPARE(stored.readInteger(u"ColPos14", -1), 1);
}

void TestSearchWindow::anyText_isSearchedSafely_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // 10 000 characters check that one search stays within the 500 ms bound below.
    QTest::newRow("10 000 digits") << QString(10000, u'8');
    QTest::newRow("10 000 letters") << QString(10000, u'K');
    QTest::newRow("control characters") << u"\x01\x02\x1b[31mK\x7f"_s;
    QTest::newRow("emoji and other scripts") << u"\U0001F600 Ж 漢 ק \u200f"_s;
    QTest::newRow("only separators") << u"- / . ,"_s;
    QTest::newRow("product key") << u"B7K2M9QX4TK"_s;
    QTest::newRow("order number") << u"C123456-2"_s;
}

void TestSearchWindow::anyText_isSearchedSafely()
{
    QFETCH(QString, text);
    start("ProductRange=i:2\n");
    edit1()->setText(text);
    // Text is set without searching; one key release then searches it, and the time of that search
    // alone is measured.
    QElapsedTimer timer;
    timer.start();
    QTest::keyRelease(edit1(), Qt::Key_A);
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
    edit1()->clear();
    // A normal search after the odd text must still find KRNU, so the window is still working.
    QTest::keyClicks(edit1(), u"KRNU"_s); // still searching afterwards
    QCOMPARE(label("LabelPartNo"), u"536256"_s);
}

void TestSearchWindow::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    // Clicks the centre of column 3 after scrolling, so the row is visible and the click lands
    // inside it.
    const QModelIndex index = list()->model()->index(row, 3);
    list()->scrollTo(index);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, list()->visualRect(index).center());
}

QStringList TestSearchWindow::selectedPartNos() const
{
    QStringList partNos;
    // selectedRows(2) gives one index per selected row in the part-number column; sorting lets
    // lists be compared whatever order they were selected in.
    for (const QModelIndex &row : list()->selectionModel()->selectedRows(2))
        partNos << row.data().toString();
    partNos.sort();
    return partNos;
}

void TestSearchWindow::selection_followsTheUsersLastAction_data()
{
    QTest::addColumn<int>("selected"); // rows selected first; 0 for all of them
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<int>("selectedAfter"); // -1: as many as before
    // Three starting selections times three follow-ups; 0 stands for Ctrl+A, which selects all ten
    // rows.
    for (const int selected : {1, 5, 0}) {
        const QByteArray name = selected == 0 ? "select all" : "select " + QByteArray::number(selected);
        QTest::newRow(name + ", search") << selected << u"search"_s << false << 1;
        // Sorting by a header keeps the selection, so the panel stays only where more than one row
        // was selected.
        QTest::newRow(name + ", header click") << selected << u"header"_s << (selected != 1) << -1;
        QTest::newRow(name + ", list click") << selected << u"click"_s << false << 1;
    }
}

void TestSearchWindow::selection_followsTheUsersLastAction()
{
    QFETCH(int, selected);
    QFETCH(QString, then);
    QFETCH(bool, panelShown);
    QFETCH(int, selectedAfter);
    start("ProductRange=i:2\nLastPartNo=s:8100554\n");
    m_form->resize(1600, m_form->height()); // each tool bar in one row
    // Posted layout requests are flushed so the viewport height is measured after the resize.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int listHeight = list()->viewport()->height();
    if (selected == 0) {
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
    } else {
        // Row 1 is clicked and Shift extends the selection to row `selected`; selected 5 gives
        // rows 1 to 5, five rows.
        clickRow(1);
        if (selected > 1)
            clickRow(selected, Qt::ShiftModifier);
    }
    const QStringList before = selectedPartNos();
    QCOMPARE(before.size(), selected == 0 ? 10 : selected);
    // The multi-selection label starts with the count and a blank, e.g. "5 ".
    const QString count = QString::number(before.size()) + u' ';
    if (selected != 1) {
        QVERIFY(widget("PanelMultiSelect")->isVisible());
        QVERIFY(label("LabelMultiSelect").startsWith(count));
    }

    QString shown; // the product the detail view must show afterwards
    if (then == u"search") {
        edit1()->clear();
        QTest::keyClicks(edit1(), u"KRNU"_s);
        shown = u"536256"_s;
    } else if (then == u"header") {
        // The focused product is read before sorting, because the same product must still have
        // focus once the column is sorted.
        shown = focusedPartNo();
        QHeaderView *header = list()->header();
        // Clicks 5 pixels into column 2's header section, which sorts by part number.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), 2);
        QCOMPARE(selectedPartNos(), before); // sorting keeps the selection
        QCOMPARE(focusedPartNo(), shown);
    } else {
        clickRow(7);
        shown = list()->model()->index(7, 2).data().toString();
    }

    QCOMPARE(list()->selectionModel()->selectedRows().size(), selectedAfter < 0 ? before.size() : selectedAfter);
    QCOMPARE(focusedPartNo(), shown);
    if (panelShown)
        QVERIFY(label("LabelMultiSelect").startsWith(count));
    else
        QCOMPARE(m_form->detail().shownPartNo(), shown);
    // The multi-selection panel and its tool bar take the places of the detail view, the
    // search fields and the main tool bar; the list keeps its height.
    QCOMPARE(widget("PanelMultiSelect")->isVisible(), panelShown);
    QCOMPARE(widget("ToolBarMulitSelect")->isVisible(), panelShown);
    QCOMPARE(widget("PanelSingleSelect")->isVisible(), !panelShown);
    QCOMPARE(widget("PanelInput")->isVisible(), !panelShown);
    QCOMPARE(widget("ToolBarMain")->isVisible(), !panelShown);
    // Layouts are flushed again, so the height reflects the panels that were shown or hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY2(list()->viewport()->height() >= listHeight,
             qPrintable(QStringLiteral("%1 < %2").arg(list()->viewport()->height()).arg(listHeight)));
}

void TestSearchWindow::multiSelectionBar_enablesButtonsBelowTheirLimits()
{
    m_startup->environment.catalogue = embeddedCatalogue();
    start("ProductRange=i:2\nLastPartNo=s:8100554\n");
    // These selectRows and enabled helpers work as in the earlier checks; enabled is false for an
    // action that does not exist.
    const auto selectRows = [this](int count) {
        const QItemSelection range(list()->model()->index(0, 0), list()->model()->index(count - 1, 14));
        list()->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    const auto enabled = [this](const char *name) {
        QAction *action = m_form->findChild<QAction *>(QString::fromLatin1(name));
        return action && action->isEnabled();
    };
    auto *bar = widget("ToolBarMulitSelect");
    // The bounds match MultiSelectionLimits: compare below 20 rows, basket below 100, parts list
    // below 5000.
    selectRows(2);
    QVERIFY(bar->isVisible());
    QVERIFY(enabled("BtnCopyAllMulti"));
    QVERIFY(enabled("BtnCompareMulti"));
    selectRows(19);
    QVERIFY(enabled("BtnCompareMulti"));
    selectRows(20);
    QVERIFY(!enabled("BtnCompareMulti"));
    QVERIFY(enabled("BtnCopyAllMulti"));
    QVERIFY(m_form->findChild<QAction *>(u"BtnAdd2BasketMulti"_s)->isVisible());
    QVERIFY(enabled("BtnAdd2BasketMulti"));
    QVERIFY(enabled("BtnAddToPartsListMulti")); // below 5 000 rows
    selectRows(99);
    QVERIFY(enabled("BtnAdd2BasketMulti"));
    selectRows(100);
    QVERIFY(!enabled("BtnAdd2BasketMulti"));
    QVERIFY(enabled("BtnAddToPartsListMulti"));
    // Programs this computer lacks have no button.
    for (const char *name : {"ButtonAdd2DraftixMulti", "BtnCADCompare", "BtnCADMulti"})
        QVERIFY(!m_form->findChild<QAction *>(QString::fromLatin1(name))->isVisible());
    // The bar's comparison opens the selected rows' comparison page.
    selectRows(3);
    // With rows 0 to 2 selected, compare opens one URL that contains row 2's part number.
    m_form->findChild<QAction *>(u"BtnCompareMulti"_s)->trigger();
    QCOMPARE(m_launcher.opened.size(), 1);
    QVERIFY2(m_launcher.opened[0].toString().contains(list()->model()->index(2, 2).data().toString()),
             qPrintable(m_launcher.opened[0].toString()));
}

void TestSearchWindow::selectAll_showsFewerThanTenThousandRows()
{
    m_startup->environment.catalogue = embeddedCatalogue();
    start("ProductRange=i:2\nLastPartNo=s:8100554\n");
    list()->setFocus();
    // Ctrl+A selects every row of the session's ResultList, not only those the view shows.
    QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
    // Everything is selected, and nothing of it is listed.
    QCOMPARE(m_form->session().resultList().selection().size(), size_t(m_form->session().resultList().count()));
    QVERIFY(!widget("PanelMultiSelect")->isVisible());
    QCOMPARE(m_form->detail().shownPartNo(), u"8100554"_s);
    // A search afterwards selects one row again.
    edit1()->clear();
    QTest::keyClicks(edit1(), u"536256"_s);
    QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
}

void TestSearchWindow::languageSwitch_takesTheNewRegionsCoreRange()
{
    m_startup->environment.catalogue = embeddedCatalogue();
    // common ends with the language index key, so each fresh start adds only the number and a
    // newline.
    const QByteArray common = "ProductRange=i:2\nLastPartNo=s:536256\nOverwriteLanguage2018_03=i:1\nOverwriteLanguageIndex=i:";
    // Collects the part numbers of the rows whose column 1 carries CoreRangeRole.
    const auto stars = [this] {
        QSet<QString> starred;
        const QAbstractItemModel *model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 1).data(ProductListModel::CoreRangeRole).toBool())
                starred << model->index(row, 2).data().toString();
        }
        return starred;
    };
    // cleanup() then init() gives a new window and a new startup, so the catalogue must be set
    // again before start().
    const auto freshStart = [&](int language) {
        cleanup();
        init();
        m_startup->environment.catalogue = embeddedCatalogue();
        start(common + QByteArray::number(language) + '\n');
    };
    freshStart(17); // English, United States
    const QSet<QString> american = stars();
    freshStart(10); // English, Great Britain
    const QSet<QString> british = stars();
    // Each region stars a product the other does not, so the sets differ in both directions.
    QVERIFY(american != british);
    QVERIFY(british.contains(u"10153"_s) && !american.contains(u"10153"_s));
    QVERIFY(american.contains(u"8156954"_s) && !british.contains(u"8156954"_s));

    // Switching the language in the running window must give the American set without a restart,
    // keep the product, and keep the sort on column 1.
    auto *languages = m_form->findChild<QComboBox *>(u"LanguageCB"_s);
    languages->setCurrentIndex(17);
    emit languages->activated(17);
    QCOMPARE(stars(), american);
    QCOMPARE(focusedPartNo(), u"536256"_s); // the product stays
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QCOMPARE(list()->header()->sortIndicatorSection(), 1);
}

void TestSearchWindow::searchFields_keysAndMouse()
{
    start("ProductRange=i:2\nLastPartNo=s:8100554\n");
    auto *quantity = m_form->findChild<QLineEdit *>(u"EditNo"_s);
    // Tab goes to the quantity while the main tool bar shows.
    edit1()->setFocus();
    QTest::keyClick(edit1(), Qt::Key_Tab);
    QTRY_VERIFY(quantity->hasFocus());
    // A double click takes the whole code, dashes and all.
    edit1()->setText(u"KGTZ-GF-10-10-P-A"_s);
    // A double click 8 pixels into the field selects the whole code, dashes included.
    QTest::mouseDClick(edit1(), Qt::LeftButton, {}, QPoint(8, edit1()->height() / 2));
    QCOMPARE(edit1()->selectedText(), u"KGTZ-GF-10-10-P-A"_s);
    // The second line takes upper case only, as the first.
    auto *edit2 = m_form->findChild<QLineEdit *>(u"EditID2"_s);
    // 8100554 has no second search line, so EditID2 is shown by hand before typing.
    edit2->show();
    edit2->setFocus();
    QTest::keyClicks(edit2, u"ab-c"_s);
    QCOMPARE(edit2->text(), u"AB-C"_s);
    QCOMPARE(edit2->cursorPosition(), 4);
    // With several rows selected the main tool bar is gone: Tab goes to the list.
    const QItemSelection range(list()->model()->index(0, 0), list()->model()->index(2, 14));
    list()->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(!widget("ToolBarMain")->isVisible());
    edit1()->setFocus();
    QTest::keyClick(edit1(), Qt::Key_Tab);
    QTRY_VERIFY(list()->hasFocus());
}

void TestSearchWindow::accessoryRow_showsNoEmptyChild()
{
    start("ProductRange=i:2\nLastPartNo=s:152600\n");
    // The current row after the start is 152600's, taken at column 0, where the tree keeps child
    // rows.
    const QModelIndex row = list()->currentIndex().siblingAtColumn(0);
    QCOMPARE(row.siblingAtColumn(2).data().toString(), u"152600"_s);
    QVERIFY(!m_form->session().resultList().row(m_form->search().model()->rowId(row)).children.empty());
    // The placeholder for accessories still to be asked for is no row of its own.
    QCOMPARE(list()->model()->rowCount(row), 0);
    QVERIFY(!list()->model()->hasChildren(row));

    // A real child row, once there, takes clicks without losing the search.
    ResultList &rows = m_form->session().resultList();
    const int id = m_form->search().model()->rowId(row);
    ProductRecord accessory = rows.record(id);
    accessory.isAccessoryRow = true;
    accessory.partNo = u"536256"_s;
    // The old children are cleared, so the appended accessory is the only child; listRebuilt then
    // refreshes the model with 152600 still current.
    rows.clearChildren(id);
    rows.appendChild(id, accessory);
    m_form->search().listRebuilt(u"152600"_s);
    const QModelIndex parent = list()->currentIndex().siblingAtColumn(0);
    QCOMPARE(list()->model()->rowCount(parent), 1);
    list()->expand(parent);
    const QString typed = edit1()->text();
    const QString title = m_form->windowTitle();
    // Making the child row current must leave the search text, the detail view's product and the
    // window title unchanged.
    list()->selectionModel()->setCurrentIndex(list()->model()->index(0, 1, parent),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(edit1()->text(), typed);
    QCOMPARE(m_form->detail().shownPartNo(), u"152600"_s);
    QCOMPARE(m_form->windowTitle(), title);
}

void TestSearchWindow::columns_fillTheListWithoutSavedWidths()
{
    start("ProductRange=i:2\n");
    m_form->resize(1400, 700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QHeaderView *header = list()->header();
    int right = 0;
    // right is the furthest right edge of any visible column; it must reach the viewport's width
    // within one pixel.
    for (int column = 0; column < header->count(); ++column) {
        if (!header->isSectionHidden(column))
            right = std::max(right, header->sectionViewportPosition(column) + header->sectionSize(column));
    }
    QVERIFY2(right >= list()->viewport()->width() - 1,
             qPrintable(QStringLiteral("%1 of %2").arg(right).arg(list()->viewport()->width())));
    // What the user sets is kept: the last column grows only into room no other column takes.
    header->resizeSection(ResultList::ColumnDescription, header->sectionSize(ResultList::ColumnDescription) + 50);
    // After the resize, close() must store a positive width under ColWidth3.
    m_form->close();
    SettingsStore stored(m_startup->environment.settingsFile);
    QVERIFY(stored.open());
    QVERIFY(stored.readInteger(u"ColWidth3", -1) > 0);
}

void TestSearchWindow::userData_extendsTheList()
{
    // One file of each kind beside the program, the information file encrypted for everybody.
    m_startup->writeProgramFile(u"AdditionalSearchkey.txt"_s,
                                "[Settings]\r\nShowFastType=1\r\nAdditionalSearchDescription=Car part\r\n"
                                "[Additional_SearchKey]\r\n4711=559311;KCNGF-MINE;;;;;stock A;;;x|y\r\n");
    // The message line holds two parts split by ";", and the detail view shows them on two lines.
    m_startup->writeProgramFile(u"AdditionalMessage.txt"_s, "[Additional_Information]\r\n536256=Call us;first\r\n");
    const QStringList information{u"[Settings]"_s, u"AdditionalInformationDescription=Stock"_s,
                                  u"EmptyValueAdditionalInformation=none"_s, u"Color=$0000FFFF"_s, u"[Additional_Information]"_s,
                                  u"536256=12 pcs"_s};
    // The encrypted lines are joined with CRLF and written as Latin-1, as the plain files beside
    // it are.
    m_startup->writeProgramFile(
        u"AdditionalInformation2.txt"_s,
        FileEncryption::encryptLines(information, FileEncryption::Audience::Everybody, {7319, 7319}).lines.join(u"\r\n"_s).toLatin1());
    m_startup->writeProgramFile(u"AdditionalProducts.txt"_s,
                                "[Settings]\r\nDescription=Own\r\n[Additional_Products]\r\n-1;MY-VALVE;my valve;;1\r\n");
    m_startup->writeProgramFile(u"Customers.txt"_s, "100200\r\n");
    QFile deployment(m_startup->environment.programFolder + u"deployment.ini"_s);
    QVERIFY(deployment.open(QIODevice::Append));
    // The common base key written here is the value passed to encryptLines above, so the window
    // can read the file encrypted for everybody.
    deployment.write("[Secrets]\nCommonBaseKey=7319\n");
    deployment.close();
    start("ProductRange=i:2\nLastPartNo=s:536256\n");

    // The second information column shows, titled and filled; the first stays hidden.
    const int stock = ResultList::ColumnFirstAddInfo + 1;
    // The second information file fills the column after ColumnFirstAddInfo.
    QVERIFY(!list()->isColumnHidden(stock));
    QVERIFY(list()->isColumnHidden(ResultList::ColumnFirstAddInfo));
    QCOMPARE(list()->model()->headerData(stock, Qt::Horizontal).toString(), u"Stock"_s);
    QCOMPARE(list()->currentIndex().siblingAtColumn(stock).data().toString(), u"12 pcs"_s);
    // A text of its own is highlighted in the file's colour; the default text is not.
    const QColor yellow(0xFF, 0xFF, 0x00);
    QCOMPARE(list()->currentIndex().siblingAtColumn(stock).data(Qt::BackgroundRole).value<QColor>(), yellow);
    // other is row 0 unless the current row is row 0, in which case it is row 1.
    const QModelIndex other = list()->model()->index(list()->currentIndex().row() == 0 ? 1 : 0, stock);
    QCOMPARE(other.data().toString(), u"none"_s);
    QVERIFY(other.data(Qt::BackgroundRole).value<QColor>() != yellow);
    // The product's message shows in the detail view.
    QCOMPARE(label("Label_Add_Message"), u"Call us\nfirst"_s);
    QVERIFY(widget("Label_Add_Message")->isVisible());
    // The user product and the customer's variant of the variable-length product are rows of their own.
    QStringList types;
    for (int row = 0; row < list()->model()->rowCount(); ++row)
        types << list()->model()->index(row, ResultList::ColumnType).data().toString();
    QVERIFY(types.contains(u"MY-VALVE"_s));
    // The user product in its group's colour: the font colour for rows without a description number.
    const QModelIndex valve = list()->model()->index(int(types.indexOf(u"MY-VALVE"_s)), ResultList::ColumnType);
    QCOMPARE(valve.data(Qt::BackgroundRole).value<QColor>(), QColor(0x44, 0xFF, 0xFF));
    QCOMPARE(valve.siblingAtColumn(ResultList::ColumnMarker).data(Qt::BackgroundRole).value<QColor>(), QColor(0x00, 0xA8, 0xA8));
    QVERIFY(types.contains(u"KCNGF-MINE"_s));
    // The ten catalogue rows plus MY-VALVE and KCNGF-MINE give 12.
    QCOMPARE(label("NoOfItemsInProductList"), u"12/12"_s);
    // The customer's number typed into the search field finds the product it names.
    edit1()->clear();
    QTest::keyClicks(edit1(), u"4711"_s);
    QCOMPARE(m_form->detail().shownPartNo(), u"559311"_s);
    QCOMPARE(focusedPartNo(), u"4711"_s); // the customer's row shows the customer's number
    QCOMPARE(list()->currentIndex().siblingAtColumn(ResultList::ColumnType).data().toString(), u"KCNGF-MINE"_s);
    QCOMPARE(edit1()->text(), u"4711"_s); // what was typed stays
    QVERIFY(label("Label_Add_Message").isEmpty());
    // A user product without a part number shows its group's name in its place.
    edit1()->clear();
    QTest::keyClicks(edit1(), u"MY-VALVE"_s);
    QCOMPARE(label("LabelPartNo"), u"Own"_s);
}

void TestSearchWindow::customerKeys_panelColoursAndChoice()
{
    // Red marks, green legend; one key per kind of match and one for an unknown part number.
    m_startup->writeProgramFile(u"AdditionalSearchkey.txt"_s,
                                "[Settings]\r\nAdditionalSearchDescription=Car part\r\nDocumentation=Docs\r\n"
                                "Color=$000000FF\r\nBackColor=$0000FF00\r\n"
                                "[Additional_SearchKey]\r\n"
                                "A-100=536256;;;https://docs.example/a100\r\n"
                                "B-200=559311;KCNGF-MINE\r\n"
                                "C-300=999999;KDV-1/8-B\r\n");
    // 152600 has no key, so the box starts with no entry chosen.
    start("ProductRange=i:2\nLastPartNo=s:152600\n");
    const QColor green(0x00, 0xFF, 0x00);
    const QColor red(0xFF, 0x00, 0x00);
    auto *box = m_form->findChild<QComboBox *>(u"CustNoCB"_s);
    QVERIFY(widget("PanelAddSearchKey")->isVisible());
    QCOMPARE(label("LabelCustNoLegend"), u" Car part"_s);
    QCOMPARE(widget("LabelCustNoLegend")->palette().color(QPalette::Window), green);
    // Three keys give three entries, shown as "key | text"; none is chosen, so the placeholder
    // shows the description.
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(1), u"B-200 | KCNGF-MINE"_s);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->placeholderText(), u"Car part"_s);
    auto *documentation = m_form->findChild<QToolButton *>(u"BtnCustNoDocumentation"_s);
    QVERIFY(documentation->isVisible());
    QCOMPARE(documentation->text(), u"Docs"_s);
    // The documentation button stays disabled until the current product's key has a link, as
    // A-100's fourth field gives.
    QVERIFY(!documentation->isEnabled());

    // Rows a key names take the legend colour; of a variable-length product only the key's own row.
    const auto rowOf = [this](const QString &typeCode) {
        // rowOf returns the first row whose type column equals the text, or an invalid index when
        // there is none.
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            const QModelIndex index = list()->model()->index(row, ResultList::ColumnType);
            if (index.data().toString() == typeCode)
                return index;
        }
        return QModelIndex();
    };
    const auto background = [](const QModelIndex &index) { return index.data(Qt::BackgroundRole).value<QColor>(); };
    const QModelIndex keyed = rowOf(u"KRNU-10-25-P-A"_s);
    QCOMPARE(background(keyed), green);
    QCOMPARE(background(rowOf(u"KCNGF-MINE"_s)), green);
    // C-300 names an unknown part number with KDV-1/8-B, and the KDV-1/8-B PU 10 row is not
    // coloured.
    QVERIFY(background(rowOf(u"KDV-1/8-B PU 10"_s)) != green);
    const QModelIndex variable = list()->model()->match(list()->model()->index(0, ResultList::ColumnPartNo), Qt::DisplayRole,
                                                         u"559311"_s, 1, Qt::MatchExactly).value(0);
    QVERIFY(variable.isValid());
    // Only B-200's own KCNGF-MINE row is coloured; 559311's catalogue row is not.
    QVERIFY(background(variable) != green);

    // A product with a key shows it in the box, coloured; its documentation opens.
    edit1()->clear();
    QTest::keyClicks(edit1(), u"536256"_s);
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->palette().color(QPalette::Button), green);
    QVERIFY(documentation->isEnabled());
    documentation->click();
    // The last URL opened must be the key's link.
    QCOMPARE(m_launcher.opened.value(m_launcher.opened.size() - 1), QUrl(u"https://docs.example/a100"_s));
    // A product without one empties it.
    edit1()->clear();
    QTest::keyClicks(edit1(), u"1234"_s);
    QCOMPARE(m_form->detail().shownPartNo(), u"1234"_s);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->palette().color(QPalette::Button), QColor(Qt::white));

    // Choosing from the drop-down, with Return on the highlighted entry.
    const auto choose = [box](int row) {
        // Opens the popup, highlights the entry and presses Return on the view, as a keyboard user
        // would.
        box->showPopup();
        box->view()->setCurrentIndex(box->model()->index(row, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
    };
    // A part number the list knows: its product, with the customer's texts in the search fields.
    choose(1);
    QCOMPARE(m_form->detail().shownPartNo(), u"559311"_s);
    QCOMPARE(edit1()->text(), u"KCNGF-MINE"_s);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(box->palette().color(QPalette::Button), green);
    // One it does not know: the customer's text is searched.
    choose(2);
    // 999999 is not in the list, so the key's text is searched, and the detail view then shows
    // 1234.
    QCOMPARE(m_form->detail().shownPartNo(), u"1234"_s);
    QCOMPARE(edit1()->text(), u"KDV-1/8-B"_s);
    QCOMPARE(box->currentIndex(), 2);
    // The table copy names the chosen key.
    QCOMPARE(m_form->detail().copySource().customerNumber, u"C-300"_s);
}

void TestSearchWindow::customerKeys_dialogEditsSurviveTheClose()
{
    m_startup->writeProgramFile(u"AdditionalSearchkey.txt"_s,
                                "[Settings]\r\nAdditionalSearchDescription=Car part\r\n"
                                "[Additional_SearchKey]\r\nA-100=536256\r\n");
    start("ProductRange=i:2\nLastPartNo=s:152600\n");
    QCOMPARE(m_form->detail().shownPartNo(), u"152600"_s);
    // The key is typed, the program is ended before OK: the key is kept all the same.
    bool closed = false;
    // A zero timer runs once the dialog's event loop is running; the mouse click below does not
    // return until the dialog closes.
    QTimer::singleShot(0, this, [this, &closed] {
        QWidget *dialog = QApplication::activeModalWidget();
        // Waits until focus is inside the modal dialog before typing into it.
        QTRY_VERIFY(QApplication::focusWidget() && dialog && dialog->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), u"Z-900"_s);
        m_form->close();
        closed = true;
        // Never hang the run: a dialog still open here is the fault under test.
        if (dialog->isVisible())
            static_cast<QDialog *>(dialog)->reject();
    });
    QTest::mouseClick(m_form->customerKeys().addButton(), Qt::LeftButton);
    // closed shows that the timer ran before the click returned.
    QVERIFY(closed);
    QFile keys(m_startup->environment.programFolder + u"AdditionalSearchkey.txt"_s);
    QVERIFY(keys.open(QIODevice::ReadOnly));
    // The new key is written as key=part number followed by ";".
    QVERIFY2(keys.readAll().contains("Z-900=152600;"), "the typed key was written");
}

void TestSearchWindow::customerKeys_dialogWritesTheUsersCopyOfASiteFile()
{
    // An installed copy: the user's folder, not made yet, before a site-wide one.
    const QString user = m_startup->root() + u"/data-home/Norix/Zelquist/"_s;
    // The site file exists before the start, while the user's folder is made only when the key is
    // saved.
    const QString site = m_startup->root() + u"/share/Norix/Zelquist/"_s;
    m_startup->environment.dataFolders = {user, site};
    const QByteArray siteKeys = "[Settings]\r\nAdditionalSearchDescription=Car part\r\n"
                                "[Additional_SearchKey]\r\nA-100=536256\r\n";
    QVERIFY(QDir().mkpath(site));
    QFile siteFile(site + u"AdditionalSearchkey.txt"_s);
    QVERIFY(siteFile.open(QIODevice::WriteOnly) && siteFile.write(siteKeys) == siteKeys.size());
    siteFile.close();
    // The program folder's own file with another description shows that the site copy takes
    // precedence.
    m_startup->writeProgramFile(u"AdditionalSearchkey.txt"_s, "[Settings]\r\nAdditionalSearchDescription=Program\r\n");
    start("ProductRange=i:2\nLastPartNo=s:152600\n");
    QCOMPARE(m_form->session().userData().searchKeys->description, u"Car part"_s); // the site's, not the program folder's

    QTimer::singleShot(0, this, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QTRY_VERIFY(QApplication::focusWidget() && dialog && dialog->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), u"Z-900"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::mouseClick(m_form->customerKeys().addButton(), Qt::LeftButton);

    QFile userFile(user + u"AdditionalSearchkey.txt"_s);
    QVERIFY2(userFile.open(QIODevice::ReadOnly), "the user's folder is made and holds the key file");
    const QByteArray written = userFile.readAll();
    // The user's file holds the site text and then the new key, while the site file stays byte for
    // byte as it was.
    QVERIFY2(written.startsWith(siteKeys + "Z-900=152600;"), written.constData());
    QVERIFY(siteFile.open(QIODevice::ReadOnly));
    QCOMPARE(siteFile.readAll(), siteKeys);
    // Each folder was listed once for the whole start and the edit.
    QCOMPARE(m_form->session().dataFolders().listings(), 2);
}

void TestSearchWindow::colourLegend_showsBesideTheFirstColumn()
{
    m_startup->writeProgramFile(u"AdditionalSearchkey.txt"_s,
                                "[Settings]\r\nAdditionalSearchDescription=Car part\r\nColor=$000000FF\r\n"
                                "[Additional_SearchKey]\r\nA-100=536256\r\n");
    m_startup->writeProgramFile(u"AdditionalProducts.txt"_s, "[Settings]\r\nDescription=Own\r\nDescription3=Spare\r\n"
                                                             "ColorBack3=$00FF0000\r\n[Additional_Products]\r\n"
                                                             "-1;MY-VALVE;my valve;;3\r\n");
    start("ProductRange=i:2\n");
    // The legend is hidden until a marker cell is clicked.
    auto *legend = m_form->findChild<QWidget *>(u"PanelHintColorCodes"_s);
    QVERIFY(!legend->isVisible());
    // The middle of a cell's column at the middle of its row: the first column is narrower than the tree's indent.
    QHeaderView *header = list()->header();
    const auto cellCentre = [this, header](int row, int column) {
        const QRect cell = list()->visualRect(list()->model()->index(row, column));
        return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, cell.center().y());
    };
    const auto press = [this, cellCentre](int row, int column) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    };
    // Clicking row 2's marker cell shows the legend; clicking row 3's description hides it again.
    press(2, ResultList::ColumnMarker);
    QVERIFY(legend->isVisible());
    // Beside the first column, at the height of the row.
    const QRect row = list()->visualRect(list()->model()->index(2, ResultList::ColumnType));
    const QPoint corner = list()->viewport()->mapTo(
        legend->parentWidget(), QPoint(header->sectionViewportPosition(0) + header->sectionSize(0), row.top()));
    QVERIFY(legend->x() >= corner.x());
    // Kept inside the list's panel when the row is too low for it.
    QCOMPARE(legend->y(), qMax(0, qMin(corner.y(), legend->parentWidget()->height() - legend->height())));
    // The four colours of the catalogue, then the customer keys' mark and the named user groups.
    const QList<ColourLegend::Row> rows = m_form->colourLegend().rows();
    // Four catalogue colours, then Car part, Own and Spare: seven rows, and LabelColorCode7 shows
    // the seventh.
    QCOMPARE(rows.size(), 4 + 3);
    QCOMPARE(rows[0].colour, QColor(0x00, 0x91, 0xDC));
    QCOMPARE(rows[4].text, u"Car part"_s);
    QCOMPARE(rows[4].colour, QColor(0xFF, 0x00, 0x00));
    QCOMPARE(rows[5].text, u"Own"_s);
    QCOMPARE(rows[6].text, u"Spare"_s);
    QCOMPARE(rows[6].colour, QColor(0x00, 0x00, 0xFF));
    QCOMPARE(legend->findChild<QLabel *>(u"LabelColorCode7"_s)->text(), u"Spare"_s);
    // The user group's row is drawn in its colour.
    const QModelIndex valve = list()->model()->match(list()->model()->index(0, ResultList::ColumnType), Qt::DisplayRole,
                                                      u"MY-VALVE"_s, 1, Qt::MatchExactly).value(0);
    // Group 3's ColorBack3 colours the marker cell, and its Description3 text takes the place of
    // the missing part number.
    QCOMPARE(valve.siblingAtColumn(ResultList::ColumnMarker).data(Qt::BackgroundRole).value<QColor>(), QColor(0x00, 0x00, 0xFF));
    QCOMPARE(valve.siblingAtColumn(ResultList::ColumnPartNo).data().toString(), u"Spare"_s);
    press(3, ResultList::ColumnDescription);
    QVERIFY(!legend->isVisible());
}

void TestSearchWindow::encryptMenu_encryptsTheChosenFile()
{
    // askNumber, askFile and showMessage replace the menu's dialogs, so each run sets the typed
    // number and the chosen file.
    start("ProductRange=i:2\n");
    EncryptMenu &menu = m_form->encryptMenu();
    const QString path = m_startup->environment.programFolder + u"AdditionalInformation1.txt"_s;
    const QByteArray plain = "[Settings]\r\n[Additional_Information]\r\n536256=12 pcs\r\n";
    const auto reset = [&] {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plain);
    };
    const auto read = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    std::optional<QString> typed;
    QString chosen = path;
    QStringList messages;
    QStringList prompts;
    // typed left as nullopt stands for a cancelled dialog.
    menu.askNumber = [&](const QString &, const QString &prompt) {
        prompts << prompt;
        return typed;
    };
    menu.askFile = [&](const QString &) { return chosen; };
    menu.showMessage = [&](const QString &, const QString &text, bool) { messages << text; };

    // One user: the number first, then the file.
    reset();
    typed = u"1234"_s;
    menu.findChild<QAction *>(u"MenuItemEncode"_s)->trigger();
    QCOMPARE(prompts, QStringList({u"Enter User ID as shown in Settings (4 digits):"_s}));
    // The expected value uses the line key of part 536256 and user 1234; CryptedX=1 is added under
    // Settings.
    const QString value = TextScrambler::scramble(u"12 pcs"_s, TextScrambler::lineKey(536256, 1234));
    QCOMPARE(read(), "[Settings]\r\nCryptedX=1\r\n[Additional_Information]\r\n536256=" + value.toLatin1() + "\r\n");
    QVERIFY(messages.isEmpty());

    // Cancelled, or not a number: the file stays as it is.
    reset();
    typed.reset();
    // Cancelling changes nothing and shows no message; "12a" changes nothing and shows one
    // message.
    menu.findChild<QAction *>(u"EncryptTXTforUserDomain"_s)->trigger();
    QCOMPARE(read(), plain);
    typed = u"12a"_s;
    menu.findChild<QAction *>(u"EncryptTXTforUserDomain"_s)->trigger();
    QCOMPARE(read(), plain);
    QCOMPARE(messages.size(), 1);

    // A file the command cannot convert says so and stays as it is.
    const QByteArray bad = "[Settings]\r\n[Additional_Information]\r\nABC=x\r\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bad);
    file.close();
    menu.findChild<QAction *>(u"EncryptTXTforEVERYBODY"_s)->trigger();
    QCOMPARE(read(), bad);
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[1].contains(u"not changed"_s), qPrintable(messages[1]));
    // No file chosen: nothing happens.
    chosen.clear();
    menu.findChild<QAction *>(u"EncryptTXTforEVERYBODY"_s)->trigger();
    QCOMPARE(messages.size(), 2);
}

void TestSearchWindow::customerFields_forInternalUsers_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<bool>("countryShown");
    QTest::addColumn<bool>("customersShown");
    // PrivilegedUsers names Boss, yet "boss" counts, so the name is matched without regard to
    // case. The country field shows letters two and three of the computer name: DDE0042 gives DE.
    QTest::newRow("price user") << u"NORIX"_s << u"xyz"_s << u"DDE0042"_s << false << true;
    QTest::newRow("Poland") << u"NORIX"_s << u"nobody"_s << u"DPL0042"_s << false << true;
    QTest::newRow("privileged") << u"NORIX"_s << u"boss"_s << u"DDE0042"_s << true << false;
    QTest::newRow("outside the maker") << u"ACME"_s << u"xyz"_s << u"DPL0042"_s << false << false;
}

void TestSearchWindow::customerFields_forInternalUsers()
{
    QFETCH(QString, domain);
    QFETCH(QString, user);
    QFETCH(QString, computer);
    QFETCH(bool, countryShown);
    QFETCH(bool, customersShown);
    QProcessEnvironment &environment = m_startup->environment.environment;
    environment.insert(u"USERDOMAIN"_s, domain);
    environment.insert(u"USERNAME"_s, user);
    environment.insert(u"COMPUTERNAME"_s, computer);
    QFile deployment(m_startup->environment.programFolder + u"deployment.ini"_s);
    QVERIFY(deployment.open(QIODevice::Append));
    // The privileged list is added to the deployment file before the start, so the window reads it
    // when it is built.
    deployment.write("[Identity]\nPrivilegedUsers=Boss, chief\n");
    deployment.close();
    m_startup->writeProgramFile(u"Customers.txt"_s, "100200\r\nA very long customer number 4711-0815\r\n");
    start("ProductRange=i:2\nEditCustNo=s:100200\n");
    auto *country = m_form->findChild<QLineEdit *>(u"EditCountry"_s);
    auto *customers = m_form->findChild<QComboBox *>(u"CBCustNo"_s);
    QCOMPARE(country->isVisible(), countryShown);
    QCOMPARE(customers->isVisible(), customersShown);
    // The country is the computer name's mid(1, 2).
    if (countryShown)
        QCOMPARE(country->text(), computer.mid(1, 2));
    if (customersShown) {
        QCOMPARE(customers->count(), 2);
        QCOMPARE(customers->currentText(), u"100200"_s);
        const int widest = customers->fontMetrics().horizontalAdvance(customers->itemText(1));
        // The box must be at least as wide as its widest entry plus 24 pixels.
        QVERIFY(customers->minimumWidth() >= widest + 24);
        customers->setCurrentIndex(1);
    }
    // The customer picked is kept for the next start; a hidden field leaves the stored one alone.
    m_form->close();
    SettingsStore settings(m_startup->environment.settingsFile);
    QVERIFY(settings.open());
    QCOMPARE(settings.readText(u"EditCustNo"),
             customersShown ? u"A very long customer number 4711-0815"_s : u"100200"_s);
}

void TestSearchWindow::topPanelExpanded_keepsTheStoredChoice_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("lastProduct"); // 547965 has a second search line, 8100554 none
    QTest::newRow("off, two-line product last") << 0 << u"547965"_s;
    QTest::newRow("on, one-line product last") << 1 << u"8100554"_s;
}

void TestSearchWindow::topPanelExpanded_keepsTheStoredChoice()
{
    QFETCH(int, stored);
    QFETCH(QString, lastProduct);
    // The search below must not change the stored choice.
    start("ProductRange=i:2\nTopPanelExpanded=i:" + QByteArray::number(stored) + '\n');
    edit1()->clear();
    QTest::keyClicks(edit1(), lastProduct);
    QCOMPARE(m_form->detail().shownPartNo(), lastProduct);
    QCOMPARE(m_form->findChild<QLineEdit *>(u"EditID2"_s)->isVisible(), lastProduct == u"547965");
    m_form->close();
    SettingsStore settings(m_startup->environment.settingsFile);
    QVERIFY(settings.open());
    // The default passed to readBool is the opposite of the expected value, so a missing key fails
    // the check.
    QCOMPARE(settings.readBool(u"TopPanelExpanded", stored == 0), stored == 1);
}

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
