// Where the engineering programs are found, from the registry files of the
// user and the machine and the files they point at, and which of their
// buttons and menu entries show.
#include "desktop/ExternalTools.h"
#include "desktop/platform/RegistryKeys.h"
#include "settings/Deployment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Builds a temporary tree of registry files and installed files for each case, then checks which
// locations ExternalTools::detect reports and which entries it shows.
class TestExternalTools : public QObject
{
    Q_OBJECT

private slots:
    void detect_data();
    void detect();
    void draftixEdition_canBeChosenOnlyWhenPresent();
    void registryFiles_followTheEnvironment_data();
    void registryFiles_followTheEnvironment();
    void sapGuiShortcut_isADeploymentValue();
};

namespace {

// "@" in the texts below stands for the temporary root.
struct Tree
{
    // Removed with its contents when the Tree goes out of scope, so each data row starts from an
    // empty root.
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
    // Takes the text by value so the replace works on a copy; "@/cad" becomes "<root>/cad".
    QString expanded(QString text) const { return text.replace(u'@', root()); }
    // "path" makes an empty file, "path=text" one with that text ("\n" separating lines).
    void write(const QString &entry) const
    {
        // Only the first '=' splits: for kStartEnv the path is cad/Software/start.env and the
        // content is "[ENVIRONS]\nCADENAS_DATA=<root>/data\n" with '@' expanded.
        const qsizetype equals = entry.indexOf(u'=');
        const QString path = root() + u'/' + (equals < 0 ? entry : entry.left(equals));
        // Parent folders are created first because entries name files deep below the root.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // On failure QVERIFY records it and returns from write, so the test fails instead of
        // detecting on a missing file.
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (equals >= 0)
            file.write(expanded(entry.mid(equals + 1)).toUtf8());
    }
};

// Placed below the "user" folder that XDG_CONFIG_HOME points at.
const QString kUserIni = u"user/Norix/Zelquist/registry.ini"_s;
// %1 is filled with 1 or 2 to match the two folders in XDG_CONFIG_DIRS.
const QString kMachineIni = u"machine%1/Norix/Zelquist/registry.ini"_s;

QProcessEnvironment registryEnvironment(const QString &root)
{
    QProcessEnvironment environment;
    environment.insert(u"XDG_CONFIG_HOME"_s, root + u"/user"_s);
    // Colon-separated and ordered: machine1 is read before machine2.
    environment.insert(u"XDG_CONFIG_DIRS"_s, root + u"/machine1:"_s + root + u"/machine2"_s);
    return environment;
}

// Every location by name, so that a row names only those it expects found.
QStringList locations(const ExternalTools &tools)
{
    using Edition = ExternalTools::DraftixEdition;
    // Fixed order, so the QCOMPARE in detect also checks order; each row's expected list must
    // follow this order.
    const std::pair<const char *, QString> all[] = {
        {"cadLauncher", tools.cadLauncher()},
        {"cadInstallDir", tools.cadInstallDir()},
        {"cadData", tools.cadData()},
        {"cadCompareScript", tools.cadCompareScript()},
        {"zudEvevevTool", tools.zudEvevevTool()},
        {"draftixPro", tools.draftix(Edition::Professional)},
        {"draftixStarter", tools.draftix(Edition::Starter)},
        {"draftixExe", tools.draftixExe()},
        {"eplanClient", tools.eplanClient()},
        {"identCodeTool", tools.identCodeTool()},
        {"engineeringBin", tools.engineeringBin()},
        {"designTool3D", tools.designTool3D()},
        {"designTool3DParameters", tools.designTool3DParameters()},
        {"sapGuiShortcut", tools.sapGuiShortcut()},
    };
    QStringList found;
    for (const auto &[name, value] : all) {
        // Empty values are left out, so a row lists only the locations it expects found.
        if (!value.isEmpty())
            found << QString::fromLatin1(name) + u'=' + value;
    }
    return found;
}

QStringList shownEntries(const ExternalTools &tools)
{
    QStringList shown;
    for (const auto &[name, visible] : tools.entryVisibility()) {
        if (visible)
            shown << name;
    }
    // The edition menu is reported as one more shown entry.
    if (tools.draftixEditionMenuShown())
        shown << u"PopupMenuDraftix"_s;
    return shown;
}

const QString kLauncher = u"cad/software/bin/x86/32/assistantredirector.exe"_s;
// Gives the CAD data folder through its CADENAS_DATA line.
const QString kStartEnv = u"cad/Software/start.env=[ENVIRONS]\nCADENAS_DATA=@/data\n"_s;
const QString kCompare = u"data/23d-libs/norix/script/qvr/compare.vbb"_s;
const QString kBasketTool = u"data/23d-libs/norix/script/qvr/zudevevev.exe"_s;
// A version value that points at a versioned key holding the install folder.
const QString kCadKeys = u"[Software\\Norix\\CAD]\nVersion=12\n[Software\\Norix\\CAD\\12]\nInstallDir=@/cad\n"_s;
const QStringList kDraftixButtons = {u"ButtonAdd2Draftix"_s, u"ButtonAdd2DraftixMulti"_s};
const QStringList kEplanEntries = {u"EPLANDXF"_s, u"EPLANBasket"_s, u"MenuItemEPLANDXF"_s, u"MenuItemEPLANBasket"_s};

} // namespace

