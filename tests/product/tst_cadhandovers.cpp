// The main window's hand-overs to the CAD catalogue viewer, the CAD basket
// tool and the circuit-diagram program, each run as a real program: a fake
// tool that records its arguments, environment, working folder and the file
// it was handed. And the check of a configured code against the stand-in
// configuration service.
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "catalogue/TableSource.h"
#include "product/ui/CadHandovers.h"
#include "product/ui/DetailController.h"
#include "product/ui/ProductActions.h"
#include "search/ResultList.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"
#include "widgets/FlowToolBar.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Writes what it was started with to $FAKE_TOOL_RECORD, one item a line, and
// the content of the file it was handed to the same name with ".file".
const QByteArray kFakeTool = R"sh(#!/bin/sh
record="$FAKE_TOOL_RECORD"
{
  printf 'program=%s\n' "$(basename "$0")"
  for a in "$@"; do printf 'arg=%s\n' "$a"; done
  printf 'cwd=%s\n' "$(pwd)"
  printf 'CADENAS_LANGUAGE=%s\n' "$CADENAS_LANGUAGE"
  printf 'QUERY_STRING=%s\n' "$QUERY_STRING"
  printf 'REQUEST_METHOD=%s\n' "$REQUEST_METHOD"
} > "$record.tmp"
for a in "$@"; do
  case "$a" in
    -job=*) cat "${a#-job=}" > "$record.file" ;;
    /*) [ -f "$a" ] && cat "$a" > "$record.file" ;;
  esac
done
mv "$record.tmp" "$record"
exit "${FAKE_TOOL_EXIT:-0}"
)sh";

// Gives an empty array both when the file is missing and when it is empty, so the two cannot be
// told apart here. For that reason record() waits on QFile::exists before reading, and
// handedFile() reads as empty when no file was handed over.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test runs against a fresh temporary startup. init() clears the record files and the tool
// environment, installTools() writes the fake tool under several program paths along with the
// lookup files that lead the window to them, and start() writes the settings and opens the window.
// The test then drives the window and reads what the tool recorded. The order init, installTools,
// start matters, because installTools adds to the startup environment that start() hands to
// MainWindow.
class TestCadHandovers : public QObject
{
    Q_OBJECT

private slots:
    // Starts one service for the whole run; every test's deployment file points at it, and
    // configurationCheck_colouredByTheServiceAnswer stops it and starts it again.
    void initTestCase();
    // Prepares each test: a new startup, and removal of the previous test's record files, which
    // m_tools would otherwise keep because it lives as long as the test object.
    void init();
    // Destroys the window before the startup whose folders and environment it was built from.
    void cleanup();
    void localCad_handsOverThroughTheEnvironment_data();
    void localCad_handsOverThroughTheEnvironment();
    void localCad_variableLengthAsksTheServiceEveryTime();
    void localCad_withoutLauncherOffersTheDownload();
    void draftix_singleProductFile_data();
    void draftix_singleProductFile();
    void selection_cadBasketDraftixAndComparison();
    void comparison_configurableShowsTheInstructions();
    void toolFailures_areTold();
    void returnFollowUp_handsOverToDraftix();
    void clipboardFollowUp_opensCadAndComesBackToTheFront();
    void functionKeys_handTheCurrentListOver();
    void configurationCheck_colouredByTheServiceAnswer();

private:
    // Installs the tools under the startup root; passing false leaves out the viewer's entry
    // program, so the window finds no launcher.
    void installTools(bool withLauncher = true);
    // Writes the settings, builds the window with m_launcher, collects its messages into
    // m_messages and waits until the window is active.
    void start(const QByteArray &settings);
    // Types a code into the first ID field, presses Return and waits until the detail view shows
    // that code as its part number.
    void search(const QString &code);
    // Selects rows by part number in the given order: the first click replaces any earlier
    // selection and the rest are added with Ctrl.
    void selectRows(const QStringList &partNos);
    // Triggers the named action through a visible tool button when one carries it, and otherwise
    // directly, after checking that it is visible and enabled.
    void clickAction(const QString &name);
    // The record of the fake tool's last run, or empty when it did not run in time.
    QStringList record(int timeoutMs = 5000);
    // The copy the fake tool makes of a handed-over file; empty when the last run was handed no
    // file.
    QString handedFile() const { return QString::fromUtf8(readFile(m_record + u".file"_s)); }

    // Shared across all tests; reset and recreated only inside the configuration check.
    std::unique_ptr<StandInService> m_service;
    std::unique_ptr<TemporaryStartup> m_startup;
    std::unique_ptr<MainWindow> m_form;
    // Passed to every window built through start(); the download test builds its window with a
    // RecordingLauncher instead.
    DesktopLauncher m_launcher;
    // Holds only the record files; the tools themselves go under the startup root.
    QTemporaryDir m_tools;
    // The path the fake tool writes to, exported as FAKE_TOOL_RECORD; the handed-over file goes to
    // the same path with ".file" added.
    QString m_record;
    // The messages the window would have shown: "title: text" from start()'s hook, or the text
    // alone in the download test.
    QStringList m_messages;
};

void TestCadHandovers::initTestCase()
{
    // A service that does not come up stops the run here, before any test depends on it.
    m_service = std::make_unique<StandInService>(QStringLiteral(ZELQUIST_SERVICE));
    QVERIFY(m_service->running());
}

void TestCadHandovers::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
    // The deployment file comes from the running service, so the window's service calls reach it.
    m_startup->writeProgramFile(u"deployment.ini"_s, m_service->deployment());
    m_record = m_tools.path() + u"/record"_s;
    QFile::remove(m_record);
    QFile::remove(m_record + u".file"_s);
    // Set in this process so that the programs the window starts inherit it; the script writes its
    // record nowhere else.
    qputenv("FAKE_TOOL_RECORD", m_record.toLocal8Bit());
    // toolFailures_areTold sets an exit code of 3; without this line the next test's tools would
    // fail as well.
    qunsetenv("FAKE_TOOL_EXIT");
    m_messages.clear();
}

void TestCadHandovers::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

// The CAD catalogue viewer with its start.env, comparison script and basket
// tool, and both editions of the circuit-diagram program, all the fake tool.
void TestCadHandovers::installTools(bool withLauncher)
{
    const QString root = m_startup->root() + u"/tools"_s;
    // Inside the lambda a failing QVERIFY returns from the lambda only, so installTools goes on
    // with the next tool, while the test is still marked failed.
    const auto tool = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kFakeTool);
        file.close();
        // The owner execute bit lets the script run as a program; toolFailures_areTold takes it
        // away again to make a start fail.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    };
    // Left out when withLauncher is false, which makes the local CAD hand-over offer the download
    // instead.
    if (withLauncher)
        tool(root + u"/cad/software/bin/x86/32/assistantredirector.exe"_s);
    tool(root + u"/cad/software/bin/x86/32/pdatamgr.exe"_s);
    tool(root + u"/cad-data/23d-libs/norix/script/qvr/zudevevev.exe"_s);
    tool(root + u"/cad-data/23d-libs/norix/script/qvr/compare.vbb"_s);
    tool(root + u"/draftix/starter"_s);
    QDir().mkpath(root + u"/cad/Software"_s);
    QFile env(root + u"/cad/Software/start.env"_s);
    QVERIFY(env.open(QIODevice::WriteOnly));
    // The data folder named here is where the comparison script sits; the comparison test expects
    // that full path back as an argument.
    env.write("[ENVIRONS]\nCADENAS_DATA=" + (root + u"/cad-data"_s).toUtf8() + '\n');
    env.close();

    const QString config = m_startup->root() + u"/xdg-config"_s;
    QDir().mkpath(config + u"/Norix/Zelquist"_s);
    QFile registry(config + u"/Norix/Zelquist/registry.ini"_s);
    QVERIFY(registry.open(QIODevice::WriteOnly));
    // The install folder under the version key points at tools/cad, and the executable path points
    // at the starter script, so both lookups end at fake tools.
    registry.write("[Software\\Norix\\CAD]\nVersion=12\n[Software\\Norix\\CAD\\12]\nInstallDir=" + (root + u"/cad"_s).toUtf8()
                   + "\n[Software\\Norix\\Draftix\\]\nExePath=" + (root + u"/draftix/starter"_s).toUtf8() + '\n');
    registry.close();
    // Only the startup's environment gets this folder, so the window's lookups read this
    // registry.ini while the test process keeps its own setting.
    m_startup->environment.environment.insert(u"XDG_CONFIG_HOME"_s, config);
}

void TestCadHandovers::start(const QByteArray &settings)
{
    m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    // Replacing the hook keeps a dialog from blocking the test; the third argument is ignored.
    m_form->detail().actions().showMessage = [this](const QString &title, const QString &text, bool) { m_messages << title + u": "_s + text; };
    // The keyboard and clipboard tests need the window active, so a failure here fails the test
    // early.
    QVERIFY(showAndActivate(*m_form));
}

void TestCadHandovers::search(const QString &code)
{
    auto *edit = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    edit->setFocus();
    // Selecting everything first makes the typed code replace what the field held instead of
    // adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, code);
    QTest::keyClick(edit, Qt::Key_Return);
    // QTRY polls, so the detail view may update after the key press has returned.
    QTRY_COMPARE(m_form->detail().details().partNo, code);
}

void TestCadHandovers::selectRows(const QStringList &partNos)
{
    // Every row has to be in the list before its part number can be matched.
    QVERIFY(showEveryRow(*m_form));
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    const auto *model = list->model();
    bool first = true;
    for (const QString &partNo : partNos) {
        // The part number is matched exactly in column 2, and only the first hit is used.
        const QModelIndexList hits = model->match(model->index(0, 2), Qt::DisplayRole, partNo, 1, Qt::MatchExactly);
        QVERIFY2(!hits.isEmpty(), qPrintable(partNo));
        list->scrollTo(hits.first());
        // The click order becomes the selection order, which the basket file in
        // selection_cadBasketDraftixAndComparison expects.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          list->visualRect(hits.first()).center());
        first = false;
    }
    // Waits until the controller reports as many selected records as part numbers were asked for.
    QTRY_COMPARE(m_form->findChild<SearchController *>()->selectedRecords().size(), partNos.size());
}

void TestCadHandovers::clickAction(const QString &name)
{
    auto *action = m_form->findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    // Prefers a visible tool button that carries the action, as a user would click it; the click
    // lands 4 pixels from the left edge, at half height.
    for (QToolButton *button : m_form->findChildren<QToolButton *>()) {
        if (button->defaultAction() == action && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
            return;
        }
    }
    // Entries of menus and of the list's context menu: as the menu would.
    QVERIFY2(action->isVisible() && action->isEnabled(), qPrintable(name));
    // Reached only when no visible button carries the action.
    action->trigger();
}

QStringList TestCadHandovers::record(int timeoutMs)
{
    // The script writes a ".tmp" file and renames it at the very end, so once the record exists it
    // is complete.
    if (!QTest::qWaitFor([this] { return QFile::exists(m_record); }, timeoutMs))
        return {};
    // SkipEmptyParts drops the empty piece after the last newline; each remaining line is one
    // "key=value" the script printed.
    return QString::fromUtf8(readFile(m_record)).split(u'\n', Qt::SkipEmptyParts);
}

void TestCadHandovers::localCad_handsOverThroughTheEnvironment_data()
{
    // Each row holds the part number to search, extra settings, and the language and query the
    // viewer should receive.
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("query");
    // The fixed start every query shares; each row adds group, part number, ID codes and flags
    // after it.
    const QString script = u"script=$CADENAS_DATA/23d-libs/norix/webnorix.vbb&ATYP=ASSISTANT&APP=PartAssembly"
                           "&COMPANY=norix_qvr&firm=norix_qvr"_s;
    QTest::newRow("catalogue product, single part")
        << u"152600"_s << QByteArray() << u"english"_s
        << script + u"&M_GROUP=01&M_PARTNO=152600&IDCODE1=KGTZ-GF-12-20-P-A&IDCODE2=&SINGLEPART=1&LOD=HI&LOCKERP=0&MATES=1"_s;
    // For a product with outdated CAD data the query leaves out the single-part flag.
    QTest::newRow("outdated CAD data: no single part")
        << u"1234"_s << QByteArray() << u"english"_s
        << script + u"&M_GROUP=01&M_PARTNO=1234&IDCODE1=KDV-1/8-B&IDCODE2=&LOD=HI&LOCKERP=0&MATES=1"_s;
    // These two settings change the language the window passes on; the query itself stays as in
    // the first row.
    QTest::newRow("German") << u"152600"_s << QByteArray("OverwriteLanguage2018_03=i:1\nOverwriteLanguageIndex=i:4\n") << u"german"_s
                            << script + u"&M_GROUP=01&M_PARTNO=152600&IDCODE1=KGTZ-GF-12-20-P-A&IDCODE2=&SINGLEPART=1"
                                        "&LOD=HI&LOCKERP=0&MATES=1"_s;
}

void TestCadHandovers::localCad_handsOverThroughTheEnvironment()
{
    QFETCH(QString, partNo);
    QFETCH(QByteArray, settings);
    QFETCH(QString, language);
    QFETCH(QString, query);
    installTools();
    start("ProductRange=i:2\nLastPartNo=s:" + partNo.toUtf8() + '\n' + settings);
    search(partNo);
    // DMPDM is the action name that clickAction() looks up.
    clickAction(u"DMPDM"_s);
    const QStringList started = record();
    // No "arg=" line is expected, so everything reaches the viewer through the environment. The
    // working folder is the test's current one, and the lines follow the order the script prints
    // them in.
    QCOMPARE(started, (QStringList{u"program=assistantredirector.exe"_s, u"cwd="_s + QDir::currentPath(),
                                   u"CADENAS_LANGUAGE="_s + language, u"QUERY_STRING="_s + query,
                                   u"REQUEST_METHOD=GET"_s}));
    // A hand-over that succeeds shows no message.
    QCOMPARE(m_messages, QStringList());
}

void TestCadHandovers::localCad_variableLengthAsksTheServiceEveryTime()
{
    // The stand-in service answers from the catalogue the build embeds.
    m_startup->environment.catalogue = embeddedCatalogue();
    installTools();
    start("ProductRange=i:2\nLastPartNo=s:446877\n");
    search(u"446877"_s);
    auto *length = m_form->findChild<QLineEdit *>(u"Edit_X"_s);
    // Each hand-over removes the old record first, so record() waits for this run instead of
    // returning the previous one.
    const auto handOver = [&](const QString &stroke) {
        length->setText(stroke);
        QFile::remove(m_record);
        clickAction(u"DMPDM"_s);
        const QStringList started = record();
        // value(0) gives an empty string when the tool did not run, which then fails the
        // comparison below.
        return started.filter(u"QUERY_STRING="_s).value(0);
    };
    // Counts the matching service requests made before the hand-overs, since the search itself may
    // already have asked.
    const int asked = m_service->requests().filter(u"QVR3WebCadenasV2"_s).size();
    // The service's parameters, its escapes undone, after the fixed start.
    QCOMPARE(handOver(u"10"_s), u"QUERY_STRING=script=$CADENAS_DATA/23d-libs/norix/webnorix.vbb&ATYP=ASSISTANT"
                                "&APP=PartAssembly&COMPANY=norix_qvr&firm=norix_qvr&M_GROUP=01&M_PARTNO=446877"
                                "&IDCODE1=KDGLT-40-10-PPSA-N3&IDCODE2=&LOD=HI&LOCKERP=0&MATES=1"_s);
    // A stroke of 25 ends up in the ID code, so the code from the first hand-over is not reused.
    QVERIFY(handOver(u"25"_s).contains(u"IDCODE1=KDGLT-40-25-PPSA-N3&"_s));
    // Two hand-overs make two more requests: the stroke 10 and then the stroke 25 each ask the
    // service anew.
    QCOMPARE(m_service->requests().filter(u"QVR3WebCadenasV2"_s).size(), asked + 2);
}

void TestCadHandovers::localCad_withoutLauncherOffersTheDownload()
{
    installTools(false);
    // Records what the window would start or open, instead of doing it.
    RecordingLauncher recorder;
    m_startup->writeSettings("ProductRange=i:2\nLastPartNo=s:152600\n");
    // Built directly rather than through start(), because start() always uses m_launcher.
    m_form = std::make_unique<MainWindow>(m_startup->environment, recorder);
    // This hook keeps the text alone, so the check below can match how it starts.
    m_form->detail().actions().showMessage = [this](const QString &, const QString &text, bool) {
        m_messages << text;
    };
    QVERIFY(showAndActivate(*m_form));
    // No search is made, so the part number from LastPartNo is the one handed over.
    clickAction(u"DMPDM"_s);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].startsWith(u"No valid installation of PARTdataManager found.\r\n"_s));
    // Nothing is started, and exactly one address is opened, whose path ends in the download
    // folder.
    QCOMPARE(recorder.started, QStringList());
    QCOMPARE(recorder.opened.size(), 1);
    QVERIFY(recorder.opened[0].toString().endsWith(u"/Public/PNEUMATIC/SOFTWARE_SERVICE/CAD_Tools/Norix_PARTdataManager/"_s));
}

void TestCadHandovers::draftix_singleProductFile_data()
{
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("item");
    // A catalogue product has an empty symbol and no stroke attributes.
    QTest::newRow("catalogue product")
        << u"152600"_s << QString() << u"<item quantity=\"1\" part-no=\"152600\" type=\"KGTZ-GF-12-20-P-A\" symbol=\"\" >"_s;
    // The quote of the type code written as a reference, the length twice, and the blank before ">".
    QTest::newRow("variable length")
        << u"559311"_s << u"40"_s
        << u"<item quantity=\"1\" part-no=\"559311\" type=\"KCNGF-3/4&quot;-40-\" symbol=\"00991030\"  "
           "x-stroke=\"40\" id1=\"KCNGF-3/4&quot;-40-\" >"_s;
}

void TestCadHandovers::draftix_singleProductFile()
{
    QFETCH(QString, partNo);
    QFETCH(QString, length);
    QFETCH(QString, item);
    installTools();
    start("ProductRange=i:2\nLastPartNo=s:" + partNo.toUtf8() + '\n');
    search(partNo);
    // Only the variable-length row types a length.
    if (!length.isEmpty()) {
        auto *edit = m_form->findChild<QLineEdit *>(u"Edit_X"_s);
        edit->setFocus();
        QTest::keyClicks(edit, length);
        // Waits until the type code label includes the typed length, so the file is built from the
        // completed code.
        QTRY_VERIFY(m_form->detail().details().labelTypeCode.contains(length));
    }
    clickAction(u"ButtonAdd2Draftix"_s);
    const QStringList started = record();
    // Six lines mean exactly one argument: the program, one "arg=", the working folder and the
    // three environment lines.
    QCOMPARE(started.size(), 6);
    QCOMPARE(started[0], u"program=starter"_s);
    // That one argument is a file in the temporary folder whose name starts with "~".
    QVERIFY(started[1].startsWith(u"arg="_s + QDir::tempPath() + u"/~"_s));
    // The handed file uses "\r\n" line ends, and the item element is closed on its own line.
    QCOMPARE(handedFile(), u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<parts-list creator=\"Zelquist\">\r\n"_s + item
                               + u"\r\n</item>\r\n</parts-list>\r\n"_s);
}

void TestCadHandovers::selection_cadBasketDraftixAndComparison()
{
    installTools();
    start("ProductRange=i:2\nLastPartNo=s:152600\n");
    // The middle product is the configurable one.
    selectRows({u"152600"_s, u"564212"_s, u"536256"_s});
    // The configurable product has nothing to draw: the tool gets the other two, in selection order.
    clickAction(u"BtnCADMulti"_s);
    QStringList started = record();
    QCOMPARE(started.value(0), u"program=zudevevev.exe"_s);
    // The fake tool copies the file named after "-job=" into the handed file.
    QVERIFY(started.value(1).startsWith(u"arg=-job="_s + QDir::tempPath() + u"/~"_s));
    // Each product is one START to END block with "\r\n" line ends. 152600 comes before 536256
    // because that is the selection order, and 564212 is left out.
    QCOMPARE(handedFile(), u"FILETYPE=ZUDEvevev_Tool_ASCII_File\r\n"
                           "START:\r\nPN:=152600\r\nO1:=\r\nO2:=\r\nFA:=KGTZ-GF-12-20-P-A\r\nTB:=KGTZ-GF-12-20-P-A\r\nXH:=\r\nCA:=\r\nEND:\r\n"
                           "START:\r\nPN:=536256\r\nO1:=\r\nO2:=\r\nFA:=KRNU-10-25-P-A\r\nTB:=KRNU-10-25-P-A\r\nXH:=\r\nCA:=\r\nEND:\r\n"_s);

    // Removed before each further hand-over, so record() waits for the new run.
    QFile::remove(m_record);
    clickAction(u"ButtonAdd2DraftixMulti"_s);
    started = record();
    QCOMPARE(started.value(0), u"program=starter"_s);
    // Three items: the circuit-diagram program also gets the configurable product.
    QCOMPARE(handedFile().count(u"<item quantity=\"1\""_s), 3);

    // Two ordinary products are compared in the viewer.
    selectRows({u"152600"_s, u"536256"_s});
    QFile::remove(m_record);
    clickAction(u"BtnCADCompare"_s);
    started = record();
    // The script path comes from the data folder written into start.env.
    const QString script = m_startup->root() + u"/tools/cad-data/23d-libs/norix/script/qvr/compare.vbb"_s;
    // Only the first seven lines are compared; the working folder and environment lines after them
    // are not checked.
    QCOMPARE(started.mid(0, 7), (QStringList{u"program=pdatamgr.exe"_s, u"arg=-script"_s, u"arg="_s + script,
                                             u"arg=-TNR1"_s, u"arg=152600"_s, u"arg=-TNR2"_s, u"arg=536256"_s}));
    // None of the three hand-overs showed a message.
    QCOMPARE(m_messages, QStringList());
}

void TestCadHandovers::comparison_configurableShowsTheInstructions()
{
    installTools();
    start("ProductRange=i:2\nLastPartNo=s:152600\n");
    selectRows({u"152600"_s, u"564212"_s});
    clickAction(u"BtnCADCompare"_s);
    // The instructions come as the only message.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].startsWith(u"Compare configurable products: To compare configurable products"_s));
    // A short wait is enough to show that nothing started; a record that never appears would use
    // up the whole timeout.
    QVERIFY(record(500).isEmpty());

    // A variable-length product is compared after a note about its stroke.
    m_messages.clear();
    // The variable-length product first, then the ordinary one.
    selectRows({u"559311"_s, u"152600"_s});
    clickAction(u"BtnCADCompare"_s);
    // The stroke part of the type code is shown as blanks.
    QCOMPARE(m_messages, QStringList{u"Please note: Please edit stroke in PARTdataManager for \r\nKCNGF-3/4\"-    -"_s});
    // After the note, the comparison still starts.
    QVERIFY(record().contains(u"arg=559311"_s));
}

void TestCadHandovers::toolFailures_areTold()
{
    installTools();
    start("ProductRange=i:2\nLastPartNo=s:152600\n");
    search(u"152600"_s);
    // A tool that runs but fails.
    qputenv("FAKE_TOOL_EXIT", "3");
    clickAction(u"ButtonAdd2Draftix"_s);
    // QTRY is needed because the code is only known once the process has ended.
    QTRY_COMPARE(m_messages, QStringList{u"Error: starter ended with error code 3."_s});
    // A tool that cannot start at all.
    m_messages.clear();
    // Without the execute bit the starter still exists but cannot be run.
    QFile::setPermissions(m_startup->root() + u"/tools/draftix/starter"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    clickAction(u"ButtonAdd2Draftix"_s);
    // Compared at once: the failed start is reported before the click returns.
    QCOMPARE(m_messages, QStringList{u"Error: Couldn't start Draftix"_s});
}

void TestCadHandovers::returnFollowUp_handsOverToDraftix()
{
    installTools();
    // These two settings make Return in the list hand the product to the circuit-diagram program
    // instead of searching.
    start("ProductRange=i:2\nLastPartNo=s:536256\nRET_Search=s:0\nRET_Draftix=s:1\n");
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    list->setFocus();
    // Return goes to the list, which holds the product from LastPartNo.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(record().value(0), u"program=starter"_s);
    QVERIFY(handedFile().contains(u"part-no=\"536256\""_s));
}

void TestCadHandovers::clipboardFollowUp_opensCadAndComesBackToTheFront()
{
    installTools();
    // LastPartNo 1234 differs from the clipboard code, so a change of product shows; DO_LocalCAD
    // turns on the viewer hand-over after a clipboard search.
    start("ProductRange=i:2\nLastPartNo=s:1234\nDO_LocalCAD=s:1\n");
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto *data = new QMimeData;
    data->setText(u"152600"_s);
    QGuiApplication::clipboard()->setMimeData(data);
    // The clipboard text alone starts the search; no key or click is sent.
    QTRY_COMPARE(m_form->detail().details().partNo, u"152600"_s);
    QVERIFY(record().contains(u"program=assistantredirector.exe"_s));
    // The viewer takes the front; the window comes back once it has had its moment.
    auto *timer = m_form->findChild<QTimer *>(u"TimerBringToFrontAfterLocalCAD"_s);
    // The timer is found by its object name; a null pointer fails the check before its state is
    // read.
    QVERIFY(timer && timer->isActive());
    // 2000 ms, that is two seconds.
    QCOMPARE(timer->interval(), 2000);
}

void TestCadHandovers::functionKeys_handTheCurrentListOver()
{
    installTools();
    // F5 adds to the list, F7 hands the list to the CAD basket tool, F8 to Draftix.
    start("ProductRange=i:2\nLastPartNo=s:536256\nF5L=i:1\nF7L=i:14\nF8L=i:24\n");
    // Sends press and release straight to the window's handle. Qt::Key_F1 + n - 1 gives Key_F5 for
    // n = 5, because the function keys follow each other.
    const auto press = [this](int n) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_F1 + n - 1, Qt::NoModifier);
            QCoreApplication::sendEvent(m_form->windowHandle(), &event);
        }
    };
    search(u"152600"_s);
    // F5 first puts the current product into the list, so F7 has something to hand over.
    press(5);
    press(7);
    QCOMPARE(record().value(0), u"program=zudevevev.exe"_s);
    // The product's block in the basket file carries its part number.
    QVERIFY2(handedFile().contains(u"PN:=152600\r\n"_s), qPrintable(handedFile()));
    // Removed so that the F8 run is awaited instead of the F7 record being read again.
    QFile::remove(m_record);
    press(8);
    QCOMPARE(record().value(0), u"program=starter"_s);
    QVERIFY(handedFile().contains(u"part-no=\"152600\""_s));
}

void TestCadHandovers::configurationCheck_colouredByTheServiceAnswer()
{
    // The service answers from the embedded catalogue, so it knows the product and its codes.
    m_startup->environment.catalogue = embeddedCatalogue();
    installTools();
    start("ProductRange=i:2\nLastPartNo=s:564212\n");
    search(u"564212"_s);
    // A configurable product's code, as the service writes it back: upper case.
    auto *id1 = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    // Typed in lower case, so the upper-case answer shows.
    id1->setText(u"10p-564212-55-mp"_s);
    auto *check = m_form->findChild<QPushButton *>(u"BtnCheckConfiguration"_s);
    // The check button appears only once the field holds the configurable code, hence the polling.
    QTRY_VERIFY(check->isVisible());
    using State = CadHandovers::ConfigurationState;
    // Before any click the state is Undetermined, shown in the orange that the style sheet
    // carries.
    QCOMPARE(check->property("configurationState").toInt(), int(State::Undetermined));
    QVERIFY(check->styleSheet().contains(u"#FF9600"_s));
    // Each click asks the service; the state and colour then follow its answer.
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(check->property("configurationState").toInt(), int(State::Valid));
    QVERIFY(check->styleSheet().contains(u"#3C9600"_s));
    // The field now holds the code as the service wrote it.
    QCOMPARE(id1->text(), u"10P-564212-55-MP"_s);
    QCOMPARE(m_messages.size(), 1);
    // The message ends with the entered code marked rejected and the service's code marked
    // accepted.
    QVERIFY2(m_messages[0].endsWith(u"✖ 56421210p-564212-55-mp  \n✔ 564212 - 10P-564212-55-MP  "_s), qPrintable(m_messages[0]));

    // A code the service does not take for this product.
    m_messages.clear();
    id1->setText(u"NOT-A-CODE"_s);
    QTest::mouseClick(check, Qt::LeftButton);
    // A rejected code gives Invalid and the red colour.
    QCOMPARE(check->property("configurationState").toInt(), int(State::Invalid));
    QVERIFY(check->styleSheet().contains(u"#D00019"_s));

    // Without the service the user is told where it failed.
    m_messages.clear();
    // Stops the service so the next click cannot reach it.
    m_service.reset();
    QTest::mouseClick(check, Qt::LeftButton);
    // Restarted before the checks, because a failing QCOMPARE returns at once and would otherwise
    // leave later tests without a service.
    m_service = std::make_unique<StandInService>(QStringLiteral(ZELQUIST_SERVICE));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].startsWith(u"Norix Configurator Server not accessible: Code cannot be checked"_s));
}

QTEST_MAIN(TestCadHandovers)
#include "tst_cadhandovers.moc"
