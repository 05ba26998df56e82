// zelquist-partslist export: the files written for a list file must be those
// the parts-list window hands to Draftix and to the CAD basket tool.
#include "TestSupport.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductTexts.h"
#include "catalogue/TableSource.h"
#include "partslist/LineBuilder.h"
#include "partslist/ListHandovers.h"
#include "partslist/PartsListStream.h"
#include "search/ProductListBuilder.h"
#include "search/ResultList.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using TestSupport::StandInService;

namespace {

// Sets the part number, type, both identity codes, the customer part number and the stroke. Fields
// not given stay empty, and all other fields keep their default.
PartsListLine line(const QString &quantity, const QString &partNo, const QString &type, const QString &id1,
                   const QString &id2 = {}, const QString &customer = {}, const QString &stroke = {})
{
    PartsListLine l;
    l.quantity = quantity;
    l[PartsListLine::PartNo] = partNo;
    l[PartsListLine::Type] = type;
    l[PartsListLine::Id1] = id1;
    l[PartsListLine::Id2] = id2;
    l[PartsListLine::CustomerPartNo] = customer;
    l[PartsListLine::Stroke] = stroke;
    return l;
}

// Outcome of one tool run. exitCode stays -1 when the tool does not finish in time, and written
// stays empty when no output file exists.
struct Run
{
    int exitCode = -1;
    QByteArray standardError;
    QByteArray written;
};

// Writes the list and deployment files into dir and removes any earlier output for this format. It
// then runs export with --format and collects the exit code, standard error and output bytes. The
// output is read whatever the exit code, so removing it first keeps an old file from passing for
// new output. Open failures are not reported here; they surface as mismatches in the caller.
Run runExport(const QTemporaryDir &dir, const QString &format, const std::vector<PartsListLine> &lines,
              const QByteArray &deployment)
{
    QFile list(dir.filePath(u"list.ZL+"_s));
    if (list.open(QIODevice::WriteOnly))
        list.write(PartsListStream::write(lines, PartsListStream::initialWidths()));
    list.close();
    QFile deploymentFile(dir.filePath(u"deployment.ini"_s));
    if (deploymentFile.open(QIODevice::WriteOnly))
        deploymentFile.write(deployment);
    deploymentFile.close();
    const QString out = dir.filePath(u"out-"_s + format);
    QFile::remove(out);
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ZELQUIST_DEPLOYMENT"_s, deploymentFile.fileName());
    tool.setProcessEnvironment(environment);
    tool.start(QString::fromUtf8(ZELQUIST_PARTSLIST),
               {u"export"_s, u"--format"_s, format, list.fileName(), out});
    Run run;
    // On timeout the Run goes back with exitCode -1 and empty fields.
    if (!tool.waitForFinished(60000))
        return run;
    run.exitCode = tool.exitCode();
    run.standardError = tool.readAllStandardError();
    QFile written(out);
    if (written.open(QIODevice::ReadOnly))
        run.written = written.readAll();
    return run;
}

} // namespace

class TestPartsListExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void draftix_isTheWindowsFile();
    void cadJob_asksTheServiceForConfigurableLines();
    void cadJob_serviceDown_writesNothing();
    void usageErrors();

private:
    // Each holds one catalogue part number chosen in initTestCase. m_configurable has kind "F";
    // m_ordinary has an empty kind.
    QString m_configurable; // part numbers of the catalogue
    QString m_ordinary;
};

// Builds the product list from the embedded catalogue and takes the first suitable part number of
// each kind, stopping once both are found. The tests below need both, so the case fails if either
// is missing.
void TestPartsListExport::initTestCase()
{
    Catalogue catalogue(embeddedCatalogue());
    QVERIFY(catalogue.loadCreateTables() && catalogue.loadProgramStrings() &&
            catalogue.loadActivationTables());
    const ProductTexts texts(catalogue);
    ProductListOptions options;
    options.descriptionLanguage = ProductTexts::descriptionLanguage(catalogue, 10);
    ResultList list;
    buildProductList(catalogue, texts, options, list);
    for (const int id : list.order()) {
        const ProductRecord &record = list.record(id);
        // A record is wanted only while its kind is still unfilled. Child rows, part numbers
        // shorter than four characters, and numbers that findCatalogueRow resolves to another
        // record are skipped, so the chosen number leads back to this very record.
        const bool wanted = (record.kind == u"F" && m_configurable.isEmpty())
                            || (record.kind.isEmpty() && m_ordinary.isEmpty());
        // The lookup walks the list: ask it only for a candidate.
        if (!wanted || record.isChildRow() || record.partNo.size() < 4
            || LineBuilder::findCatalogueRow(list, record.partNo) != &record)
            continue;
        (record.kind.isEmpty() ? m_ordinary : m_configurable) = record.partNo;
        if (!m_configurable.isEmpty() && !m_ordinary.isEmpty())
            break;
    }
    QVERIFY(!m_configurable.isEmpty() && !m_ordinary.isEmpty());
}

