// The accessories button puts a product's accessories under its result row, as the
// stand-in web service answers, and accessory rows go into the parts list.
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "partslist/PartsLists.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/ui/PartsListWindow.h"
#include "product/ui/DetailController.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using namespace TestSupport;

class TestAccessoriesWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void button_showsGroupsUnderTheRow();
    void button_answerForAnEarlierProductIsDropped();
    void returnAction_expandsAsTheButtonDoes();

private:
    // Writes the deployment file and settings that point the window at the test's service. The
    // window is then built and shown, and the test waits until every result row is in the list.
    void start(const StandInService &service, const QByteArray &settings = {});
    QToolButton *button() const;
    // The result list view, found by object name; every model lookup below goes through it.
    QTreeView *list() const { return m_form->findChild<QTreeView *>(u"ProductList"_s); }
    // Shows a product as a user does: its part number typed into the search field.
    void show(const QString &partNo);
    QModelIndex rowOf(const QString &partNo) const;
    QPoint centre(const QModelIndex &index) const;
    // Ordinary catalogue products that have accessories.
    QStringList productsWithAccessories() const;

    // Owns the temporary environment for one test. init makes a fresh one and cleanup drops it
    // after the window.
    std::unique_ptr<TemporaryStartup> m_startup;
    std::unique_ptr<MainWindow> m_form;
    // Collects whatever the window hands to the launcher, so a test can check that no page was
    // opened.
    RecordingLauncher m_launcher;
};

void TestAccessoriesWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
    // Each test starts online with the embedded catalogue, so the result list holds catalogue
    // products before any request is made.
    m_startup->environment.online = true;
    m_startup->environment.catalogue = embeddedCatalogue();
}

void TestAccessoriesWindow::cleanup()
{
    // The window is destroyed before the startup, so it never outlives the environment it was
    // given.
    m_form.reset();
    m_startup.reset();
}

void TestAccessoriesWindow::start(const StandInService &service, const QByteArray &settings)
{
    // An empty base means the service did not start, and the test stops before any file is
    // written.
    QVERIFY(!service.base().isEmpty());
    m_startup->writeProgramFile(u"deployment.ini"_s, service.deployment());
    // The caller's extra settings are appended after the fixed ones.
    m_startup->writeSettings("LastPartNo=s:8100554\nProductRange=i:2\n" + settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QVERIFY(showAndActivate(*m_form));
    QVERIFY(showEveryRow(*m_form));
    // With the classic web site the button opens the page instead.
    QVERIFY(m_form->session().newShopLive());
}

QToolButton *TestAccessoriesWindow::button() const
{
    // The action can appear in several widgets. Only a visible tool button counts, and the result
    // is null if none is shown.
    for (QObject *object : m_form->findChild<QAction *>(u"BtnAccessories"_s)->associatedObjects()) {
        if (auto *tool = qobject_cast<QToolButton *>(object); tool && tool->isVisible())
            return tool;
    }
    return nullptr;
}

void TestAccessoriesWindow::show(const QString &partNo)
{
    auto *edit = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    edit->setFocus();
    // Selecting all first means typing replaces the previous part number instead of appending to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, partNo);
    // Typing starts a search; the wait ends only once the detail view shows exactly this part.
    QTRY_COMPARE(m_form->detail().shownPartNo(), partNo);
}

QModelIndex TestAccessoriesWindow::rowOf(const QString &partNo) const
{
    const QAbstractItemModel *model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 2 holds the part number. Only top-level rows are searched, and the column-0 index
        // of the first match is returned, or an invalid index if none matches.
        if (model->index(row, 2).data().toString() == partNo)
            return model->index(row, 0);
    }
    return {};
}

QPoint TestAccessoriesWindow::centre(const QModelIndex &index) const
{
    // Scrolling first makes the row's rectangle lie inside the viewport, so a click at its centre
    // reaches it.
    list()->scrollTo(index);
    return list()->visualRect(index.siblingAtColumn(1)).center();
}

QStringList TestAccessoriesWindow::productsWithAccessories() const
{
    const ResultList &rows = m_form->session().resultList();
    QStringList partNos;
    for (const int id : rows.order()) {
        const ProductRecord &record = rows.record(id);
        // An empty kind keeps variants out. The identity check keeps a record only if a part
        // number lookup returns that same record, so expanding it by part number reaches it. The
        // scan stops after two.
        if (record.hasAccessories && record.kind.isEmpty() && rows.findProductRecord(record.partNo) == &record)
            partNos << record.partNo;
        if (partNos.size() == 2)
            break;
    }
    return partNos;
}

