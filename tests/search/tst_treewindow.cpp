/*
 * Drives the main window through its product tree, filter bar, search field, settings and
 * customer-key dialogs as a user would, and checks the product list, its counter, the focused
 * product and which tree nodes are open. Each test gets a fresh TemporaryStartup in init, writes
 * its settings and any program files into it, then calls start to build and show a MainWindow;
 * cleanup destroys the window before the startup it was built on. Helpers find widgets by object
 * name, reach tree nodes by number through ProductTreeModel, click them and wait for the current
 * node, and ask the tree's delegate for its layout to compare positions in window coordinates.
 * Modal dialogs and popup menus are worked from zero-delay timers that run inside their event
 * loops, and pages the window opens are only recorded by RecordingLauncher.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "userdata/ui/CustomerKeysController.h"
#include "search/ui/FilterBar.h"
#include "catalogue/TableSource.h"
#include "search/ui/ProductTreeController.h"
#include "search/ui/ProductTreeDelegate.h"
#include "search/ui/ProductTreeModel.h"
#include "settings/ui/SettingsDialog.h"
#include "userdata/ui/AddSearchKeyDialog.h"
#include "userdata/ui/CustomerKeyPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

// The catalogue tree and the filters as the user works them: the fixture's
// tree is "cylinders" (1000) with the leaves 1110 and 1120, and 1200 with 1210.
class TestTreeWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickingANode_narrowsTheListAndTheCounter();
    void filters_narrowTheNodesRows();
    void search_releasesTheFiltersAndOpensTheGroup();
    void regionChange_keepsTheFiltersApplied();
    void keys_applyTheFocusedNode();
    void start_opensTheTreeAtTheProduct();
    void filtersOnProducts_keepTheTreeWhereItIs();
    void userNodes_andFilterListsJoinTheTree();
    void addSearchKeyDialog_writesTheFilterListAtOnce();
    void filter9Label_namesItsProductsAndOpensItsPage_data();
    void filter9Label_namesItsProductsAndOpensItsPage();
    void rightToLeftSwitch_mirrorsFiltersAndTree();
    void deepLeaves_showTheirWholeCaptions();
    void productFinder_offersInchSizesOutsideEurope_data();
    void productFinder_offersInchSizesOutsideEurope();

private:
    // The default settings choose product range 2 and start on product 536256, which most tests
    // expect to find focused.
    void start(const QByteArray &settings = "ProductRange=i:2\nLastPartNo=s:536256\n");
    QTreeView *tree() const { return m_form->findChild<QTreeView *>(u"ProductTree"_s); }
    QTreeView *list() const { return m_form->findChild<QTreeView *>(u"ProductList"_s); }
    // The counter reads shown over total rows, such as "8/10".
    QString counter() const { return m_form->findChild<QLabel *>(u"NoOfItemsInProductList"_s)->text(); }
    QString edit1() const { return m_form->findChild<QLineEdit *>(u"EditID1"_s)->text(); }
    QModelIndex node(qint32 number) const;
    void clickNode(qint32 number);
    QStringList shownPartNos() const;
    // Zero is the top node, "products", which shows every row.
    qint32 currentNode() const { return tree()->currentIndex().data(ProductTreeModel::NumberRole).toInt(); }
    // Where the tree's delegate puts the parts of a shown node.
    ProductTreeDelegate::Layout layoutOf(const QModelIndex &index) const;
    // The column's visual left and right edges, in the window's coordinates.
    std::pair<int, int> columnEdges(int column) const;
    int leftInWindow(const QWidget *widget) const { return widget->mapTo(m_form.get(), QPoint(0, 0)).x(); }
    // Entries of the product-finder menu as the user sees them open from its button.
    QStringList finderEntriesShown(const QString &choose = {});

    // Created afresh in init for every test; the window reads its environment and files, so it
    // must be gone before this is reset.
    std::unique_ptr<TemporaryStartup> m_startup;
    // Outlives the data rows of a data-driven test, so what it recorded must be cleared where that
    // matters.
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindow> m_form;
};

void TestTreeWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
}

void TestTreeWindow::cleanup()
{
    // The window goes first, while the temporary startup it was built on still exists.
    m_form.reset();
    m_startup.reset();
}

void TestTreeWindow::start(const QByteArray &settings)
{
    // Written before the window is constructed, since it reads the settings as it starts.
    m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    // A fixed size gives every test the same layout to click in and measure.
    m_form->resize(1200, 900);
    QVERIFY(TestSupport::showAndActivate(*m_form));
}

QModelIndex TestTreeWindow::node(qint32 number) const
{
    // The tree's model is used directly as a ProductTreeModel; an unknown node number gives an
    // invalid index, as the check for node 9999 expects.
    const auto *model = static_cast<const ProductTreeModel *>(tree()->model());
    return model->indexOfNode(model->tree()->find(number));
}

void TestTreeWindow::clickNode(qint32 number)
{
    const QModelIndex index = node(number);
    QVERIFY(index.isValid());
    // Scrolling first puts the node inside the viewport, so the click at its rect's centre lands
    // on it.
    tree()->scrollTo(index);
    const QRect rect = tree()->visualRect(index);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, rect.center());
    // The current index may change only after the click's events are processed, so the check
    // retries until it does.
    QTRY_COMPARE(currentNode(), number);
    QCoreApplication::processEvents(); // the click applies the node once the view is done with it
}

ProductTreeDelegate::Layout TestTreeWindow::layoutOf(const QModelIndex &index) const
{
    // A style option built the way the view would build it for painting, so the delegate reports
    // the same layout it draws; only HasDisplay is set among the features.
    QStyleOptionViewItem option;
    option.initFrom(tree());
    option.widget = tree();
    option.rect = tree()->visualRect(index);
    option.features = QStyleOptionViewItem::HasDisplay;
    return static_cast<const ProductTreeDelegate *>(tree()->itemDelegate())->layoutOf(option, index);
}

std::pair<int, int> TestTreeWindow::columnEdges(int column) const
{
    const QHeaderView *header = list()->header();
    // sectionViewportPosition is relative to the header's viewport, so it is mapped from there
    // into window coordinates to compare with leftInWindow.
    const int left = header->viewport()->mapTo(m_form.get(), QPoint(header->sectionViewportPosition(column), 0)).x();
    return {left, left + header->sectionSize(column)};
}

QStringList TestTreeWindow::shownPartNos() const
{
    QStringList partNos;
    // Column 2 holds the part number; the list is sorted afterwards so comparisons do not depend
    // on the list's row order.
    for (int row = 0; row < list()->model()->rowCount(); ++row)
        partNos << list()->model()->index(row, 2).data().toString();
    partNos.sort();
    return partNos;
}

void TestTreeWindow::clickingANode_narrowsTheListAndTheCounter()
{
    start();
    clickNode(0);
    QCOMPARE(counter(), u"10/10"_s);
    QVERIFY(tree()->model()->index(0, 0).data().toString().contains(u"products"_s));
    // Top-level groups in bold, leaves in italics.
    const auto font = [this](qint32 number) { return node(number).data(Qt::FontRole).value<QFont>(); };
    QVERIFY(font(1000).bold() && !font(1000).italic());
    QVERIFY(font(1110).italic() && !font(1110).bold());

    // A group shows the products of both its leaves; the one on two leaves once.
    clickNode(1000);
    // Worked: leaf 1110 holds five products and 1120 four, with 8100554 on both, so the group
    // shows 5 + 4 − 1 = 8.
    QTRY_COMPARE(counter(), u"8/10"_s);
    QCOMPARE(shownPartNos(), (QStringList{u"152600"_s, u"197330"_s, u"536256"_s, u"559311"_s, u"564212"_s,
                                          u"8024299"_s, u"8100554"_s, u"8102172"_s}));
    QVERIFY(tree()->isExpanded(node(1000))); // the click opened it
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s); // still shown: it is one of them

    // A leaf whose products do not hold the focused one: the first one shown takes the focus and the field.
    clickNode(1210);
    QTRY_COMPARE(counter(), u"2/10"_s);
    QCOMPARE(shownPartNos(), (QStringList{u"1234"_s, u"547965"_s}));
    // Either of the node's two products is accepted as the one taking the focus.
    QVERIFY(m_form->detail().shownPartNo() == u"1234"_s || m_form->detail().shownPartNo() == u"547965"_s);
    // The search field takes the focused row's column 1 text.
    QCOMPARE(edit1(), list()->currentIndex().siblingAtColumn(1).data().toString());

    // "products" shows everything again and closes the tree.
    clickNode(0);
    QTRY_COMPARE(counter(), u"10/10"_s);
    QVERIFY(!tree()->isExpanded(node(1200)));
}

void TestTreeWindow::filters_narrowTheNodesRows()
{
    // Language row 4 is German: the core range of the DACH table (152600, 536256, 8100554).
    start("ProductRange=i:2\nLastPartNo=s:536256\nOverwriteLanguage2018_03=i:1\nOverwriteLanguageIndex=i:4\n");
    FilterBar &filters = m_form->filterBar();
    clickNode(1000);
    filters.coreRangeButton()->click();
    // All three products of the German core range lie under 1000, so the filter keeps the node's
    // eight down to three.
    QTRY_COMPARE(counter(), u"3/10"_s);
    QCOMPARE(shownPartNos(), (QStringList{u"152600"_s, u"536256"_s, u"8100554"_s}));
    // With "products" the core range alone decides.
    clickNode(0);
    QTRY_COMPARE(counter(), u"3/10"_s);
    filters.coreRangeButton()->click();
    QTRY_COMPARE(counter(), u"10/10"_s);

    // The type filter finds its text anywhere, with "*" between pieces.
    filters.typeSwitch(false)->click();
    QVERIFY(filters.typeEdit()->isVisible());
    // The type panel widens to kTextPanelOpen while its switch is on and falls back to
    // kPanelClosed when it is off.
    QCOMPARE(filters.typeEdit()->parentWidget()->width(), FilterBar::kTextPanelOpen);
    QTest::keyClicks(filters.typeEdit(), u"krnu*25"_s);
    // Of the ten products only 536256 matches "krnu*25".
    QTRY_COMPARE(counter(), u"1/10"_s);
    QCOMPARE(shownPartNos(), QStringList{u"536256"_s});
    // setText replaces the whole filter at once; the list follows the changed text without any key
    // being typed.
    filters.typeEdit()->setText(u"-10-"_s);
    QTRY_COMPARE(shownPartNos(), (QStringList{u"536256"_s, u"564212"_s, u"8024299"_s, u"8100554"_s}));
    // Switched off, the node's rows come back.
    filters.typeSwitch(true)->click();
    QTRY_COMPARE(counter(), u"10/10"_s);
    QCOMPARE(filters.typeEdit()->parentWidget()->width(), FilterBar::kPanelClosed);

    // The filter controls stand over their columns.
    const QHeaderView *header = list()->header();
    // The type column is section 1; its right edge is taken in header-viewport coordinates and
    // mapped into the window below.
    const int typeRight = header->sectionViewportPosition(1) + header->sectionSize(1);
    const QPoint star = filters.coreRangeButton()->mapTo(m_form.get(), QPoint(filters.coreRangeButton()->width(), 0));
    const QPoint column = list()->header()->mapTo(m_form.get(), QPoint(typeRight, 0));
    // One pixel of slack is allowed between the star's right edge and the column's.
    QVERIFY2(qAbs(star.x() - column.x()) <= 1,
             qPrintable(QStringLiteral("star ends at %1, column at %2").arg(star.x()).arg(column.x())));
}

void TestTreeWindow::search_releasesTheFiltersAndOpensTheGroup()
{
    start("ProductRange=i:2\nLastPartNo=s:536256\nOverwriteLanguage2018_03=i:1\nOverwriteLanguageIndex=i:4\n");
    FilterBar &filters = m_form->filterBar();
    clickNode(1000);
    filters.coreRangeButton()->click();
    QTRY_COMPARE(counter(), u"3/10"_s);

    // A search from the field releases the button and shows every row; the tree opens at the product's group.
    auto *field = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    field->setFocus();
    field->clear();
    // The search runs from the typed text; "KQMT-6" leads to product 547965.
    QTest::keyClicks(field, u"KQMT-6"_s);
    QTRY_COMPARE(m_form->detail().shownPartNo(), u"547965"_s);
    QVERIFY(!filters.coreRangeButton()->isChecked());
    QCOMPARE(counter(), u"10/10"_s);
    // 547965 lies under leaf 1210, so the tree moves there and opens 1200, leaving 1000 closed.
    QTRY_COMPARE(currentNode(), 1210);
    QVERIFY(tree()->isExpanded(node(1200)));
    QVERIFY(!tree()->isExpanded(node(1000)));

    // Focusing another product in the list opens its group instead.
    for (int row = 0; row < list()->model()->rowCount(); ++row) {
        // 559311 sits under 1120, so clicking its row moves the tree into group 1000.
        if (list()->model()->index(row, 2).data().toString() == u"559311") {
            list()->scrollTo(list()->model()->index(row, 2));
            const QRect rect = list()->visualRect(list()->model()->index(row, 2));
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
        }
    }
    QTRY_COMPARE(currentNode(), 1120);
    QVERIFY(tree()->isExpanded(node(1000)));
    QVERIFY(!tree()->isExpanded(node(1200)));
}

void TestTreeWindow::regionChange_keepsTheFiltersApplied()
{
    start(); // English: the EMEA core range, 152600 and 8100554
    clickNode(0);
    m_form->filterBar().coreRangeButton()->click();
    QTRY_COMPARE(shownPartNos(), (QStringList{u"152600"_s, u"8100554"_s}));
    // German rebuilds the list and the tree for the DACH range; the pressed button still narrows it.
    m_form->applyLanguage(4);
    // Changing the language leaves the core-range button pressed, so the rebuilt list is filtered
    // again.
    QVERIFY(m_form->filterBar().coreRangeButton()->isChecked());
    QTRY_COMPARE(shownPartNos(), (QStringList{u"152600"_s, u"536256"_s, u"8100554"_s}));
    QCOMPARE(counter(), u"3/10"_s);
}

void TestTreeWindow::keys_applyTheFocusedNode()
{
    start();
    clickNode(0);
    clickNode(1000);
    QTRY_COMPARE(counter(), u"8/10"_s);
    tree()->setFocus();
    // Moving with the keyboard applies the node as a click does: 1110's five products replace the
    // group's eight.
    QTest::keyClick(tree(), Qt::Key_Down); // to 1110
    QTRY_COMPARE(currentNode(), 1110);
    QTRY_COMPARE(shownPartNos(), (QStringList{u"152600"_s, u"197330"_s, u"564212"_s, u"8100554"_s, u"8102172"_s}));
    QCOMPARE(edit1(), list()->currentIndex().siblingAtColumn(1).data().toString());
}

void TestTreeWindow::start_opensTheTreeAtTheProduct()
{
    // LastID1 brings back the search field's text, and the start product 536256 lies under 1120.
    start("ProductRange=i:2\nLastPartNo=s:536256\nLastID1=s:KRNU\n");
    // The product's group is chosen and open, and the list shows that group; the field keeps what was typed.
    QCOMPARE(currentNode(), 1120);
    QVERIFY(tree()->isExpanded(node(1000)));
    QVERIFY(!tree()->isExpanded(node(1200)));
    QCOMPARE(shownPartNos(), (QStringList{u"536256"_s, u"559311"_s, u"8024299"_s, u"8100554"_s}));
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QCOMPARE(edit1(), u"KRNU"_s);
}

void TestTreeWindow::filtersOnProducts_keepTheTreeWhereItIs()
{
    start(); // English: the EMEA core range, 152600 and 8100554; the start product 536256 is not in it
    FilterBar &filters = m_form->filterBar();
    clickNode(0);
    QTRY_COMPARE(counter(), u"10/10"_s);
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s); // the focused row, which the filter hides
    QTest::mouseClick(filters.coreRangeButton(), Qt::LeftButton);
    QTRY_COMPARE(shownPartNos(), (QStringList{u"152600"_s, u"8100554"_s}));
    // Back into the list with the keyboard: the list must not pick a row of its own for the tree to follow.
    tree()->setFocus();
    // Tabs until the list has focus, at most 40 times, so the loop cannot run forever if focus
    // never arrives.
    for (int tab = 0; tab < 40 && !list()->hasFocus(); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(list()->hasFocus());
    // Reaching the list must not move the tree: it stays on the top node with 1000 closed.
    QCOMPARE(currentNode(), 0);
    QVERIFY(!tree()->isExpanded(node(1000)));
    // Another filter on top still sees every group.
    filters.typeSwitch(false)->click();
    // With the core range already narrowing the list, "GF" keeps both of its rows and the tree
    // stays on the top node.
    QTest::keyClicks(filters.typeEdit(), u"GF"_s);
    QTRY_COMPARE(shownPartNos(), (QStringList{u"152600"_s, u"8100554"_s}));
    QCOMPARE(currentNode(), 0);
}

void TestTreeWindow::userNodes_andFilterListsJoinTheTree()
{
    // User nodes are numbered in file order from 8000: the heading "My groups" is 8000, 1 is 8001,
    // 1.1 is 8002 and 2 is 8003; the products listed under [1.1] belong to 8002, and the Color
    // setting gives the strip colour checked below.
    m_startup->writeProgramFile(u"AdditionalTreeNodes.txt"_s,
                                "[Settings]\r\nColor=$000000FF\r\n[TreeNodes]\r\nMy groups\r\n1=Valves\r\n1.1=Small valves\r\n"
                                "2=Other\r\n[1.1]\r\n547965\r\n1234\r\n");
    // The filter list becomes node 8501 with its long description, and filter-bar list button 1
    // with its short one.
    m_startup->writeProgramFile(u"ProductFilter1.txt"_s,
                                "[Settings]\r\nFilterDescriptionShort=Stock\r\nFilterDescriptionLong=Stock items\r\n"
                                "[PartNumbers]\r\n536256\r\n8102172\r\n");
    start();
    QCOMPARE(node(8000).data().toString(), u"My groups"_s);
    QCOMPARE(node(8002).parent(), node(8001));
    QCOMPARE(node(8000).data(ProductTreeModel::StripRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(node(8501).data().toString(), u"Stock items"_s);
    QVERIFY(!node(9999).isValid()); // discontinued products are off

    // Clicking 8001 shows the products of its child 8002.
    clickNode(8001);
    QTRY_COMPARE(shownPartNos(), (QStringList{u"1234"_s, u"547965"_s}));
    clickNode(8501);
    QTRY_COMPARE(shownPartNos(), (QStringList{u"536256"_s, u"8102172"_s}));

    // The list's button narrows the rows of any node.
    QToolButton *stock = m_form->filterBar().listButton(1);
    QVERIFY(stock->isVisible());
    QCOMPARE(stock->text(), u"Stock"_s);
    clickNode(1110);
    stock->click();
    // Of 1110's five products only 8102172 is on the stock list, so the two filters together leave
    // just that one.
    QTRY_COMPARE(shownPartNos(), QStringList{u"8102172"_s});
}

void TestTreeWindow::addSearchKeyDialog_writesTheFilterListAtOnce()
{
    m_startup->writeProgramFile(u"AdditionalSearchkey.txt"_s,
                                "[Settings]\r\nAdditionalSearchDescription=Car part\r\n[Additional_SearchKey]\r\n4711=152600\r\n");
    // AllowEdit lets the dialog offer a tick that writes into this filter list.
    m_startup->writeProgramFile(u"ProductFilter1.txt"_s,
                                "[Settings]\r\nFilterDescriptionShort=Stock\r\nAllowEdit=1\r\n[PartNumbers]\r\n8102172\r\n");
    start();
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QVERIFY(m_form->userData().addSearchKeyDialog());
    bool added = false;
    // Clicking the add button below opens the modal dialog and blocks; this zero-delay timer runs
    // inside the dialog's event loop to work it, and sets added only if the dialog closed.
    QTimer::singleShot(0, this, [this, &added] {
        AddSearchKeyDialog *dialog = m_form->userData().addSearchKeyDialog();
        // A failed check below must not leave the modal dialog waiting for a user.
        const auto closeOnFailure = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        QTRY_VERIFY(dialog->isVisible());
        auto *tick = dialog->findChild<QCheckBox *>(u"Filter1"_s);
        QVERIFY(tick && tick->isVisible() && !tick->isChecked());
        tick->click();
        dialog->findChild<QLineEdit *>(u"EditCustPartNo"_s)->setText(u"CP-1"_s);
        dialog->findChild<QAbstractButton *>(u"ButtonAdd"_s)->click();
        added = !dialog->isVisible(); // closed by its button
    });
    m_form->customerKeys().addButton()->click();
    QVERIFY(added);

    // Both files must already hold the new entries straight after Add, read back from the program
    // folder.
    QFile filter(m_startup->environment.programFolder + u"ProductFilter1.txt"_s);
    QVERIFY(filter.open(QIODevice::ReadOnly));
    QVERIFY(filter.readAll().contains("536256"));
    QFile keys(m_startup->environment.programFolder + u"AdditionalSearchkey.txt"_s);
    QVERIFY(keys.open(QIODevice::ReadOnly));
    QVERIFY(keys.readAll().contains("CP-1=536256"));
    // The list's node shows the product at once, without a restart.
    clickNode(8501);
    QTRY_COMPARE(shownPartNos(), (QStringList{u"536256"_s, u"8102172"_s}));
}

void TestTreeWindow::filter9Label_namesItsProductsAndOpensItsPage_data()
{
    QTest::addColumn<QByteArray>("showOnImage");
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<bool>("shown");
    // Each row pairs the list's show-on-image setting with a start product that is or is not on
    // it; the label appears only when both hold.
    QTest::newRow("a listed product") << QByteArray("1") << u"536256"_s << true;
    QTest::newRow("a product not listed") << QByteArray("1") << u"152600"_s << false;
    QTest::newRow("the list does not name its products") << QByteArray("0") << u"536256"_s << false;
}

void TestTreeWindow::filter9Label_namesItsProductsAndOpensItsPage()
{
    QFETCH(QByteArray, showOnImage);
    QFETCH(QString, partNo);
    QFETCH(bool, shown);
    // Filter 9 lists only 536256 and carries a hint text and a link.
    m_startup->writeProgramFile(u"ProductFilter9.txt"_s,
                                "[Settings]\r\nFilterDescriptionShort=Eco\r\nFilterHint=Energy-saving choice\r\n"
                                "FilterLink=https://eco.example/list\r\nFilterShowDescriptionOnImage="
                                    + showOnImage + "\r\n[PartNumbers]\r\n536256\r\n");
    // The row's part number is made the start product, so the label is judged for that product.
    start("ProductRange=i:2\nLastPartNo=s:" + partNo.toLatin1() + "\n");
    QCOMPARE(m_form->detail().shownPartNo(), partNo);
    auto *label = m_form->findChild<QLabel *>(u"LnkLabelFilter9"_s);
    QVERIFY(label);
    QCOMPARE(label->isVisible(), shown);
    if (!shown)
        return;
    QCOMPARE(label->text(), u"Energy-saving choice"_s);
    QTest::mouseClick(label, Qt::LeftButton);
    // The link may be recorded either as an opened URL or as a started program; either one counts.
    QTRY_VERIFY(!m_launcher.opened.isEmpty() || !m_launcher.started.isEmpty());
    const QString opened = m_launcher.opened.isEmpty() ? m_launcher.started.last() : m_launcher.opened.last().toString();
    QVERIFY2(opened.contains(u"https://eco.example/list"_s), qPrintable(opened));
}

void TestTreeWindow::rightToLeftSwitch_mirrorsFiltersAndTree()
{
    // Four nested levels become nodes 8001 to 8004 under 8000, and only the deepest one, 8004,
    // holds a product.
    m_startup->writeProgramFile(u"AdditionalTreeNodes.txt"_s,
                                "[Settings]\r\nColor=$000000FF\r\n[TreeNodes]\r\nMy groups\r\n1=Valves\r\n1.1=Small valves\r\n"
                                "1.1.1=Tiny valves\r\n1.1.1.1=Micro valves\r\n[1.1.1.1]\r\n547965\r\n");
    // Hungarian, left to right; the next row down the language box is Hebrew.
    start("ProductRange=i:2\nLastPartNo=s:536256\nOutdatedProducts=i:1\n"
          "OverwriteLanguage2018_03=i:1\nOverwriteLanguageIndex=i:34\n");
    FilterBar &filters = m_form->filterBar();
    QToolButton *star = filters.coreRangeButton();
    // Left to right, the star's right edge meets the type column's right edge exactly.
    QCOMPARE(leftInWindow(star) + star->width(), columnEdges(ResultList::ColumnType).second);

    auto *languages = m_form->findChild<QComboBox *>(u"LanguageCB"_s);
    languages->setFocus();
    QTest::keyClick(languages, Qt::Key_Down);
    // One step down the box moves from language row 34 to 35.
    QCOMPARE(m_form->session().languageIndex(), 35);
    QCOMPARE(m_form->layoutDirection(), Qt::RightToLeft);

    // The star and the funnels stand at the left end of their columns, which now run right to left.
    QTRY_COMPARE(leftInWindow(star), columnEdges(ResultList::ColumnType).first);
    const auto [typeLeft, typeRight] = columnEdges(ResultList::ColumnType);
    // The type column's left edge now lies past the middle of the list.
    QVERIFY(typeLeft > leftInWindow(list()) + list()->width() / 2); // the type column moved over to the right
    const QWidget *typePanel = filters.typeSwitch(false)->parentWidget();
    // The type panel must lie between the star's right edge and the type column's right edge.
    QVERIFY2(leftInWindow(typePanel) >= leftInWindow(star) + star->width()
                 && leftInWindow(typePanel) + typePanel->width() <= typeRight,
             qPrintable(u"type funnel at %1, column %2 ... %3"_s.arg(leftInWindow(typePanel)).arg(typeLeft).arg(typeRight)));
    const QWidget *descriptionPanel = filters.descriptionSwitch(false)->parentWidget();
    QCOMPARE(leftInWindow(descriptionPanel), columnEdges(ResultList::ColumnDescription).first);

    // Deeper nodes start further left; the strips stand at the right edge, where the text starts.
    clickNode(8004);
    QTRY_VERIFY(tree()->isExpanded(node(8003)));
    int previousStart = std::numeric_limits<int>::max();
    for (const qint32 number : {8001, 8002, 8003}) {
        const ProductTreeDelegate::Layout layout = layoutOf(node(number));
        QVERIFY(layout.alignment & Qt::AlignRight);
        const int start = layout.text.right();
        // Each deeper node's text must end at least 10 pixels further left than its parent's.
        QVERIFY2(start < previousStart - 10, qPrintable(u"node %1 starts at %2, its parent at %3"_s.arg(number).arg(start).arg(previousStart)));
        QCOMPARE(layout.shownText, node(number).data().toString());
        previousStart = start;
    }
    // One grab of the viewport serves both nodes; with OutdatedProducts on, node 9999 exists here,
    // unlike in the test above.
    const QImage shown = tree()->viewport()->grab().toImage();
    for (const qint32 number : {8000, 9999}) {
        const QRect cell = tree()->visualRect(node(number));
        const ProductTreeDelegate::Layout layout = layoutOf(node(number));
        QCOMPARE(layout.strip.right(), cell.right());
        QVERIFY(layout.text.right() < layout.strip.left());
        const QColor strip = node(number).data(ProductTreeModel::StripRole).value<QColor>();
        const qreal ratio = shown.devicePixelRatio();
        // Positions are scaled by the device pixel ratio, since the grabbed image is in device
        // pixels; the pixel 3 pixels inside the right edge must carry the strip colour and the one
        // near the left edge must not.
        QCOMPARE(shown.pixelColor(QPointF(cell.right() - 3, cell.center().y()).toPoint() * ratio), strip);
        QVERIFY(shown.pixelColor(QPoint(cell.left() + 3, cell.center().y()) * ratio) != strip);
    }

    // And back: the star at the right end again.
    QTest::keyClick(languages, Qt::Key_Up);
    QCOMPARE(m_form->layoutDirection(), Qt::LeftToRight);
    QTRY_COMPARE(leftInWindow(star) + star->width(), columnEdges(ResultList::ColumnType).second);
    QVERIFY(layoutOf(node(8000)).strip.left() == tree()->visualRect(node(8000)).left());
}

void TestTreeWindow::deepLeaves_showTheirWholeCaptions()
{
    // The embedded catalogue replaces the fixture, so the tree has real groups with long captions.
    m_startup->environment.catalogue = embeddedCatalogue();
    start("ProductRange=i:2\n");
    // The tree's splitter pane keeps its default width of 250, narrower than the long captions.
    QCOMPARE(m_form->findChild<QSplitter *>(u"SplitterVertikal"_s)->sizes().value(0), 250); // the default width
    // The group whose leaves share the longest start of their captions.
    const CatalogueTree &catalogue = m_form->session().catalogueTree();
    int group = -1;
    qsizetype longest = 0;
    // Picks the group whose leaf captions share the longest start; nodes without a parent and
    // groups with fewer than three children are skipped.
    for (int n = 0; n < catalogue.count(); ++n) {
        const std::vector<int> &leaves = catalogue.node(n).children;
        if (leaves.size() < 3 || catalogue.node(n).parent < 0)
            continue;
        QString common = catalogue.node(leaves.front()).data.caption;
        for (const int leaf : leaves) {
            const QString caption = catalogue.node(leaf).data.caption;
            // A child that has children of its own empties the shared text, so groups holding
            // subgroups drop out.
            if (!catalogue.node(leaf).children.empty())
                common.clear();
            qsizetype same = 0;
            // Worked: "Cylinder, round" against "Cylinder, flat" stops at the first difference,
            // leaving the 10 characters "Cylinder, ".
            while (same < common.size() && same < caption.size() && common[same] == caption[same])
                ++same;
            common.truncate(same);
        }
        if (common.size() > longest) {
            longest = common.size();
            group = n;
        }
    }
    QVERIFY(group >= 0);
    // At least 15 shared characters, so captions cut to the tree's width would look alike.
    QVERIFY2(longest >= 15, qPrintable(catalogue.node(group).data.caption));
    clickNode(catalogue.node(group).data.number);
    QTRY_VERIFY(tree()->isExpanded(node(catalogue.node(group).data.number)));

    QStringList shown;
    QStringList captions;
    for (const int leaf : catalogue.node(group).children) {
        const QModelIndex index = node(catalogue.node(leaf).data.number);
        shown << layoutOf(index).shownText;
        captions << index.data().toString();
    }
    QStringList distinct = shown;
    distinct.removeDuplicates();
    // Distinct shown texts prove that no two captions were cut to the same text.
    QVERIFY2(distinct.size() == shown.size(), qPrintable(shown.join(u" | "_s)));
    QCOMPARE(shown, captions); // whole, not cut
    // Wider than the tree: the rest of each caption is a sideways scroll away.
    const QScrollBar *sideways = tree()->horizontalScrollBar();
    // The captions overflow the tree, so the sideways scroll bar must appear with some range.
    QTRY_VERIFY(sideways->isVisible() && sideways->maximum() > 0);
    for (const int leaf : catalogue.node(group).children) {
        const int end = layoutOf(node(catalogue.node(leaf).data.number)).text.right();
        // Every caption's end must be reachable within the viewport width plus the scroll range.
        QVERIFY2(end <= tree()->viewport()->width() + sideways->maximum(),
                 qPrintable(u"text ends at %1, the scroll reaches %2"_s.arg(end).arg(tree()->viewport()->width() + sideways->maximum())));
    }
}

QStringList TestTreeWindow::finderEntriesShown(const QString &choose)
{
    QStringList entries;
    // The click below opens the popup and runs its event loop; this timer collects the entries
    // from inside it, then clicks the chosen one or closes the menu so the click returns.
    QTimer::singleShot(0, this, [&entries, choose] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *entry : menu->actions()) {
            // Hidden entries and ones with empty geometry do not count as shown.
            if (entry->isVisible() && !menu->actionGeometry(entry).isEmpty())
                entries << entry->objectName();
        }
        QAction *chosen = menu->findChild<QAction *>(choose);
        // An entry is clicked only when it was among those shown; otherwise the menu just closes.
        if (chosen && entries.contains(choose))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    auto *button = m_form->findChild<QToolButton *>(u"BtnProductFinder"_s);
    if (!button || !button->isVisible())
        return {u"no button"_s};
    QTest::mouseClick(button, Qt::LeftButton);
    return entries;
}

void TestTreeWindow::productFinder_offersInchSizesOutsideEurope_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("rangeAfterSettings"); // -1: the settings dialog is not opened
    QTest::addColumn<bool>("inchOffered");
    QTest::newRow("Europe") << 0 << -1 << false;
    QTest::newRow("USA") << 1 << -1 << true;
    QTest::newRow("worldwide") << 2 << -1 << true;
    QTest::newRow("Europe, then USA in the settings") << 0 << 1 << true;
    QTest::newRow("worldwide, then Europe in the settings") << 2 << 0 << false;
}

void TestTreeWindow::productFinder_offersInchSizesOutsideEurope()
{
    QFETCH(int, range);
    QFETCH(int, rangeAfterSettings);
    QFETCH(bool, inchOffered);
    // The launcher keeps what it recorded from earlier data rows, so it is cleared for the count
    // checked below.
    m_launcher.opened.clear();
    m_launcher.started.clear();
    start("ProductRange=i:" + QByteArray::number(range) + '\n');
    if (rangeAfterSettings >= 0) {
        // The settings dialog is modal; this timer picks the row's range from inside its event
        // loop, indexing the names by range 0, 1 and 2, and presses OK.
        QTimer::singleShot(0, this, [rangeAfterSettings] {
            auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            const char *names[] = {"EU", "US", "WW"};
            if (auto *choice = dialog->findChild<QRadioButton *>(QString::fromLatin1(names[rangeAfterSettings])))
                QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(u"ButtonOK"_s), Qt::LeftButton);
        });
        QTest::mouseClick(m_form->findChild<QToolButton *>(u"BtnSettings"_s), Qt::LeftButton);
        // The range chosen in the dialog must now be in the session's options.
        QCOMPARE(m_form->session().options().productRange, rangeAfterSettings);
    }

    const QStringList wholeRange{u"MenuItemCylinders"_s, u"MenuItemInchCylinders"_s};
    // Only the inch entry depends on the range.
    QCOMPARE(finderEntriesShown(), inchOffered ? wholeRange : QStringList{u"MenuItemCylinders"_s});

    // A chosen page opens in the browser, on the deployment's web host (the tests' closed port)
    // in the language's country.
    const QString entry = inchOffered ? u"MenuItemInchCylinders"_s : u"MenuItemCylinders"_s;
    finderEntriesShown(entry);
    // Choosing an entry must open exactly one page.
    QTRY_COMPARE(m_launcher.opened.size(), 1);
    const QString opened = m_launcher.opened.first().toString();
    QVERIFY2(opened.startsWith(u"http://127.0.0.1:9/gb/en/product-finder/"_s), qPrintable(opened));
    // The page is for inch sizes exactly when the inch entry was offered and chosen.
    QCOMPARE(opened.contains(u"inch"_s), inchOffered);
}

QTEST_MAIN(TestTreeWindow)
#include "tst_treewindow.moc"