void TestExternalTools::detect_data()
{
    QTest::addColumn<QString>("user");         // registry.ini of the current user
    QTest::addColumn<QStringList>("machine");  // registry.ini of each machine folder, in order
    QTest::addColumn<QStringList>("files");    // the tree of installed files
    QTest::addColumn<QString>("sap");          // the deployment's SAP GUI shortcut
    QTest::addColumn<QStringList>("expected"); // name=path of every location found
    QTest::addColumn<QStringList>("shown");    // entries shown

    QTest::newRow("nothing installed") << QString() << QStringList() << QStringList() << QString() << QStringList()
                                       << QStringList();
    // Launcher, start file, compare script and basket tool all present: five locations and three
    // entries.
    QTest::newRow("CAD for the machine, with comparison and basket scripts")
        << QString() << QStringList{kCadKeys} << QStringList{kLauncher, kStartEnv, kCompare, kBasketTool} << QString()
        << QStringList{u"cadLauncher=@/"_s + kLauncher, u"cadInstallDir=@/cad"_s, u"cadData=@/data"_s,
                       u"cadCompareScript=@/"_s + kCompare, u"zudEvevevTool=@/"_s + kBasketTool}
        << QStringList{u"BtnCADCompare"_s, u"MenuItemCADMulti"_s, u"BtnCADMulti"_s};
    // The user's version 13 wins over the machine's 12; the cad13 tree has no start file, so no
    // data folder or scripts are found and nothing is shown.
    QTest::newRow("the user's CAD version before the machine's")
        << u"[Software\\Norix\\CAD]\nVersion=13\n[Software\\Norix\\CAD\\13]\nInstallDir=@/cad13\n"_s
        << QStringList{kCadKeys}
        << QStringList{kLauncher, u"cad13/software/bin/x86/32/assistantredirector.exe"_s} << QString()
        << QStringList{u"cadLauncher=@/cad13/software/bin/x86/32/assistantredirector.exe"_s,
                       u"cadInstallDir=@/cad13"_s}
        << QStringList();
    // The comparison needs no launcher; the basket tool beside this program does.
    QTest::newRow("CAD folder without its launcher")
        << QString() << QStringList{kCadKeys}
        << QStringList{kStartEnv, kCompare, u"program/ZUDEvevev/ZUDEvevev.exe"_s} << QString()
        << QStringList{u"cadInstallDir=@/cad"_s, u"cadData=@/data"_s, u"cadCompareScript=@/"_s + kCompare}
        << QStringList{u"BtnCADCompare"_s};
    // No start file, so no data folder or compare script; the basket tool is found beside this
    // program because the launcher exists.
    QTest::newRow("basket tool beside this program when the launcher is there")
        << QString() << QStringList{kCadKeys} << QStringList{kLauncher, u"program/ZUDEvevev/ZUDEvevev.exe"_s}
        << QString()
        << QStringList{u"cadLauncher=@/"_s + kLauncher, u"cadInstallDir=@/cad"_s,
                       u"zudEvevevTool=@/program/ZUDEvevev/ZUDEvevev.exe"_s}
        << QStringList{u"MenuItemCADMulti"_s, u"BtnCADMulti"_s};
    // The client alone shows its four entries and BtnCADMulti, with no registry keys at all.
    QTest::newRow("EPLAN client beside this program")
        << QString() << QStringList() << QStringList{u"program/EplanDataPortal/EplanDataPortalExtern.exe"_s}
        << QString() << QStringList{u"eplanClient=@/program/EplanDataPortal/EplanDataPortalExtern.exe"_s}
        << QStringList{u"BtnCADMulti"_s} + kEplanEntries;
    // The key with a trailing backslash and the quoted path are still read; with both editions
    // present, Starter is the one started and the edition menu shows.
    QTest::newRow("both Draftix editions: the Starter is started, the buttons offer both")
        << u"[Software\\Norix\\Draftix\\]\nExePathP=@/dx/pro\nExePath=\"@/dx/starter\"\n"_s << QStringList()
        << QStringList{u"dx/pro"_s, u"dx/starter"_s} << QString()
        << QStringList{u"draftixPro=@/dx/pro"_s, u"draftixStarter=@/dx/starter"_s, u"draftixExe=@/dx/starter"_s}
        << kDraftixButtons + QStringList{u"PopupMenuDraftix"_s};
    // Each missing full edition falls back to its demo; the Starter demo is missing too, so only
    // one edition is found and the edition menu does not show.
    QTest::newRow("Draftix demos where the full editions are missing")
        << u"[Software\\Norix\\Draftix]\nExePathP=@/dx/gone\nExePathPDemo=@/dx/prodemo\n"
           u"ExePath=@/dx/gone\nExePathDemo=@/dx/gonetoo\n"_s
        << QStringList() << QStringList{u"dx/prodemo"_s} << QString()
        << QStringList{u"draftixPro=@/dx/prodemo"_s, u"draftixExe=@/dx/prodemo"_s} << kDraftixButtons;
    // An empty user value does not hide the machine's, which is matched despite lower case and
    // forward slashes.
    QTest::newRow("the machine's Draftix value where the user's is empty")
        << u"[Software\\Norix\\Draftix]\nExePath=\n"_s
        << QStringList{u"[software/norix/draftix/]\nexepath=@/dx/starter\n"_s} << QStringList{u"dx/starter"_s}
        << QString() << QStringList{u"draftixStarter=@/dx/starter"_s, u"draftixExe=@/dx/starter"_s}
        << kDraftixButtons;
    // The first machine folder's value wins; the second file's Starter path is not among the
    // files, so it is not reported.
    QTest::newRow("the first machine folder before the second")
        << QString()
        << QStringList{u"[Software\\Norix\\Draftix]\nExePathP=@/dx/first\n"_s,
                       u"[Software\\Norix\\Draftix]\nExePathP=@/dx/second\nExePath=@/dx/starter\n"_s}
        << QStringList{u"dx/first"_s, u"dx/second"_s} << QString()
        << QStringList{u"draftixPro=@/dx/first"_s, u"draftixExe=@/dx/first"_s} << kDraftixButtons;
    // Neither needs to exist yet: starting them says what is missing.
    QTest::newRow("ID-code tool and engineering folder of the current user only")
        << u"[Software\\Norix\\VOZ]\nBin=@/voz/IdentCodeTool.exe\n"_s
        << QStringList{u"[Software\\Norix\\VOZ]\nBin=@/machine.exe\n[Software\\Norix\\xQVR\\App]\nBinDirectory=@/eng\n"_s}
        << QStringList() << QString() << QStringList{u"identCodeTool=@/voz/IdentCodeTool.exe"_s} << QStringList();
    // Version 9.1 comes from the machine and its install folder from the user's versioned key; a
    // version below 10 adds the project-file parameter.
    QTest::newRow("design tool of version 9 gets the project file")
        << u"[Software\\Norix\\WPX3D\\9.1]\nInstallDir=@/wpx\n[Software\\Norix\\xQVR\\App]\nBinDirectory=@/eng\n"_s
        << QStringList{u"[Software\\Norix\\WPX3D]\nVersion=9.1\n"_s} << QStringList() << QString()
        << QStringList{u"engineeringBin=@/eng"_s, u"designTool3D=@/wpx/software/bin/x86/32/pdatamgr.exe"_s,
                       u"designTool3DParameters= -prjfile \"$CADENAS_DATA/23d-libs/norix_wpx/configurator/v10/"
                       u"configurator.prj\""_s}
        << QStringList();
    // From version 10 no parameter is reported.
    QTest::newRow("design tool of version 10 runs without parameter")
        << u"[Software\\Norix\\WPX3D]\nVersion=10.2\n[Software\\Norix\\WPX3D\\10.2]\nInstallDir=@/wpx\n"_s
        << QStringList() << QStringList() << QString()
        << QStringList{u"designTool3D=@/wpx/software/bin/x86/32/pdatamgr.exe"_s} << QStringList();
    // The machine's keys alone give no design tool.
    QTest::newRow("design tool folder is read from the current user only")
        << QString()
        << QStringList{u"[Software\\Norix\\WPX3D]\nVersion=9\n[Software\\Norix\\WPX3D\\9]\nInstallDir=@/wpx\n"_s}
        << QStringList() << QString() << QStringList() << QStringList();
    // The shortcut from the deployment is reported only when its file exists, as the next row
    // shows.
    QTest::newRow("SAP GUI shortcut that exists") << QString() << QStringList() << QStringList{u"sap/sapshcut"_s}
                                                  << u"@/sap/sapshcut"_s
                                                  << QStringList{u"sapGuiShortcut=@/sap/sapshcut"_s} << QStringList();
    QTest::newRow("SAP GUI shortcut that is missing") << QString() << QStringList() << QStringList()
                                                      << u"@/sap/sapshcut"_s << QStringList() << QStringList();
}

