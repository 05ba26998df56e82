// The engineering tools of the main window as a user reaches them: the
// engineering menu, the ID-code tool and configurator buttons, the SAP image
// and the EPLAN entries. Programs are small scripts in a temporary folder that
// the registry files point at; a recorder notes what would be started or
// opened, and the desktop's own launcher starts the scripts where what
// arrives in the program matters.
#include "TestSupport.h"
#include "WindowStart.h"
#include "product/ui/DetailController.h"
#include "product/ui/EngineeringTools.h"
#include "product/ui/ProductActions.h"
#include "search/ResultList.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Records how it was started into "<itself>.record": its working folder, the
// test's mark from the environment, each argument in brackets; then ends with `exitCode`.
QByteArray recordingTool(int exitCode = 0)
{
    // The script writes its record to "<record>.part" and then renames it. recordOf therefore sees
    // either nothing or the whole record, never half of one. The exit code lets a test make the
    // tool fail.
    return "#!/bin/sh\n"
           "out=\"$0.record\"\n"
           "{\n"
           "  printf 'cwd=%s\\n' \"$(pwd)\"\n"
           "  printf 'mark=%s\\n' \"$ZELQUIST_TEST_MARK\"\n"
           "  for a in \"$@\"; do printf 'arg=[%s]\\n' \"$a\"; done\n"
           "} > \"$out.part\"\n"
           "mv \"$out.part\" \"$out\"\n"
           "exit " +
           QByteArray::number(exitCode) + "\n";
}

// Parent folders are created first. The function returns false if the file cannot be opened or
// fewer bytes are written than given. For an executable, owner execute and read are added to the
// permissions the file already has.
bool writeFile(const QString &file, const QByteArray &content, bool executable = false)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
        return false;
    out.close();
    return !executable ||
           out.setPermissions(out.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

// A main window whose engineering programs live under the temporary root:
// "@" in the registry text stands for the root.
class Window
{
public:
    // install runs before MainWindow is built, so the programs it writes already exist when the
    // window starts. XDG_CONFIG_HOME and XDG_CONFIG_DIRS send the user's and the machine's
    // configuration into the temporary root.
    Window(Launcher &launcher, const QByteArray &registry, const QByteArray &settings = {},
           const std::function<void(const QString &root)> &install = {})
    {
        const QString root = startup.root();
        startup.environment.environment.insert(u"XDG_CONFIG_HOME"_s, root + u"/user"_s);
        startup.environment.environment.insert(u"XDG_CONFIG_DIRS"_s, root + u"/machine"_s);
        startup.environment.environment.insert(u"USERDOMAIN"_s, u"NORIX"_s);
        // Every "@" is replaced, so each key of kRegistry points under this test's root.
        write(u"/user/Norix/Zelquist/registry.ini"_s, QByteArray(registry).replace('@', root.toUtf8()));
        QFile deployment(startup.environment.programFolder + u"deployment.ini"_s);
        // Appending keeps what the startup already wrote to deployment.ini. SapGuiShortcut points
        // at "<root>/sap/sapshcut", which only sapImage_click writes.
        if (deployment.open(QIODevice::Append))
            deployment.write("[Links]\nIdentCodeToolDownloads=/sites/tools/Downloads.aspx\n"
                             "[Programs]\nSapSecureNetworkName=p:CN=SAP-P15\nSapGuiShortcut=" +
                             root.toUtf8() + "/sap/sapshcut\n");
        deployment.close();
        // LastPartNo 8100554 is the part number that reappears in the SAP command as
        // "MATNR=8100554".
        startup.writeSettings("LastPartNo=s:8100554\nTopPanelExpanded=i:1\n" + settings);
        if (install)
            install(root);
        form = std::make_unique<MainWindow>(startup.environment, launcher);
        // Messages are collected as "title|text" instead of being shown, so a test can compare
        // them and no message box blocks it.
        form->detail().actions().showMessage = [this](const QString &title, const QString &text, bool) {
            messages << title + u'|' + text;
        };
    }

    QString root() const { return startup.root(); }
    QString programFolder() const { return startup.environment.programFolder; }

    void write(const QString &path, const QByteArray &content) const
    {
        // The path is taken relative to the root and must start with "/".
        QVERIFY(writeFile(startup.root() + path, content));
    }

    // Looks up a child by object name and returns nullptr when there is none or its type differs.
    template<typename T> T *find(const QString &name) const { return form->findChild<T *>(name); }

    TestSupport::TemporaryStartup startup;
    std::unique_ptr<MainWindow> form;
    QStringList messages; // title "|" text
};

// Lines of a tool's record; empty until the tool has written it.
QStringList recordOf(const QString &tool)
{
    // If the file does not exist yet, the result is empty, which is what QTRY_VERIFY waits on.
    // SkipEmptyParts drops the empty piece after the final newline.
    QFile file(tool + u".record"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Waits for the modal dialog of that name and hands it to `act`.
void whenDialogShows(const QString &name, std::function<void(QDialog &)> act)
{
    // The poll is needed because the code that opens the dialog does not return until the dialog
    // closes, and the timer still fires inside the dialog's event loop. The timer acts once, only
    // on the dialog with that name, and then deletes itself.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, name, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != name)
            return;
        poll->stop();
        poll->deleteLater();
        act(*dialog);
    });
    poll->start(20);
}

// The program folder as this test wrote it: "/" only.
const QByteArray kRegistry =
    "[Software\\Norix\\xQVR\\App]\nBinDirectory=@/xqvr\n"
    "[Software\\Norix\\PositioningDrives]\nBinDirectory=@/posdrives/PositioningDrives\n"
    "[Software\\Norix\\VRD-Check]\nBin=@/vrd/VrdCheck\n"
    "[Software\\Norix\\VOZ]\nBin=@/voz/IdentCodeTool\n";

} // namespace

class TestEngineeringWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void engineeringMenu_clickedEntryOpensItsPage();
    void engineeringEntry_runsLocalProgramElseOpensPage_data();
    void engineeringEntry_runsLocalProgramElseOpensPage();
    void identCodeTool_handsOverHostileTextsAsSingleArguments();
    void identCodeTool_missing_offersTheDownloads_data();
    void identCodeTool_missing_offersTheDownloads();
    void identCodeTool_failing_showsWhy_data();
    void identCodeTool_failing_showsWhy();
    void otherMakersConfigurator_data();
    void otherMakersConfigurator();
    void sapImage_click_data();
    void sapImage_click();
    void eplan_asksForTheLogInAndHandsOverTheSelectedRows();
    void cadButtons_offerEplanOnlyWithTheClient_data();
    void cadButtons_offerEplanOnlyWithTheClient();

private:
    // The recorder only notes starts and opened addresses. m_desktop really starts the scripts.
    TestSupport::RecordingLauncher m_recorder;
    DesktopLauncher m_desktop;
    QString m_workingFolder;
    std::unique_ptr<QTemporaryDir> m_cwd;
};

void TestEngineeringWindow::init()
{
    // Each test starts with an empty record.
    m_recorder = {};
    // Started tools inherit this folder: anything a shell would make of the texts lands here.
    m_workingFolder = QDir::currentPath();
    m_cwd = std::make_unique<QTemporaryDir>();
    // Each test gets a fresh, empty current folder. The ID-code test expects this folder as the
    // tool's "cwd=" and checks that it stays empty.
    QDir::setCurrent(m_cwd->path());
}

void TestEngineeringWindow::cleanup()
{
    // The old folder is restored before the temporary one is deleted, so the process is never left
    // inside a removed folder.
    QDir::setCurrent(m_workingFolder);
    m_cwd.reset();
}

void TestEngineeringWindow::engineeringMenu_clickedEntryOpensItsPage()
{
    Window w(m_recorder, kRegistry);
    QVERIFY(TestSupport::showAndActivate(*w.form));
    auto *button = w.find<QToolButton>(u"Engineering_DropDown"_s);
    QVERIFY(button && button->isVisible());
    // The drop-down opens on the click and stays open until an entry is clicked.
    bool clicked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        QAction *entry = menu->findChild<QAction *>(u"ENG_G_Par"_s);
        QVERIFY(entry);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        clicked = true;
    });
    poll.start(20);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(clicked);
    QCOMPARE(m_recorder.opened.size(), 1);
    const QString page = m_recorder.opened.first().toString();
    // "ripper" matches every spelling of the tag 3 address, such as "gripper-sizing" or
    // "GripperSizing". The address must end with the session's tracking id, so the campaign code
    // comes last.
    QVERIFY2(page.startsWith(u"http://127.0.0.1:9/"_s) && page.contains(u"ripper"_s) &&
                 page.endsWith(u"nwacid="_s + w.form->session().linkBases().trackingId),
             qPrintable(page));
    QVERIFY(m_recorder.starts.isEmpty());
    QVERIFY(w.messages.isEmpty());
}

