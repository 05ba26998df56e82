// zelquist-partslist basket: the page written for a list file must be the one
// the program's basket builds for the same lines, texts, shop and campaign code.
#include "catalogue/Catalogue.h"
#include "catalogue/TableSource.h"
#include "desktop/InterfaceTexts.h"
#include "partslist/PartsListStream.h"
#include "product/BasketPage.h"
#include "settings/Deployment.h"
#include "web/LinkBases.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixes the type, both identity codes and the stroke, so the two test lines differ only in
// quantity, part number, designation and packing unit.
PartsListLine line(const QString &quantity, const QString &partNo, const QString &designation,
                   const QString &packingUnit)
{
    PartsListLine l;
    l.quantity = quantity;
    l[PartsListLine::PartNo] = partNo;
    l[PartsListLine::Type] = u"DSBC-32-100-PPVA-N3"_s;
    l[PartsListLine::Designation] = designation;
    l[PartsListLine::Id1] = u"DSBC-32-100-PPVA-N3"_s;
    l[PartsListLine::Id2] = u"+PRS"_s;
    l[PartsListLine::Stroke] = u"100"_s;
    l[PartsListLine::PackingUnit] = packingUnit;
    return l;
}

// The tool reads this text from a file, and the expected page parses the same text, so both sides
// see the same hosts. The assertion at the end expects the form action to use the Web host.
constexpr char kDeployment[] = "[Hosts]\nWeb=shop.test.example\nWebChina=shop.test.example.cn\n";

} // namespace

class TestPartsListBasket : public QObject
{
    Q_OBJECT

private slots:
    void pageEqualsTheProgramsBasket_data();
    void pageEqualsTheProgramsBasket();
    void usageErrors();
};

// With no option the page is expected to keep the listed quantities. With --round-up the
// in-process page is built with roundUp true, and the first line's quantity then differs.
void TestPartsListBasket::pageEqualsTheProgramsBasket_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("roundUp");
    QTest::newRow("as listed") << QStringList() << false;
    QTest::newRow("rounded up") << QStringList{u"--round-up"_s} << true;
}

// Writes a two-line list file and a deployment file to a temporary folder and runs the tool's
// basket command with the row's options. It then builds the expected page in-process from the same
// lines and compares the tool's output with it as text and as bytes.
void TestPartsListBasket::pageEqualsTheProgramsBasket()
{
    QFETCH(QStringList, options);
    QFETCH(bool, roundUp);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The first designation holds markup, an ampersand, quotes and a non-ASCII letter, so any
    // difference in escaping or encoding shows as a mismatch. Its quantity 7 against packing unit
    // 5 makes rounding visible: 7 becomes 10.
    const std::vector<PartsListLine> lines{line(u"7"_s, u"8100554"_s, u"<b>Zylinder</b> & \"Größe\""_s, u"5"_s),
                                           line(u"3"_s, u"536256"_s, u"Gabelkopf"_s, u"1"_s)};
    // The list name has a space and an ampersand. The expected page is titled with that name
    // without its extension, followed by the line count in brackets: "Cylinders & clevises[2]".
    QFile list(dir.filePath(u"Cylinders & clevises.ZL+"_s));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(PartsListStream::write(lines, PartsListStream::initialWidths()));
    list.close();
    QFile deployment(dir.filePath(u"deployment.ini"_s));
    QVERIFY(deployment.open(QIODevice::WriteOnly));
    deployment.write(kDeployment);
    deployment.close();

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This variable points the tool at the deployment file, so it reads the same hosts as the
    // expected page built below.
    environment.insert(u"ZELQUIST_DEPLOYMENT"_s, deployment.fileName());
    tool.setProcessEnvironment(environment);
    const QString out = dir.filePath(u"Export.html"_s);
    tool.start(QString::fromUtf8(ZELQUIST_PARTSLIST), QStringList{u"basket"_s} + options + QStringList{list.fileName(), out});
    QVERIFY(tool.waitForFinished(30000));
    // Standard error is checked before the exit code, so a failing run shows its message in the
    // test output.
    QCOMPARE(tool.readAllStandardError(), QByteArray());
    QCOMPARE(tool.exitCode(), 0);

    // The expected side loads the embedded catalogue's program strings for the interface texts. It
    // builds link bases for row 10 from the same deployment and sets that row's campaign code as
    // the run value.
    Catalogue catalogue(embeddedCatalogue());
    QVERIFY(catalogue.loadProgramStrings());
    const InterfaceTexts texts(catalogue);
    const Deployment shop(IniFile::fromText(QString::fromLatin1(kDeployment)));
    LinkBases bases = LinkBases::forRow(10, texts.header(10), true, shop);
    bases.setRunValues(shop.campaignCode(10), 0, shop);
    const auto text = [&texts](int number) { return texts.text(10, number); };
    const QString expected = BasketPage::partsListPage(lines, u"Cylinders & clevises[2]"_s, roundUp,
                                                       BasketPage::texts(text, true), bases, true);
    QFile page(out);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray written = page.readAll();
    // The text comparison gives a readable difference. The byte comparison then checks that the
    // file encoding is exactly what BasketPage::fileBytes makes of the expected text.
    QCOMPARE(QString::fromUtf8(written), expected);
    QCOMPARE(written, BasketPage::fileBytes(expected));
    // What tells the two calls apart, seen in the page itself.
    QVERIFY(written.contains("action=\"https://shop.test.example/ols/addtobasket/wrap\""));
    // Only the first line can give 7 or 10 here: it lists 7 and has a packing unit of 5, so
    // rounding up gives 10.
    QVERIFY(written.contains(roundUp ? "name=\"q_1\" value=\"10\"" : "name=\"q_1\" value=\"7\""));
}

// Each wrong usage must exit with 2: a basket call with a single path, with or without --round-up,
// and --round-up given to build. A list file that does not exist is a run failure and exits with
// 1.
void TestPartsListBasket::usageErrors()
{
    for (const QStringList &arguments : {QStringList{u"basket"_s, u"list.ZL+"_s},
                                         QStringList{u"basket"_s, u"--round-up"_s, u"list.ZL+"_s},
                                         QStringList{u"build"_s, u"--round-up"_s, u"a"_s, u"b"_s}}) {
        QProcess tool;
        tool.start(QString::fromUtf8(ZELQUIST_PARTSLIST), arguments);
        QVERIFY(tool.waitForFinished(30000));
        QVERIFY2(tool.exitCode() == 2, qPrintable(arguments.join(u' ')));
    }
    QProcess missing;
    missing.start(QString::fromUtf8(ZELQUIST_PARTSLIST), {u"basket"_s, u"missing.ZL+"_s, u"out.html"_s});
    QVERIFY(missing.waitForFinished(30000));
    QCOMPARE(missing.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestPartsListBasket)
#include "tst_partslistbasket.moc"