void TestExternalTools::detect()
{
    QFETCH(QString, user);
    QFETCH(QStringList, machine);
    QFETCH(QStringList, files);
    QFETCH(QString, sap);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, shown);

    Tree tree;
    QVERIFY(tree.dir.isValid());
    // The program folder always exists, so rows that place files beside this program need no extra
    // step.
    QDir().mkpath(tree.root() + u"/program"_s);
    if (!user.isEmpty())
        tree.write(kUserIni + u'=' + user);
    for (qsizetype i = 0; i < machine.size(); ++i)
        tree.write(kMachineIni.arg(i + 1) + u'=' + machine[i]);
    for (const QString &file : std::as_const(files))
        tree.write(file);

    // Only the registry, program folder and shortcut are given, so detect is left to check the
    // real files in the tree.
    const ExternalTools tools = ExternalTools::detect({.registry = RegistryKeys::load(registryEnvironment(tree.root())),
                                                       .programFolder = tree.root() + u"/program/"_s,
                                                       .sapGuiShortcut = tree.expanded(sap)});
    QStringList expectedLocations;
    for (const QString &location : std::as_const(expected))
        expectedLocations << tree.expanded(location);
    QCOMPARE(locations(tools), expectedLocations);
    // Entries are compared sorted, since only which ones show matters, not their order.
    QStringList shownSorted = shownEntries(tools);
    shownSorted.sort();
    shown.sort();
    QCOMPARE(shownSorted, shown);
}

