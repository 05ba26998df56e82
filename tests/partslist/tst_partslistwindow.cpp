#include "TestSupport.h"
#include "app/ui/MainWindow.h"
#include "partslist/PartsListModel.h"
#include "partslist/ui/PartsListWindow.h"
#include "search/ResultList.h"

#include <QAction>
#include <QDialog>
#include <QSlider>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

class TestPartsListWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void add_takesPackingUnitsForSeveralRowsAndTheQuantityForOne();
    void selectingALine_showsItsProduct();
    void droppedFiles_lastOneWins();
    void renameAndRestart_keepAllTenLists();

private:
    void start(const QByteArray &settings = {});
    void restart();
    PartsListWindow &window() const { return m_form->partsListWindow(); }
    QTreeView *resultList() const { return m_form->findChild<QTreeView *>(u"ProductList"_s); }
    QStringList column(int number, int column) const;
    void drop(QWidget *target, const QStringList &paths);

    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindow> m_form;
};

void TestPartsListWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
}

void TestPartsListWindow::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

void TestPartsListWindow::start(const QByteArray &settings)
{
    if (!settings.isEmpty())
        m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QSignalSpy completed(m_form.get(), &MainWindow::firstActivationCompleted);
    m_form->show();
    QVERIFY(completed.wait(5000));
}

void TestPartsListWindow::restart()
{
    m_form->close();
    m_form.reset();
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QSignalSpy completed(m_form.get(), &MainWindow::firstActivationCompleted);
    m_form->show();
    QVERIFY(completed.wait(5000));
}

QStringList TestPartsListWindow::column(int number, int column) const
{
    QStringList texts;
    const PartsListModel *model = window().model(number);
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

void TestPartsListWindow::drop(QWidget *target, const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &dropped);
    delete data;
}

void TestPartsListWindow::add_takesPackingUnitsForSeveralRowsAndTheQuantityForOne()
{
    start("ProductRange=i:2\nLastPartNo=s:1234\n");
    // Five rows: every line takes its product's packing unit.
    QTreeView *list = resultList();
    list->selectionModel()->select(QItemSelection(list->model()->index(0, 0), list->model()->index(4, 0)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QStringList units;
    for (int row = 0; row < 5; ++row)
        units << list->model()->index(row, ResultList::ColumnPackingUnit).data().toString();
    QAction *addMulti = m_form->findChild<QAction *>(u"BtnAddToPartsListMulti"_s);
    QVERIFY(addMulti->isEnabled());
    addMulti->trigger();
    QCOMPARE(column(1, 0), units);
    QCOMPARE(column(1, 20), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));

    // One row: the quantity typed in the detail view.
    auto *edit = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    edit->clear();
    QTest::keyClicks(edit, u"1234"_s);
    QCOMPARE(m_form->shownPartNo(), u"1234"_s);
    auto *quantity = m_form->findChild<QLineEdit *>(u"EditNo"_s);
    quantity->setText(u"7"_s);
    m_form->findChild<QAction *>(u"BtnAddToPartsList"_s)->trigger();
    QCOMPARE(window().model(1)->rowCount(), 6);
    QCOMPARE(column(1, 0).last(), u"7"_s);
    QCOMPARE(column(1, 1).last(), u"1234"_s);
    QCOMPARE(column(1, 1 + PartsListLine::PackingUnit).last(), u"10"_s);
    // The add button names the list; the tab counts its lines.
    QCOMPARE(m_form->findChild<QAction *>(u"BtnAddToPartsList"_s)->text(), window().lists().list(1).name);
    QVERIFY(window().findChild<QTabBar *>(u"SmartTabs"_s)->tabText(0).endsWith(u"[6]"_s));

    // The result list's menu adds to any list.
    m_form->findChild<QAction *>(u"DMAdd2Partslist3"_s)->trigger();
    QCOMPARE(column(3, 1), QStringList{u"1234"_s});
    QVERIFY(m_form->findChild<QAction *>(u"DMAdd2Partslist3"_s)->text().endsWith(u"[1]"_s));
    m_form->findChild<QAction *>(u"DelAllPL3"_s)->trigger();
    QCOMPARE(window().model(3)->rowCount(), 0);
}

void TestPartsListWindow::selectingALine_showsItsProduct()
{
    start("ProductRange=i:2\nLastPartNo=s:1234\n");
    PartsListLine line;
    line.quantity = u"1"_s;
    line[PartsListLine::PartNo] = u"536256"_s;
    line[PartsListLine::Type] = u"KRNU-10-25-P-A"_s;
    line[PartsListLine::Id1] = u"KRNU-10-25-P-A"_s;
    window().addLines(1, {line});
    window().selectRows({0});
    QCOMPARE(m_form->shownPartNo(), u"536256"_s);
    QCOMPARE(m_form->findChild<QLineEdit *>(u"EditID1"_s)->text(), u"KRNU-10-25-P-A"_s);
    // A double click opens the line in its edit dialog, the clicked column's field focused.
    QTableView *table = window().table(1);
    const QRect cell = table->visualRect(table->model()->index(0, 3));
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    auto *dialog = window().findChild<QDialog *>(u"PartsListEditForm"_s);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->focusWidget()->objectName(), u"EditTableLineDES"_s);
    dialog->reject();
    // The tables follow the zoom of the main window.
    auto *zoom = m_form->findChild<QSlider *>(u"TrackBarZoom"_s);
    QVERIFY(zoom);
    zoom->setValue(zoom->value() + 2);
    QCOMPARE(table->font().pointSize(), m_form->findChild<QWidget *>(u"ProductTree"_s)->font().pointSize());
    // A line whose product the list does not know leaves the view as it is.
    line[PartsListLine::PartNo] = u"999"_s;
    line[PartsListLine::Type] = line[PartsListLine::Id1] = u"NOT-THERE"_s;
    window().addLines(1, {line});
    window().selectRows({1});
    QCOMPARE(m_form->shownPartNo(), u"536256"_s);
}

