#include "TestSupport.h"
#include "app/ui/TMainForm.h"
#include "catalogue/TableSource.h"
#include "search/ui/SearchController.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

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

private:
    void start(const QByteArray &settings = {});
    QLineEdit *edit1() const { return m_form->findChild<QLineEdit *>(u"EditID1"_s); }
    QString label(const char *name) const { return m_form->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    QTreeView *list() const { return m_form->findChild<QTreeView *>(u"ProductList"_s); }

    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    std::unique_ptr<TMainForm> m_form;
};

void TestSearchWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
}

void TestSearchWindow::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

void TestSearchWindow::start(const QByteArray &settings)
{
    if (!settings.isEmpty())
        m_startup->writeSettings(settings);
    m_form = std::make_unique<TMainForm>(m_startup->environment, m_launcher);
    QSignalSpy completed(m_form.get(), &TMainForm::firstActivationCompleted);
    m_form->show();
    QVERIFY(completed.wait(5000));
}

void TestSearchWindow::startup_showsLastProduct()
{
    start("LastPartNo=s:536256\nProductRange=i:2\n");
    QCOMPARE(label("LabelPartNo"), u"536256"_s);
    QCOMPARE(label("LabelTypeCode"), u"KRNU-10-25-P-A"_s);
    QCOMPARE(label("LabelDESCRIPTION"), u"round cylinder"_s);
    QCOMPARE(m_form->shownPartNo(), u"536256"_s);
    QCOMPARE(label("NoOfItemsInProductList"), u"10/10"_s);
    QVERIFY(list()->selectionModel()->currentIndex().isValid());
}

void TestSearchWindow::startup_unknownLastProductFallsBack()
{
    start("LastPartNo=s:999999\n");
    QCOMPARE(label("LabelPartNo"), u"8100554"_s);
    QCOMPARE(edit1()->text(), u"KGTZ-GF-10-10-P-A"_s);
}

void TestSearchWindow::startup_scrollsTheProductIntoTheMiddle()
{
    // A stored zoom changes the row height after the product is selected.
    start("LastPartNo=s:536256\nProductRange=i:2\nZoomFactor=i:18\n");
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
    const QByteArray plain = "ProductRange=i:2\n";
    const QByteArray matchcode = "ProductRange=i:2\nMatchcode=s:1\n";
    QTest::newRow("type code prefix") << plain << u"krnu"_s << u"536256"_s;
    QTest::newRow("part number prefix") << plain << u"5479"_s << u"547965"_s;
    QTest::newRow("part number exact beats prefix") << plain << u"1234"_s << u"1234"_s;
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
    QTest::keyClicks(edit1(), typed);
    QCOMPARE(label("LabelPartNo"), partNo);
    QCOMPARE(edit1()->text(), typed.toUpper()); // typing keeps what was typed
}

void TestSearchWindow::orderNumberPrefix_waitsForEnter()
{
    start("ProductRange=i:2\n");
    QCOMPARE(label("LabelPartNo"), u"8100554"_s);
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
    const auto selectRows = [this](int count) {
        const QItemSelection range(list()->model()->index(0, 0), list()->model()->index(count - 1, 14));
        list()->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    selectRows(3);
    QVERIFY(panel->isVisible());
    QCOMPARE(lines->count(), 3);
    QCOMPARE(label("LabelMultiSelect"), u"3 products"_s);
    const QStringList fields = lines->item(0)->text().split(u'\t');
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[0], list()->model()->index(0, 1).data().toString());

    selectRows(25);
    QCOMPARE(lines->count(), 20);
    QCOMPARE(lines->item(18)->text().split(u'\t').value(2), list()->model()->index(18, 3).data().toString());
    QCOMPARE(lines->item(19)->text(), u"..."_s);
    QCOMPARE(label("LabelMultiSelect"), u"25 products"_s);

    selectRows(1);
    QVERIFY(!panel->isVisible());
}

void TestSearchWindow::clickingARow_putsItsTypeCodeIntoTheField()
{
    start("ProductRange=i:2\n");
    const QModelIndex first = list()->model()->index(3, 1);
    list()->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(edit1()->text(), first.data().toString());
    QCOMPARE(label("LabelTypeCode"), first.data().toString());
}

void TestSearchWindow::languageChange_refreshesDescriptionsInPlace()
{
    start("ProductRange=i:2\nLastPartNo=s:8100554\n");
    QCOMPARE(label("LabelDESCRIPTION"), u"compact cylinder"_s);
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
    QCOMPARE(label("LabelX2"), u" 10.5..2000mm"_s);
    length->setFocus();
    QTest::keyClicks(length, u"25"_s);
    QCOMPARE(label("LabelTypeCode"), u"KCNGF-3/4\"-25-"_s);
    QCOMPARE(edit1()->text(), u"KCNGF-3/4\"-25-"_s);
    QVERIFY(length->styleSheet().contains(u"#FF9600"));
    length->clear();
    QTest::keyClicks(length, u"5"_s); // below the minimum
    QVERIFY(length->styleSheet().contains(u"#D00019"));
    QCOMPARE(label("LabelTypeCode"), u"KCNGF-3/4\"-5-"_s);

    // Another product hides the length field.
    edit1()->clear();
    QTest::keyClicks(edit1(), u"8100554"_s);
    QVERIFY(!m_form->findChild<QWidget *>(u"Panel_XLength"_s)->isVisible());
}

void TestSearchWindow::lengthField_keepsTheCaretWhereTheUserTypes()
{
    start("ProductRange=i:2\nLastPartNo=s:559311\n");
    auto *length = m_form->findChild<QLineEdit *>(u"Edit_X"_s);
    length->setFocus();
    QTest::keyClicks(length, u"25"_s);
    length->setCursorPosition(1);
    QTest::keyClicks(length, u"0"_s);
    QCOMPARE(length->text(), u"205"_s);
    QCOMPARE(length->cursorPosition(), 2);
    QCOMPARE(label("LabelTypeCode"), u"KCNGF-3/4\"-205-"_s);
}

void TestSearchWindow::columnPositions_restoredAndSaved()
{
    start("ColPos2=i:4\n");
    QHeaderView *header = list()->header();
    // Column 2 goes behind column 3; column 14 is always second.
    QCOMPARE(header->visualIndex(14), 1);
    QCOMPARE(header->visualIndex(2), 4);
    QCOMPARE(header->visualIndex(3), 3);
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
    QElapsedTimer timer;
    timer.start();
    QTest::keyRelease(edit1(), Qt::Key_A);
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
    edit1()->clear();
    QTest::keyClicks(edit1(), u"KRNU"_s); // still searching afterwards
    QCOMPARE(label("LabelPartNo"), u"536256"_s);
}

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