void TestExternalTools::draftixEdition_canBeChosenOnlyWhenPresent()
{
    using Edition = ExternalTools::DraftixEdition;
    QSet<QString> installed = {u"/opt/dx/pro"_s, u"/opt/dx/starter"_s};
    // Captures installed by reference, so removing an entry later changes what the next detect
    // finds.
    const auto detect = [&installed](const QString &registry) {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + u"/Norix/Zelquist"_s);
        QFile file(dir.path() + u"/Norix/Zelquist/registry.ini"_s);
        if (file.open(QIODevice::WriteOnly))
            file.write(registry.toUtf8());
        file.close();
        // The exists callback answers from the installed set, so no files need to exist under
        // /opt.
        return ExternalTools::detect(
            {.registry = RegistryKeys::load(dir.path() + u"/Norix/Zelquist/registry.ini"_s, {}),
             .programFolder = {},
             .sapGuiShortcut = {},
             .exists = [&installed](const QString &path) { return installed.contains(path); }});
    };

    ExternalTools both = detect(u"[Software\\Norix\\Draftix]\nExePathP=/opt/dx/pro\nExePath=/opt/dx/starter\n"_s);
    // With both editions present, Starter starts by default, and choosing switches the started
    // path both ways.
    QCOMPARE(both.draftixExe(), u"/opt/dx/starter"_s);
    QVERIFY(both.chooseDraftix(Edition::Professional));
    QCOMPARE(both.draftixExe(), u"/opt/dx/pro"_s);
    QVERIFY(both.chooseDraftix(Edition::Starter));
    QCOMPARE(both.draftixExe(), u"/opt/dx/starter"_s);

    // With Starter no longer present, the menu hides, choosing Starter is refused and the
    // professional path stays.
    installed.remove(u"/opt/dx/starter"_s);
    ExternalTools professional =
        detect(u"[Software\\Norix\\Draftix]\nExePathP=/opt/dx/pro\nExePath=/opt/dx/starter\n"_s);
    QVERIFY(!professional.draftixEditionMenuShown());
    QVERIFY(!professional.chooseDraftix(Edition::Starter));
    QCOMPARE(professional.draftixExe(), u"/opt/dx/pro"_s);
}