void TestAccessoriesWindow::button_showsGroupsUnderTheRow()
{
    StandInService service(QString::fromUtf8(ZELQUIST_SERVICE));
    start(service);
    const QStringList products = productsWithAccessories();
    QCOMPARE(products.size(), 2);
    show(products[0]);
    QVERIFY(button() && button()->isEnabled());
    QTest::mouseClick(button(), Qt::LeftButton);

    const QModelIndex parent = rowOf(products[0]);
    // Nine children: three headings and six accessories.
    QTRY_COMPARE(list()->model()->rowCount(parent), 9);
    QVERIFY(list()->isExpanded(parent));
    QVERIFY(m_launcher.opened.isEmpty());
    // The service sends "Mounting", "Fittings", then a group of subgroups, which leads.
    const auto typeAt = [&](int row) { return list()->model()->index(row, 1, parent).data().toString(); };
    const auto partNoAt = [&](int row) { return list()->model()->index(row, 2, parent).data().toString(); };
    // Group order is "Recommended accessories", "Mounting", "Fittings": the group of subgroups
    // that the service sends last is placed first.
    QCOMPARE(typeAt(0), u"Recommended accessories"_s);
    QCOMPARE(typeAt(4), u"Mounting"_s);
    QCOMPARE(typeAt(7), u"Fittings"_s);
    for (const int heading : {0, 4, 7})
        QVERIFY(partNoAt(heading).isEmpty());
    for (const int accessory : {1, 2, 3, 5, 6, 8})
        QVERIFY2(!partNoAt(accessory).isEmpty(), qPrintable(QString::number(accessory)));
    // Exactly one accessories request was sent for this part.
    QCOMPARE(service.requests().filter(u"PartNo="_s + products[0]).filter(u"QVR3DatAccessoriesV1"_s).size(), 1);

    // A heading and an accessory selected: only the accessory becomes a line.
    const auto &lines = m_form->session().partsLists().current().lines;
    const size_t before = lines.size();
    // Click a heading, then Ctrl-click an accessory, so that both rows are selected when the
    // action runs.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centre(list()->model()->index(4, 0, parent)));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(list()->model()->index(5, 0, parent)));
    QCOMPARE(list()->selectionModel()->selectedRows().size(), 2);
    m_form->findChild<QAction *>(u"BtnAddToPartsList"_s)->trigger();
    // Of the two selected rows only the accessory adds a line, and it carries that accessory's
    // part number.
    QCOMPARE(lines.size(), before + 1);
    QCOMPARE(lines.back()[PartsListLine::PartNo], partNoAt(5));
}

void TestAccessoriesWindow::button_answerForAnEarlierProductIsDropped()
{
    // The service holds each answer for 700 ms. The timer shows the second product 150 ms after
    // the click, before the answer arrives.
    StandInService service(QString::fromUtf8(ZELQUIST_SERVICE), {u"--delay"_s, u"700"_s});
    start(service);
    const QStringList products = productsWithAccessories();
    QCOMPARE(products.size(), 2);
    show(products[0]);
    // While the answer is on its way the user shows another product.
    bool typed = false;
    QTimer::singleShot(150, this, [&] {
        show(products[1]);
        typed = true;
    });
    QTest::mouseClick(button(), Qt::LeftButton);
    QTRY_VERIFY(typed);
    QTest::qWait(1000); // past the answer
    // After waiting past the answer, neither row has children: the answer for the first product
    // was not attached to it or to the product now shown.
    QCOMPARE(list()->model()->rowCount(rowOf(products[0])), 0);
    QCOMPARE(list()->model()->rowCount(rowOf(products[1])), 0);

    // The newer product's own accessories still come.
    QTest::mouseClick(button(), Qt::LeftButton);
    // A new click for the shown product still expands it fully.
    QTRY_COMPARE(list()->model()->rowCount(rowOf(products[1])), 9);
    QCOMPARE(list()->model()->rowCount(rowOf(products[0])), 0);
}

void TestAccessoriesWindow::returnAction_expandsAsTheButtonDoes()
{
    StandInService service(QString::fromUtf8(ZELQUIST_SERVICE));
    // The extra settings make Return in the search field trigger the accessories action rather
    // than a search.
    start(service, "ActionOnReturn=s:1\nRET_Search=s:0\nRET_Accessories=s:1\n");
    const QStringList products = productsWithAccessories();
    QCOMPARE(products.size(), 2);
    show(products[1]);
    QTest::keyClick(m_form->findChild<QLineEdit *>(u"EditID1"_s), Qt::Key_Return);
    QTRY_COMPARE(list()->model()->rowCount(rowOf(products[1])), 9);
    // Accessories expanded by Return also open no page.
    QVERIFY(m_launcher.opened.isEmpty());
}

QTEST_MAIN(TestAccessoriesWindow)
#include "tst_accessorieswindow.moc"