void TestEngineeringWindow::engineeringEntry_runsLocalProgramElseOpensPage_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("installed"); // programs under the root
    QTest::addColumn<QString>("started");       // under the root; empty: the page opens
    QTest::addColumn<QString>("page");          // a piece of the page's address

    // The entry's registry key is absent from kRegistry, so only the engineering folder's RQM.exe
    // can be started.
    QTest::newRow("installed program instead of its page")
        << u"END_Massentr"_s << QStringList{u"/xqvr/Tools/RQM/RQM.exe"_s} << u"/xqvr/Tools/RQM/RQM.exe"_s
        << QString();
    QTest::newRow("program missing: its page")
        << u"END_Massentr"_s << QStringList() << QString() << u"/QVR3RQM.asp?"_s;
    QTest::newRow("program named by its own key")
        << u"ENG_PosDrives"_s << QStringList{u"/posdrives/PositioningDrives"_s}
        << u"/posdrives/PositioningDrives"_s << QString();
    // Both copies exist, and the engineering folder's copy is the one started, in the same order
    // as localPrograms.
    QTest::newRow("engineering folder's copy wins over the key")
        << u"ENG_PosDrives"_s
        << QStringList{u"/posdrives/PositioningDrives"_s, u"/xqvr/Tools/PosDrives/PositioningDrives.exe"_s}
        << u"/xqvr/Tools/PosDrives/PositioningDrives.exe"_s << QString();
    // The VRD-Check key points at "@/vrd/VrdCheck", which is never written, so tag 17's support
    // page opens instead.
    QTest::newRow("key names a missing program")
        << u"ENG_PPS"_s << QStringList() << QString() << u"/SupportPortal/Details/255356/Document.aspx?"_s;
    // RQM.exe is installed, but the shock absorber entry has no program, so its page opens
    // regardless.
    QTest::newRow("page-only tool") << u"ENG_Stossd"_s << QStringList{u"/xqvr/Tools/RQM/RQM.exe"_s}
                                    << QString() << u"/QVR3ShockAbsorberSelection.asp?"_s;
}

void TestEngineeringWindow::engineeringEntry_runsLocalProgramElseOpensPage()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, installed);
    QFETCH(QString, started);
    QFETCH(QString, page);

    // The scripts are not made executable: the recorder never runs them, so only their existence
    // counts.
    Window w(m_recorder, kRegistry, {}, [&installed](const QString &root) {
        for (const QString &program : installed)
            QVERIFY(writeFile(root + program, recordingTool()));
    });
    QVERIFY(TestSupport::showAndActivate(*w.form));
    QAction *action = w.find<QMenu>(u"PopupMenuEngineering"_s)->findChild<QAction *>(entry);
    QVERIFY(action && action->isVisible());
    action->trigger();

    if (started.isEmpty()) {
        QVERIFY(m_recorder.starts.isEmpty());
        QCOMPARE(m_recorder.opened.size(), 1);
        QVERIFY2(m_recorder.opened.first().toString().contains(page),
                 qPrintable(m_recorder.opened.first().toString()));
    } else {
        QVERIFY(m_recorder.opened.isEmpty());
        QCOMPARE(m_recorder.starts.size(), 1);
        QCOMPARE(m_recorder.starts.first().program, w.root() + started);
        // Local programs are started without arguments.
        QVERIFY(m_recorder.starts.first().arguments.isEmpty());
    }
    QVERIFY(w.messages.isEmpty());
}

