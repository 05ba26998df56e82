/*
 * Checks that switching the window's language keeps the chosen tree node and the filter settings,
 * and that the product list afterwards matches what the ZELQUIST_FIND program reports for the same
 * filters in the new language. initTestCase builds one window over a temporary startup folder
 * holding the embedded catalogue, a filter list file and settings that open in language row 10,
 * and every case reuses that window. init returns it to English with no filters and node 0. Each
 * case sets a node and filters by clicks while building the matching program arguments, then
 * compares list and program output before and after the switch.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "catalogue/TableSource.h"
#include "search/ui/FilterBar.h"
#include "search/ui/ProductTreeModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

namespace {

// Rows of the LanguageCB combo box, passed to choose() and, as the same number, to the program's
// --row option.
constexpr int kEnglish = 10; // EMEA
constexpr int kDutch = 43;   // EMEA as well: only the texts change
constexpr int kGerman = 4;   // DACH: the list is built anew for its core range

// Members of filter list 1: rows of group 4 ("standard cylinder KLBC") and elsewhere.
const QByteArray kFilterList = "[Settings]\r\nFilterDescriptionShort=Stock\r\n[PartNumbers]\r\n"
                               "8020490\r\n578430\r\n181537\r\n8100554\r\n536256\r\n";

} // namespace

// The filters and the chosen node across a language switch, in the window as
// a user sets them, against zelquist-find with the same filters in the new language.
class TestFilterLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void switching_keepsNodeAndFilters_data();
    void switching_keepsNodeAndFilters();

private:
    // The views are looked up by object name on each call rather than kept in fields.
    QTreeView *tree() const { return m_form->findChild<QTreeView *>(u"ProductTree"_s); }
    QTreeView *list() const { return m_form->findChild<QTreeView *>(u"ProductList"_s); }
    // Reads the node number that the tree model stores under NumberRole for the current row, for
    // comparison with the numbers given to clickNode.
    qint32 currentNode() const { return tree()->currentIndex().data(ProductTreeModel::NumberRole).toInt(); }
    void choose(int row);
    void clickNode(qint32 number);
    QStringList shownPartNos() const;
    QStringList foundPartNos(int row, const QStringList &filters) const;

    // Reset after the window in cleanupTestCase, so the folder and its files outlive the window
    // that reads them.
    std::unique_ptr<TemporaryStartup> m_startup;
    // Passed to the window by reference; declared before m_form, it is destroyed after the window.
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindow> m_form;
};

void TestFilterLanguage::initTestCase()
{
    m_startup = std::make_unique<TemporaryStartup>();
    m_startup->environment.catalogue = embeddedCatalogue();
    m_startup->writeProgramFile(u"ProductFilter1.txt"_s, kFilterList);
    // Language index 10 is kEnglish, so the window opens in the language init() returns to.
    m_startup->writeSettings("ProductRange=i:2\nOverwriteLanguage2018_03=i:1\nOverwriteLanguageIndex=i:10\n");
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    m_form->resize(1200, 900);
    // Mouse clicks need a shown, active window; this waits up to 20 seconds for it.
    QVERIFY(TestSupport::showAndActivate(*m_form, 20000));
}

void TestFilterLanguage::cleanupTestCase()
{
    m_form.reset();
    m_startup.reset();
}

void TestFilterLanguage::init()
{
    // Every case starts in English with nothing chosen.
    choose(kEnglish);
    FilterBar &filters = m_form->filterBar();
    // These buttons toggle, so clicking only the checked ones brings both back to unchecked;
    // clicking an unchecked one would turn its filter on.
    for (QToolButton *button : {filters.coreRangeButton(), filters.listButton(1)}) {
        if (button->isChecked())
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // A visible descriptionSwitch(true) closes the text filter that a case opened with
    // descriptionSwitch(false); the edit is then cleared so no text carries into the next case.
    if (filters.descriptionSwitch(true)->isVisible())
        QTest::mouseClick(filters.descriptionSwitch(true), Qt::LeftButton);
    filters.descriptionEdit()->clear();
    // Node 0 matches the "--node 0" each case without its own node passes to the program.
    clickNode(0);
}

void TestFilterLanguage::choose(int row)
{
    auto *box = m_form->findChild<QComboBox *>(u"LanguageCB"_s);
    box->setCurrentIndex(row);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // it is emitted here to make the window react as to a pick.
    emit box->activated(row);
}

void TestFilterLanguage::clickNode(qint32 number)
{
    const auto *model = static_cast<const ProductTreeModel *>(tree()->model());
    // An unknown number gives an invalid index, and the check below fails the case.
    const QModelIndex index = model->indexOfNode(model->tree()->find(number));
    QVERIFY(index.isValid());
    tree()->scrollTo(index);
    // Clicking at the row's centre after scrolling it into view takes the same path as a user,
    // rather than setting the current index directly.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(index).center());
    QTRY_COMPARE(currentNode(), number);
    QCoreApplication::processEvents(); // the click applies the node once the view is done with it
}

QStringList TestFilterLanguage::shownPartNos() const
{
    QStringList partNos;
    // Column 2 holds the part number; sorting below makes the comparison independent of the list's
    // order.
    for (int row = 0; row < list()->model()->rowCount(); ++row)
        partNos << list()->model()->index(row, 2).data().toString();
    partNos.sort();
    return partNos;
}

QStringList TestFilterLanguage::foundPartNos(int row, const QStringList &filters) const
{
    QProcess find;
    find.start(QStringLiteral(ZELQUIST_FIND),
               QStringList{u"--range"_s, u"ww"_s, u"--row"_s, QString::number(row), u"--data-folder"_s,
                           m_startup->environment.programFolder}
                   + filters);
    // Waits up to a minute; on a timeout or non-zero exit the error text becomes the only entry,
    // so the comparison fails and prints it.
    if (!find.waitForFinished(60000) || find.exitCode() != 0)
        return {u"zelquist-find failed: "_s + QString::fromUtf8(find.readAllStandardError())};
    QStringList partNos;
    for (const QString &line : QString::fromUtf8(find.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        partNos << line.section(u'\t', 0, 0);
    partNos.sort();
    return partNos;
}

void TestFilterLanguage::switching_keepsNodeAndFilters_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<qint32>("node");
    QTest::addColumn<bool>("coreRange");
    QTest::addColumn<bool>("list1");
    QTest::addColumn<QString>("description");

    // Every case runs once for a language in the same region and once for one in another region,
    // where the list is rebuilt.
    for (const auto &[region, row] : {std::pair{"same region", kDutch}, std::pair{"other region", kGerman}}) {
        QTest::addRow("%s, node", region) << row << 4 << false << false << QString();
        QTest::addRow("%s, core range", region) << row << 0 << true << false << QString();
        QTest::addRow("%s, list button", region) << row << 0 << false << true << QString();
        QTest::addRow("%s, text filter", region) << row << 0 << false << false << u"double"_s;
        QTest::addRow("%s, node and core range", region) << row << 4 << true << false << QString();
        // A list of its own shows all its members, whatever buttons are down.
        QTest::addRow("%s, list node and core range", region) << row << 8501 << true << false << QString();
    }
}

void TestFilterLanguage::switching_keepsNodeAndFilters()
{
    QFETCH(int, row);
    QFETCH(qint32, node);
    QFETCH(bool, coreRange);
    QFETCH(bool, list1);
    QFETCH(QString, description);

    FilterBar &filters = m_form->filterBar();
    // --node is always passed, with 0 when the case picks no node.
    QStringList findFilters{u"--node"_s, QString::number(node)};
    if (node != 0)
        clickNode(node);
    if (coreRange) {
        QTest::mouseClick(filters.coreRangeButton(), Qt::LeftButton);
        findFilters << u"--core-range"_s;
    }
    if (list1) {
        QTest::mouseClick(filters.listButton(1), Qt::LeftButton);
        findFilters << u"--filter"_s << u"1"_s;
    }
    if (!description.isEmpty()) {
        // descriptionSwitch(false) opens the text field before the text is typed into it.
        QTest::mouseClick(filters.descriptionSwitch(false), Qt::LeftButton);
        QTest::keyClicks(filters.descriptionEdit(), description);
        findFilters << u"--designation"_s << description;
    }
    // The English list must already match before switching, so a later mismatch points at the
    // switch itself.
    QCOMPARE(shownPartNos(), foundPartNos(kEnglish, findFilters));

    choose(row);
    QCOMPARE(currentNode(), node);
    QCOMPARE(filters.coreRangeButton()->isChecked(), coreRange);
    QCOMPARE(filters.listButton(1)->isChecked(), list1);
    // A hidden edit counts as empty, so cases without text pass whether or not the field shows.
    QCOMPARE(filters.descriptionEdit()->isVisible() ? filters.descriptionEdit()->text() : QString(), description);
    const QStringList found = foundPartNos(row, findFilters);
    QCOMPARE(shownPartNos(), found);
    const auto *counter = m_form->findChild<QLabel *>(u"NoOfItemsInProductList"_s);
    // The item counter must start with the found count followed by a slash; its text is printed on
    // failure.
    QVERIFY2(counter->text().startsWith(QString::number(found.size()) + u'/'), qPrintable(counter->text()));
}

QTEST_MAIN(TestFilterLanguage)
#include "tst_filterlanguage.moc"