// The exported file must equal, byte for byte, the handover file that ListHandovers builds
// in-process from the same lines.
void TestPartsListExport::draftix_isTheWindowsFile()
{
    QTemporaryDir dir;
    // The first line carries an ampersand, quotes and a less-than sign in its fields. The second
    // has a non-ASCII type and an empty first identity code.
    const std::vector<PartsListLine> lines{
        line(u"2"_s, u"1&2"_s, u"T\"<"_s, u"AB-12-0100-X"_s, u"+P"_s, u"C\"1"_s),
        line(u"1"_s, m_ordinary, u"Ö"_s, {})};
    // The host is a loopback address. This format is still expected to succeed with an empty
    // standard error.
    const Run run = runExport(dir, u"draftix"_s, lines, "[Hosts]\nWeb=http://127.0.0.1:9\n");
    QCOMPARE(run.standardError, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.written, ListHandovers::draftixFile(lines));
    // Shows the escaping: & as &amp;, " as &quot; and < as &lt;, with CR LF line ends. Although no
    // stroke was given, an x-stroke of 100 is written, with two spaces before it.
    QVERIFY(run.written.contains(
        "<item quantity=\"2\" part-no=\"1&amp;2\" type=\"T&quot;&lt;\"  x-stroke=\"100\" "
        "id1=\"AB-12-0100-X\" id2=\"+P\" cust-part-no=\"C&quot;1\">\r\n"));
}

// Runs cad-job against a local service started by the test, then checks the exact file and which
// requests reached the service.
void TestPartsListExport::cadJob_asksTheServiceForConfigurableLines()
{
    StandInService service(QString::fromUtf8(ZELQUIST_SERVICE));
    QVERIFY(!service.base().isEmpty());
    QTemporaryDir dir;
    // Embeds the configurable part number in an identity code, as in AB-<number>-X.
    const QString configuredCode = u"AB-"_s + m_configurable + u"-X"_s;
    // Additional information is no part of the file, and the command reads no user data that supplies it.
    const std::vector<PartsListLine> lines{line(u"1"_s, m_ordinary, u"ORD-Ö"_s, u"ORD-1"_s, {}, {}, u"50"_s),
                                           line(u"1"_s, u"99999999"_s, u"NOT-LISTED"_s, {}),
                                           line(u"1"_s, m_configurable, u"CONF"_s, configuredCode, u"B 1"_s),
                                           line(u"1"_s, m_configurable, u"CONF"_s, u"unknown"_s)};
    // Four lines: an ordinary product with stroke 50, a part number outside the catalogue, a
    // configurable product with the built code, and the same product with the code "unknown".
    const Run run = runExport(dir, u"cad-job"_s, lines, service.deployment());
    QCOMPARE(run.standardError, QByteArray());
    QCOMPARE(run.exitCode, 0);
    // Only two blocks are expected: the ordinary line and the configurable line with the built
    // code. The unlisted number and the "unknown" code leave nothing. Text is single-byte, so Ö is
    // written as 0xD6. The ordinary block gets a fixed CA value; the configurable one lists its
    // group, part number and both codes.
    const QByteArray expected = "FILETYPE=ZUDEvevev_Tool_ASCII_File\r\n"
                                "START:\r\nPN:=" +
                                m_ordinary.toLatin1() +
                                "\r\nO1:=ORD-1\r\nO2:=\r\nFA:=ORD-\xd6\r\n"
                                "TB:=ORD-\xd6\r\nXH:=50\r\nCA:=customer_number_cns=\r\nEND:\r\n"
                                "START:\r\nPN:=" +
                                m_configurable.toLatin1() + "\r\nO1:=" + configuredCode.toLatin1() +
                                "\r\nO2:=B 1\r\nFA:=CONF\r\nTB:=CONF\r\nXH:=\r\nCA:=M_GROUP=01&M_PARTNO=" +
                                m_configurable.toLatin1() + "&IDCODE1=" + configuredCode.toLatin1() +
                                "&IDCODE2=B 1&LOD=HI&LOCKERP=0&MATES=1\r\nEND:\r\n";
    QCOMPARE(run.written, expected);
    // Both configurable lines were asked about, with their codes encoded; no other line.
    const QStringList asked = service.requests().filter(u"QVR3WebCadenasV2"_s);
    // Exactly two requests match, one per configurable line. The first carries the codes with the
    // space in "B 1" encoded as %20, followed by the part number.
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[0].contains(u"&IDCODE1="_s + configuredCode + u"&IDCODE2=B%201&PartNo="_s +
                               m_configurable + u"&XMLOnly=X"_s),
             qPrintable(asked[0]));
}

// With an unreachable host and a 3000 timeout, cad-job must exit with 1 and print a message
// prefixed with the tool name. No file may appear, since runExport removed any earlier output.
void TestPartsListExport::cadJob_serviceDown_writesNothing()
{
    QTemporaryDir dir;
    const Run run = runExport(dir, u"cad-job"_s, {line(u"1"_s, m_configurable, u"CONF"_s, u"AB-1-X"_s)},
                              "[Hosts]\nWeb=http://127.0.0.1:9\n[Web]\nTimeout=3000\n");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains("zelquist-partslist: the configuration service: "),
             run.standardError);
    QCOMPARE(run.written, QByteArray());
}

// Each must exit with 2: export without --format, an unknown format "pdf", a --format=draftix
// argument with a single path, and --format given to basket.
void TestPartsListExport::usageErrors()
{
    for (const QStringList &arguments :
         {QStringList{u"export"_s, u"list.ZL+"_s, u"out"_s},
          QStringList{u"export"_s, u"--format"_s, u"pdf"_s, u"list.ZL+"_s, u"out"_s},
          QStringList{u"export"_s, u"--format=draftix"_s, u"list.ZL+"_s},
          QStringList{u"basket"_s, u"--format"_s, u"draftix"_s, u"a"_s, u"b"_s}}) {
        QProcess tool;
        tool.start(QString::fromUtf8(ZELQUIST_PARTSLIST), arguments);
        QVERIFY(tool.waitForFinished(30000));
        QVERIFY2(tool.exitCode() == 2, qPrintable(arguments.join(u' ')));
    }
}

QTEST_GUILESS_MAIN(TestPartsListExport)
#include "tst_partslistexport.moc"