void TestEngineeringWindow::identCodeTool_handsOverHostileTextsAsSingleArguments()
{
    // The mark is set before the window starts. The record shows whether the started tool inherits
    // this environment.
    qputenv("ZELQUIST_TEST_MARK", "inherited environment");
    Window w(m_desktop, kRegistry, {}, [](const QString &root) {
        QVERIFY(writeFile(root + u"/voz/IdentCodeTool"_s, recordingTool(), true));
    });
    QVERIFY(TestSupport::showAndActivate(*w.form));

    // The search fields take capitals only; a shell would still expand, substitute and redirect these.
    const QString first = u"DSBC-32 \"X\" 'Y'; $(PWD) `ID` > MADE-BY-SHELL & | $HOME"_s;
    // Leading and trailing spaces must survive, because the record puts brackets around each
    // argument.
    const QString second = u"  ${PATH} \\ * ?  "_s;
    for (const auto &[name, text] : {std::pair{u"EditID1"_s, first}, std::pair{u"EditID2"_s, second}}) {
        auto *edit = w.find<QLineEdit>(name);
        QVERIFY(edit && edit->isVisible());
        // Focus and select all, so the typed text replaces anything the field already held. The
        // comparison then checks that every character was accepted.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCOMPARE(edit->text(), text);
    }
    QTest::mouseClick(w.find<QToolButton>(u"BtnVOZ"_s), Qt::LeftButton);

    const QString tool = w.root() + u"/voz/IdentCodeTool"_s;
    // The script runs outside the test's control, so the record is polled until the rename in
    // recordingTool has happened.
    QTRY_VERIFY(!recordOf(tool).isEmpty());
    // Each text must arrive as exactly one argument, unchanged, after its "ic1:" or "ic2:" prefix,
    // following "bom".
    QCOMPARE(recordOf(tool),
             (QStringList{u"cwd="_s + QDir::currentPath(), u"mark=inherited environment"_s, u"arg=[bom]"_s,
                          u"arg=[ic1:"_s + first + u']', u"arg=[ic2:"_s + second + u']'}));
    // An empty folder shows that no shell carried out the "> MADE-BY-SHELL" redirection.
    QCOMPARE(QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY(w.messages.isEmpty());
}

void TestEngineeringWindow::identCodeTool_missing_offersTheDownloads_data()
{
    QTest::addColumn<QByteArray>("registry");
    // Two ways of missing the tool: no VOZ key at all, or a key naming a file that is never
    // written.
    QTest::newRow("not registered") << QByteArray("[Software\\Norix\\xQVR\\App]\nBinDirectory=@/xqvr\n");
    QTest::newRow("registered, file gone") << kRegistry;
}

void TestEngineeringWindow::identCodeTool_missing_offersTheDownloads()
{
    QFETCH(QByteArray, registry);
    Window w(m_recorder, registry);
    QVERIFY(TestSupport::showAndActivate(*w.form));
    QTest::mouseClick(w.find<QToolButton>(u"BtnVOZ"_s), Qt::LeftButton);
    QCOMPARE(
        w.messages,
        QStringList{u"Warning|Please download the VOZ from Sharepoint, unzip and run it once.\n"
                    "Then restart Zelquist.Please note the VOZ compare function from the parts list."_s});
    // The downloads address is the deployment's IdentCodeToolDownloads path under the test site's
    // host.
    QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(u"http://127.0.0.1:9/sites/tools/Downloads.aspx"_s)});
    QVERIFY(m_recorder.starts.isEmpty());
}

void TestEngineeringWindow::identCodeTool_failing_showsWhy_data()
{
    QTest::addColumn<bool>("executable");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // A file that is not executable cannot be started. An executable that exits with 3 must have
    // its code reported.
    QTest::newRow("cannot start") << false << 0 << u"Error|Couldn't start IdentCodeTool"_s;
    QTest::newRow("ends with an error") << true << 3 << u"Error|IdentCodeTool ended with error code 3."_s;
}

void TestEngineeringWindow::identCodeTool_failing_showsWhy()
{
    QFETCH(bool, executable);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    Window w(m_desktop, kRegistry, {}, [&](const QString &root) {
        QVERIFY(writeFile(root + u"/voz/IdentCodeTool"_s, recordingTool(exitCode), executable));
    });
    QVERIFY(TestSupport::showAndActivate(*w.form));
    QTest::mouseClick(w.find<QToolButton>(u"BtnVOZ"_s), Qt::LeftButton);
    // QTRY_COMPARE is used because the message comes only once the real process has failed or
    // ended.
    QTRY_COMPARE(w.messages, QStringList{message});
}

void TestEngineeringWindow::otherMakersConfigurator_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed") << true;
    QTest::newRow("missing") << false;
}

void TestEngineeringWindow::otherMakersConfigurator()
{
    QFETCH(bool, installed);
    Window w(m_recorder, kRegistry);
    // With the file present, the configurator is opened as a local file rather than started. The
    // content "MZ" only makes the file exist.
    const QString path = w.root() + u"/program/GEAConfigurator.exe"_s;
    if (installed)
        w.write(u"/program/GEAConfigurator.exe"_s, "MZ");
    QVERIFY(TestSupport::showAndActivate(*w.form));
    auto *button = w.find<QToolButton>(u"ButtonGEA"_s);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    if (installed) {
        QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(w.messages.isEmpty());
    } else {
        QVERIFY(m_recorder.opened.isEmpty());
        QCOMPARE(w.messages, QStringList{u"Error|"_s + path + u" not found"_s});
    }
    QVERIFY(m_recorder.starts.isEmpty());
}