void TestExternalTools::registryFiles_followTheEnvironment_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<QString>("userFile");
    QTest::addColumn<QStringList>("machineFiles");

    const QString file = u"/Norix/Zelquist/registry.ini"_s;
    QTest::newRow("defaults below the home folder and /etc/xdg")
        << QStringList{u"HOME=/home/u"_s} << u"/home/u/.config"_s + file << QStringList{u"/etc/xdg"_s + file};
    // Relative entries are skipped, a trailing slash is trimmed and the repeated /a appears once,
    // keeping the first position.
    QTest::newRow("XDG folders, relative ones ignored")
        << QStringList{u"HOME=/home/u"_s, u"XDG_CONFIG_HOME=/cfg/"_s, u"XDG_CONFIG_DIRS=/a:rel:/b/:/a"_s}
        << u"/cfg"_s + file << QStringList{u"/a"_s + file, u"/b"_s + file};
    QTest::newRow("relative XDG_CONFIG_HOME falls back to the home folder")
        << QStringList{u"HOME=/home/u"_s, u"XDG_CONFIG_HOME=cfg"_s} << u"/home/u/.config"_s + file
        << QStringList{u"/etc/xdg"_s + file};
    // Without HOME there is no user file, while /etc/xdg still serves as the machine folder.
    QTest::newRow("no home folder: no user file")
        << QStringList() << QString() << QStringList{u"/etc/xdg"_s + file};
}

void TestExternalTools::registryFiles_followTheEnvironment()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, userFile);
    QFETCH(QStringList, machineFiles);
    QProcessEnvironment environment;
    for (const QString &variable : std::as_const(variables))
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QCOMPARE(RegistryKeys::userFile(environment), userFile);
    QCOMPARE(RegistryKeys::machineFiles(environment), machineFiles);
}

void TestExternalTools::sapGuiShortcut_isADeploymentValue()
{
    // The shortcut is read from the Programs section of the deployment file.
    QCOMPARE(Deployment(IniFile::fromText(u"[Programs]\nSapGuiShortcut=/opt/sap/sapshcut\n"_s)).sapGuiShortcut(),
             u"/opt/sap/sapshcut"_s);
    // A default Deployment gives an empty shortcut, which detect treats as not found.
    QVERIFY(Deployment().sapGuiShortcut().isEmpty());
}

QTEST_GUILESS_MAIN(TestExternalTools)
#include "tst_externaltools.moc"