void TestPartsListWindow::droppedFiles_lastOneWins()
{
    start("ProductRange=i:2\n");
    const QString folder = m_startup->environment.programFolder;
    PartsLists::List first;
    first.lines.resize(2);
    first.lines[0][PartsListLine::PartNo] = u"8100554"_s;
    first.lines[1][PartsListLine::PartNo] = u"1234"_s;
    PartsLists::List second;
    second.lines.resize(1);
    second.lines[0][PartsListLine::PartNo] = u"536256"_s;
    QVERIFY(PartsListStorage::saveFile(folder + u"first.ZL+"_s, first).ok);
    QVERIFY(PartsListStorage::saveFile(folder + u"Machine 7.ZL+"_s, second).ok);
    QVERIFY(PartsListStorage::saveFile(folder + u"lower.zl+"_s, first).ok);

    // On the main window and on the parts-list window alike; a lower-case extension is not a parts list.
    for (QWidget *target : {static_cast<QWidget *>(m_form.get()), static_cast<QWidget *>(&window())}) {
        window().clearList(1);
        drop(target, {folder + u"first.ZL+"_s, folder + u"Machine 7.ZL+"_s, folder + u"lower.zl+"_s});
        QCOMPARE(column(1, 1), QStringList{u"536256"_s});
        QCOMPARE(window().lists().list(1).name, u"Machine 7"_s);
        QVERIFY(window().findChild<QTabBar *>(u"SmartTabs"_s)->tabText(0).startsWith(u"Machine 7["_s));
    }
    drop(&window(), {folder + u"lower.zl+"_s});
    QCOMPARE(column(1, 1), QStringList{u"536256"_s});
}

void TestPartsListWindow::renameAndRestart_keepAllTenLists()
{
    start("ProductRange=i:2\n");
    window().askText = [](const QString &, const QString &, const QString &) { return std::optional(u"Renamed"_s); };
    window().renameList(4);
    QCOMPARE(window().findChild<QTabBar *>(u"SmartTabs"_s)->tabText(3), u"Renamed[0]"_s);
    QCOMPARE(m_form->findChild<QAction *>(u"PL4"_s)->text(), u"Renamed[0]"_s);
    for (int n = 1; n <= PartsLists::Count; ++n) {
        std::vector<PartsListLine> lines(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            lines[size_t(i)].quantity = QString::number(i + 1);
            lines[size_t(i)][PartsListLine::PartNo] = QString::number(n * 100 + i);
        }
        window().addLines(n, std::move(lines));
        window().table(n)->setColumnWidth(3, 200 + n);
        window().table(n)->setColumnWidth(20, 40 + n);
    }
    window().setCurrent(6);
    restart();
    for (int n = 1; n <= PartsLists::Count; ++n) {
        QCOMPARE(window().model(n)->rowCount(), n);
        QCOMPARE(column(n, 1).last(), QString::number(n * 100 + n - 1));
        QCOMPARE(window().table(n)->columnWidth(3), 200 + n);
        QCOMPARE(window().table(n)->columnWidth(20), 40 + n);
    }
    QCOMPARE(window().lists().list(4).name, u"Renamed"_s);
    QCOMPARE(window().lists().currentNumber(), 6);
    QCOMPARE(window().findChild<QTabBar *>(u"SmartTabs"_s)->currentIndex(), 5);
}

QTEST_MAIN(TestPartsListWindow)
#include "tst_partslistwindow.moc"