void TestEngineeringWindow::sapImage_click_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("SAP GUI installed") << true;
    QTest::newRow("no SAP GUI") << false;
}

void TestEngineeringWindow::sapImage_click()
{
    QFETCH(bool, installed);
    // ShowSAP=1 makes the image visible, and SAPLanguage EN becomes "-language=EN".
    Window w(m_recorder, kRegistry, "ShowSAP=i:1\nSAPLanguage=s:EN\n", [installed](const QString &root) {
        if (installed)
            QVERIFY(writeFile(root + u"/sap/sapshcut"_s, "#!/bin/sh\n"));
    });
    QVERIFY(TestSupport::showAndActivate(*w.form));
    auto *image = w.find<QLabel>(u"ImageSAP"_s);
    // QTRY_VERIFY is used because the image is not visible at once after the window shows.
    QTRY_VERIFY(image->isVisible());
    QCOMPARE(image->toolTip(), u"VED90"_s);
    QTest::mouseClick(image, Qt::LeftButton);
    // Without the shortcut file an error is shown and nothing is started.
    if (!installed) {
        QCOMPARE(w.messages, QStringList{u"Error|Couldn't start SAP"_s});
        QVERIFY(m_recorder.starts.isEmpty());
        return;
    }
    QVERIFY(w.messages.isEmpty());
    QCOMPARE(m_recorder.starts.size(), 1);
    QCOMPARE(m_recorder.starts.first().program, w.root() + u"/sap/sapshcut"_s);
    // The part number comes from LastPartNo, and the SNC name is the deployment's
    // SapSecureNetworkName unchanged, "p:" included.
    QCOMPARE(
        m_recorder.starts.first().arguments,
        (QStringList{u"-client=001"_s, u"-cmd=*YXMATINFO MATNR=8100554"_s, u"-sid=P15"_s, u"-Client=001"_s,
                     u"-language=EN"_s, u"-reuse=1"_s, u"-snc_name=p:CN=SAP-P15"_s, u"-snc_qop=9"_s}));
}

void TestEngineeringWindow::eplan_asksForTheLogInAndHandsOverTheSelectedRows()
{
    Window w(m_recorder, kRegistry, {}, [](const QString &root) {
        QVERIFY(writeFile(root + u"/program/EplanDataPortal/EplanDataPortalExtern.exe"_s, "MZ"));
    });
    QVERIFY(TestSupport::showAndActivate(*w.form));
    // A plain click on row 0 and a shift-click on row 1 select both rows. Their part numbers are
    // kept in selection order.
    QVERIFY(TestSupport::showEveryRow(*w.form));
    auto *list = w.find<QTreeView>(u"ProductList"_s);
    QStringList partNos;
    for (const auto &[row, modifiers] :
         {std::pair{0, Qt::KeyboardModifiers()}, std::pair{1, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        const QModelIndex index = list->model()->index(row, ResultList::ColumnPartNo);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
        partNos << index.data().toString();
    }
    QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
    const QString client = w.root() + u"/program/EplanDataPortal/EplanDataPortalExtern.exe"_s;

    QAction *basket = w.find<QAction>(u"MenuItemEPLANBasket"_s);
    QVERIFY(basket && basket->isVisible());
    // The password holds shell characters and must arrive unchanged inside one argument.
    const QString password = u"p;w $(x) \"q\""_s;
    // The handler is registered before trigger(), because trigger() does not return until the
    // modal dialog closes.
    whenDialogShows(u"EplanCredentialsDialog"_s, [&password](QDialog &dialog) {
        QCOMPARE(dialog.windowTitle(), u"Please enter your EPLAN credentials"_s);
        QTest::keyClicks(dialog.findChild<QLineEdit *>(u"EditEplanUser"_s), u"anna.k"_s);
        auto *secret = dialog.findChild<QLineEdit *>(u"EditEplanPassword"_s);
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        QTest::mouseClick(secret, Qt::LeftButton);
        QTest::keyClicks(secret, password);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    basket->trigger();
    // The start is checked right after trigger() returns, so the client must be started as soon as
    // the dialog is accepted.
    QCOMPARE(m_recorder.starts.size(), 1);
    const ProgramStart first = m_recorder.starts.first();
    QCOMPARE(first.program, client);
    // Each value follows its switch with a "-" prefix, and the parts are joined by ";" with a
    // trailing ";".
    QCOMPARE(first.arguments,
             (QStringList{u"/LoginName"_s, u"-anna.k"_s, u"/Password"_s, u'-' + password, u"/Methode"_s,
                          u"-AddToBasket"_s, u"/Parts"_s, u'-' + partNos.join(u';') + u';'}));
    QVERIFY(m_recorder.opened.isEmpty());
    QCOMPARE(w.form->session().credentials().eplanUser, u"anna.k"_s);
    QCOMPARE(w.form->session().credentials().eplanPassword, password);

    // The next hand-over offers the last log-in; the drawings' folder opens after the download.
    QStringList preset;
    whenDialogShows(u"EplanCredentialsDialog"_s, [&preset](QDialog &dialog) {
        for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
            preset << edit->text();
        // Return accepts the dialog with the values it was given. The preset is read in
        // findChildren order: user first, then password.
        QTest::keyClick(dialog.findChild<QLineEdit *>(u"EditEplanUser"_s), Qt::Key_Return);
    });
    w.find<QAction>(u"MenuItemEPLANDXF"_s)->trigger();
    QCOMPARE(preset, (QStringList{u"anna.k"_s, password}));
    QCOMPARE(m_recorder.starts.size(), 2);
    // Arguments 4 and 5 are the method switch and its value, which here is GetDXF.
    QCOMPARE(m_recorder.starts.last().arguments.mid(4, 2), (QStringList{u"/Methode"_s, u"-GetDXF"_s}));
    // After the download, the temporary folder is opened.
    QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl::fromLocalFile(QDir::tempPath())});

    // Cancelled: nothing starts, nothing opens.
    whenDialogShows(u"EplanCredentialsDialog"_s, [](QDialog &dialog) {
        QTest::keyClick(dialog.findChild<QLineEdit *>(u"EditEplanUser"_s), Qt::Key_Escape);
    });
    // This is the single product's DXF entry. Escape cancels the dialog, so the counts from before
    // stay unchanged.
    w.find<QAction>(u"EPLANDXF"_s)->trigger();
    QCOMPARE(m_recorder.starts.size(), 2);
    QCOMPARE(m_recorder.opened.size(), 1);
    QVERIFY(w.messages.isEmpty());
}

void TestEngineeringWindow::cadButtons_offerEplanOnlyWithTheClient_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("client installed") << true;
    QTest::newRow("no client") << false;
}

void TestEngineeringWindow::cadButtons_offerEplanOnlyWithTheClient()
{
    QFETCH(bool, installed);
    Window w(m_recorder, kRegistry, {}, [installed](const QString &root) {
        if (installed)
            QVERIFY(writeFile(root + u"/program/EplanDataPortal/EplanDataPortalExtern.exe"_s, "MZ"));
    });
    QVERIFY(TestSupport::showAndActivate(*w.form));
    // The single product's CAD button always offers the local viewer; the selection's CAD
    // button shows only when the basket tool or the client is there.
    const QStringList eplan = installed ? QStringList{u"EPLANDXF"_s, u"EPLANBasket"_s} : QStringList();
    const QStringList eplanMulti = installed ? QStringList{u"MenuItemEPLANDXF"_s, u"MenuItemEPLANBasket"_s} : QStringList();
    for (const auto &[button, entries] : {std::pair{u"BtnCAD"_s, QStringList{u"MenuItem6"_s} + eplan},
                                          std::pair{u"BtnCADMulti"_s, eplanMulti}}) {
        auto *action = w.find<QAction>(button);
        QVERIFY(action);
        QToolButton *tool = nullptr;
        // The tool button is found through the action's associated objects. The last QToolButton
        // among them is kept.
        for (QObject *object : action->associatedObjects()) {
            if (auto *candidate = qobject_cast<QToolButton *>(object))
                tool = candidate;
        }
        QVERIFY(tool);
        if (entries.isEmpty()) {
            // The multi CAD button's action must be hidden when none of its entries are offered.
            QVERIFY(!action->isVisible());
            continue;
        }
        auto *menu = action->menu<QMenu *>();
        QVERIFY(menu);
        QStringList shown;
        // Only visible entries that are not separators count, in menu order, so hidden EPLAN
        // entries fail the comparison.
        for (QAction *entry : menu->actions()) {
            if (entry->isVisible() && !entry->isSeparator())
                shown << entry->objectName();
        }
        QCOMPARE(shown, entries);
    }
}

QTEST_MAIN(TestEngineeringWindow)
#include "tst_engineeringwindow.moc"
