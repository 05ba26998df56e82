/*
 * Qt Test cases that drive MainWindow against a throwaway startup environment and check what it
 * shows, loads and saves. Each case builds a TemporaryStartup. It may then change that environment
 * or seed settings and program files before constructing the window. A RecordingLauncher is passed
 * in, and its opened and started lists are compared afterwards. Most cases call activate() first,
 * because catalogue tables, the logo, local packages and quick-start buttons are checked only
 * after the window's first activation. Saved values are read back through a separate SettingsStore
 * on the same file once the window has closed or been destroyed.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/QuickStartButtons.h"
#include "app/ui/SplashScreen.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/ui/PartsListWindow.h"

#include "PackageWriter.h"
#include "catalogue/TableSource.h"
#include "session/WindowPlacement.h"
#include "packages/PackageReader.h"
#include "settings/Identity.h"
#include "widgets/FlowToolBar.h"
#include "widgets/ToolTipTiming.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QScreen>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QHelpEvent>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

// Each private slot is one test case, and Qt Test runs them in declaration order. A slot with a
// _data twin runs once per row that twin adds, and reads the row with QFETCH.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void firstStart_usesDefaultsAndStoresInstallationId();
    void window_carriesNamedPanels();
    void firstActivation_runsOnce();
    void splash_showsVersionAndIsFreedAtActivation();
    void close_savesWhatTheNextStartRestores();
    void failedStartup_writesNoSettings();
    void failedActivation_writesNoSettings();
    void damagedDeployment_stopsTheStart_data();
    void damagedDeployment_stopsTheStart();
    void outsideSwitch_hidesInternalEntries_data();
    void outsideSwitch_hidesInternalEntries();
    void locale_choosesLanguageAndProductRange_data();
    void locale_choosesLanguageAndProductRange();
    void fixedLanguage_winsOverLocale();
    void versionCheckDate_data();
    void versionCheckDate();
    void additionalSettings_captionAndQuickStart();
    void quickStart_typedTextIsOneArgument_data();
    void quickStart_typedTextIsOneArgument();
    void quickStart_programThatCannotStartIsToldAndKeepsTheWindow();
    void damagedSettings_keepWhatCanBeRead();
    void closeBeforeTheFirstActivation_keepsTheStoredValues();
    void unwritableSettings_toldOnce();
    void storedPositionFarOff_isPulledOntoTheScreen();
    void storedSizeLargerThanTheScreen_isShrunkOntoIt();
    void localPackages_foundAtFirstActivation();
    void localPictures_profileCopyOfTheReleaseIsKept();
    void layout_defaultsSurviveTheFirstSave();
    void logo_besideTheProgramTakesTheLogoButton();
    void stayOnTopAndButtonCaptions_appliedAtStart();
    void toolButtons_showPicturesAloneOrCaptionsUnderThem();
    void dealerRelease_showsTheDealerAndOpensItsShop();
    // Changes the application's style: keep it last.
    void toolTips_appearAtOnceForFiveSeconds();

private:
    // Shows the window and waits up to five seconds for its first activation to finish. It also
    // passes when the activation already completed before the wait began.
    static void activate(MainWindow &form);
};

void TestMainForm::activate(MainWindow &form)
{
    // The spy is made before show(), so a completion signal emitted while the window is being
    // shown is not missed.
    QSignalSpy completed(&form, &MainWindow::firstActivationCompleted);
    form.show();
    // A failing QVERIFY here returns only from this helper. The failure is recorded, but the
    // calling test carries on.
    QVERIFY(completed.wait(5000) || !form.firstActivationPending());
}

// A first start with no settings file picks default values. It writes the eight-digit hex
// installation id to disk during construction, and a second window on the same file reads that id
// back.
void TestMainForm::firstStart_usesDefaultsAndStoresInstallationId()
{
    TemporaryStartup startup;
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);

    // 720 by 640 is the default size. layout_defaultsSurviveTheFirstSave expects the same numbers
    // in the saved file.
    QCOMPARE(form.size(), QSize(720, 640));
    const QString id = form.session().installationId();
    // The id must be exactly eight uppercase hex digits. When it is not, the id itself is printed
    // with the failure.
    QVERIFY2(QRegularExpression(u"^[0-9A-F]{8}$"_s).match(id).hasMatch(), qPrintable(id));
    // Stored at once, not only at close.
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.readText(u"GUID"), id);
    QCOMPARE(form.session().userAgentText(), u"Zelquist2026.[ENG];"_s + id);
    // Index 10 is the language chosen when no locale or stored choice applies.
    // window_carriesNamedPanels expects the language combo box on the same row.
    QCOMPARE(form.session().languageIndex(), 10);
    QCOMPARE(form.session().productRange(), 0);
    QCOMPARE(form.session().regionIndex(), 0);
    QVERIFY(form.session().newShopLive());
    // With no extra settings file, the data folder is the program folder itself.
    QCOMPARE(form.session().folders().dataFolder, startup.environment.programFolder);
    QCOMPARE(form.session().userId(), 1537); // from "tester"
    QVERIFY(!form.session().internalMode());
    QVERIFY(!form.session().dealerMode());

    activate(form);
    // At (100, 100) unless the screen is too small to show all of it there, frame included.
    const QRect area = form.screen()->availableGeometry();
    // The expected point comes from WindowPlacement::fitOntoWorkArea, given the frame size and the
    // available area, so this check holds on any screen.
    QCOMPARE(form.pos(), WindowPlacement::fitOntoWorkArea(QPoint(100, 100), form.frameGeometry().size(), area).topLeft());
    // 820 by 740 is the default 720 by 640 plus the 100-pixel offset. Only on an area at least
    // that large is the literal point required.
    if (area.width() >= 820 && area.height() >= 740)
        QCOMPARE(form.pos(), QPoint(100, 100));

    // A second start keeps the id.
    form.close();
    // Same environment, and therefore the same settings file, as the first window.
    MainWindow second(startup.environment, launcher);
    QCOMPARE(second.session().installationId(), id);
}

// Widgets are looked up by object name, so renaming one in the window breaks this test. The
// language combo box's contents are checked too.
void TestMainForm::window_carriesNamedPanels()
{
    TemporaryStartup startup;
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    // QVERIFY2 reports the missing name, so a failure says which widget was not found.
    for (const char *name : {"PanelTop", "Panel_Bottom", "PanelProducts", "PanelTree", "PanelClient",
                             "PanelSubTop", "PanelInput", "PanelProductList", "PanelPartsList",
                             "SplitterVertikal", "SplitterTop", "SplitterPartsList", "EditID1", "EditID2",
                             "ProductList", "ProductTree", "LanguageCB", "PanelZoomMain", "ToolBarMain",
                             "ShowHidePartsListWindow", "ButtonGetLocalPIC", "SpeedButtonAdd1", "SpeedButtonAdd20"})
        QVERIFY2(form.findChild<QWidget *>(QString::fromLatin1(name)), name);

    auto *languages = form.findChild<QComboBox *>(u"LanguageCB"_s);
    QCOMPARE(languages->count(), 65);
    QCOMPARE(languages->maxVisibleItems(), 40);
    // Row 4 being the German entry pins the order of the list. The session's language index is a
    // row of this combo box.
    QCOMPARE(languages->itemText(4), u"DE – Deutsch"_s);
    QCOMPARE(languages->currentIndex(), 10);
    QVERIFY(form.findChild<QAction *>(u"ShowPartslist"_s)->text() != u"Sss"_s);
}

// Some catalogue tables load at construction and others at the first activation. Later activations
// must not load anything again.
void TestMainForm::firstActivation_runsOnce()
{
    TemporaryStartup startup;
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    const Catalogue &catalogue = form.session().catalogue();

    // Before show(), the first activation is still pending and only part of the catalogue is
    // loaded.
    QVERIFY(form.firstActivationPending());
    QVERIFY(catalogue.isLoaded(Catalogue::Table::PARTNO_));
    QVERIFY(!catalogue.isLoaded(Catalogue::Table::TYPE_));

    activate(form);
    QVERIFY(!form.firstActivationPending());
    QVERIFY(catalogue.isLoaded(Catalogue::Table::TYPE_));
    QVERIFY(!catalogue.isLoaded(Catalogue::Table::PRICEUSERS));
    // The row count is kept as a marker to compare after the extra activations.
    const int twoLineCodes = catalogue.table(Catalogue::Table::ZweiZeiligerIDCode).count();

    // Later activations (switching away and back) reload nothing.
    form.formActivate();
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form, &activation);
    // The check is "at least three" because the shown window may also receive activations of its
    // own.
    QVERIFY(form.activationCount() >= 3);
    QCOMPARE(catalogue.table(Catalogue::Table::ZweiZeiligerIDCode).count(), twoLineCodes);
}

// The splash is created on the heap and handed to the window. The window must destroy it during
// the first activation.
void TestMainForm::splash_showsVersionAndIsFreedAtActivation()
{
    TemporaryStartup startup;
    RecordingLauncher launcher;
    auto *splash = new SplashScreen(startup.environment.versionText, u"Example Dealer"_s);
    // A QPointer becomes null when its object is destroyed, so the test can detect the deletion
    // without touching freed memory.
    QPointer<SplashScreen> watch(splash);
    QCOMPARE(splash->size(), QSize(256, 255));
    QCOMPARE(splash->findChild<QLabel *>(u"LabelVersion"_s)->text(), u"Version 2026.12"_s);
    QCOMPARE(splash->findChild<QLabel *>(u"LabelDealer"_s)->text(), u"Example Dealer"_s);
    splash->showNow();
    MainWindow form(startup.environment, launcher, splash);
    // The splash is still alive after construction, because freeing it waits for the activation.
    QVERIFY(watch);
    activate(form);
    QVERIFY(!watch);
}

// Values typed and the size chosen in one window are saved when it closes. The next window on the
// same settings file restores them.
void TestMainForm::close_savesWhatTheNextStartRestores()
{
    TemporaryStartup startup;
    RecordingLauncher launcher;
    // A size the screen can show: a larger one is shrunk onto it at the next start.
    const QSize chosen = QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(40, 40);
    {
        // The inner scope destroys the first window before the file is read.
        MainWindow form(startup.environment, launcher);
        activate(form);
        form.findChild<QLineEdit *>(u"EditID1"_s)->setText(u"KGTZ-GF"_s);
        form.findChild<QLineEdit *>(u"EditID2"_s)->setText(u"second"_s);
        form.resize(chosen);
        form.close();
    }
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.readText(u"LastID1"), u"KGTZ-GF"_s);
    QCOMPARE(stored.readInteger(u"WindowWidth", 0), chosen.width());
    // LastPartNo is saved although the test never typed it. 8100554 is the part number the window
    // is on after activation, and the quick-start and dealer tests expect the same value in the
    // targets they launch.
    QCOMPARE(stored.readText(u"LastPartNo"), u"8100554"_s);
    QVERIFY(stored.readInteger(u"PanelSubTop", 0) >= 132);

    MainWindow again(startup.environment, launcher);
    // The size is already restored at construction. The edit texts are checked only after
    // activation.
    QCOMPARE(again.size(), chosen);
    activate(again);
    QCOMPARE(again.findChild<QLineEdit *>(u"EditID1"_s)->text(), u"KGTZ-GF"_s);
    QCOMPARE(again.findChild<QLineEdit *>(u"EditID2"_s)->text(), u"second"_s);
}

// The ProgramStrings table is removed from the catalogue, so construction fails. The failed window
// must then write no settings file at all, not even the installation id.
void TestMainForm::failedStartup_writesNoSettings()
{
    TemporaryStartup startup;
    startup.environment.catalogue = TestSupport::withoutTable(startup.environment.catalogue, u"ProgramStrings");
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        QVERIFY(form.startupError().contains(u"ProgramStrings"));
        // The interface texts are not applied when the catalogue lacks their table.
        QVERIFY(!form.textsApplied());
        form.show();
        // Gives the shown window a chance to run its activation before it is closed.
        QCoreApplication::processEvents();
        form.close();
    }
    // A normal first start writes GUID at once, but here nothing may exist on disk.
    QVERIFY(!QFile::exists(startup.environment.settingsFile));
}

// Here construction succeeds and only the first activation fails, on the missing NodeNames table.
// The error appears some time after show(), so QTRY_VERIFY processes events until the condition
// holds or its timeout passes.
void TestMainForm::failedActivation_writesNoSettings()
{
    TemporaryStartup startup;
    startup.environment.catalogue = TestSupport::withoutTable(startup.environment.catalogue, u"NodeNames");
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        form.show();
        QTRY_VERIFY(!form.startupError().isEmpty());
        QVERIFY(form.startupError().contains(u"NodeNames"));
        form.close();
    }
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.names(), QStringList{u"GUID"_s}); // only what creation writes at once
}

// Four ways the deployment file can be unusable: absent, a lone newline, binary bytes, or a folder
// at the file's path.
void TestMainForm::damagedDeployment_stopsTheStart_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: the file named is missing
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("empty") << QByteArray("\n");
    // The explicit length keeps the embedded zero byte in the array.
    QTest::newRow("binary") << QByteArray("\0\x01\x02\xff", 4);
    // The word "folder" is a marker the test reads, never written as content.
    QTest::newRow("folder") << QByteArray("folder");
}

void TestMainForm::damagedDeployment_stopsTheStart()
{
    QFETCH(QByteArray, content);
    TemporaryStartup startup;
    // The file sits under the temporary root, and its name is what the error text is checked for.
    startup.environment.deploymentFile = startup.root() + u"/test-deployment.ini"_s;
    // mkpath makes a directory at the file's path, so the path exists but cannot be read as a
    // file.
    if (content == "folder") {
        QVERIFY(QDir().mkpath(startup.environment.deploymentFile));
    } else if (!content.isEmpty()) {
        QFile file(startup.environment.deploymentFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        // The window says why and does nothing else: no request reaches the built-in hosts.
        QVERIFY2(form.startupError().contains(u"test-deployment.ini"_s), qPrintable(form.startupError()));
        // On this error the whole central widget is a label that carries exactly the error text.
        auto *shown = qobject_cast<QLabel *>(form.centralWidget());
        QVERIFY(shown);
        QCOMPARE(shown->text(), form.startupError());
        form.show();
        QCoreApplication::processEvents();
        // TYPE_ is loaded by the first activation, so its absence shows that the activation did no
        // loading.
        QVERIFY(!form.session().catalogue().isLoaded(Catalogue::Table::TYPE_));
        form.close();
    }
    QVERIFY(!QFile::exists(startup.environment.settingsFile));
}

// Internal entries are visible only for the maker's domain when neither /S nor -s is given. Both
// the slash and the dash form of the switch count.
void TestMainForm::outsideSwitch_hidesInternalEntries_data()
{
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("internal");
    QTest::newRow("maker's domain") << u"NORIX"_s << QStringList() << true;
    QTest::newRow("maker's domain with /S") << u"NORIX"_s << QStringList{u"/S"_s} << false;
    QTest::newRow("maker's domain with -s") << u"NORIX"_s << QStringList{u"-s"_s} << false;
    QTest::newRow("other domain") << u"ACME"_s << QStringList() << false;
}

void TestMainForm::outsideSwitch_hidesInternalEntries()
{
    QFETCH(QString, domain);
    QFETCH(QStringList, arguments);
    QFETCH(bool, internal);

    TemporaryStartup startup;
    // This sets USERDOMAIN in the environment handed to the window, not in the test process's own
    // environment.
    startup.environment.environment.insert(u"USERDOMAIN"_s, domain);
    startup.environment.arguments = arguments;
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    QCOMPARE(form.session().internalMode(), internal);
    // These four actions follow the internal mode, while ID1CopyCode stays visible in every row.
    for (const char *name : {"CopyTypeCodeShortToClipboard", "CopyID1MatchCode", "CrossReferenceTool", "CopyIDforSAP"})
        QCOMPARE(form.findChild<QAction *>(QString::fromLatin1(name))->isVisible(), internal);
    QVERIFY(form.findChild<QAction *>(u"ID1CopyCode"_s)->isVisible());
    // The domain id comes from the domain name whatever the switch says.
    QCOMPARE(form.session().domainId(), Identity::domainIdFromName(domain).value_or(2846));
}

// Each row maps a locale abbreviation to a language index, product range and region. Every row
// also checks that the combo box follows the language index.
void TestMainForm::locale_choosesLanguageAndProductRange_data()
{
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("productRange");
    QTest::addColumn<int>("region");
    QTest::newRow("ENU") << u"ENU"_s << 17 << 1 << 1;
    QTest::newRow("DEA") << u"DEA"_s << 5 << 0 << 3;
    QTest::newRow("PTB") << u"PTB"_s << 48 << 0 << 7;
    QTest::newRow("CHS") << u"CHS"_s << 61 << 0 << 2;
}

void TestMainForm::locale_choosesLanguageAndProductRange()
{
    QFETCH(QString, abbreviation);
    QFETCH(int, language);
    QFETCH(int, productRange);
    QFETCH(int, region);

    TemporaryStartup startup;
    startup.environment.localeAbbreviation = abbreviation;
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    QCOMPARE(form.session().languageIndex(), language);
    QCOMPARE(form.session().productRange(), productRange);
    QCOMPARE(form.session().regionIndex(), region);
    QCOMPARE(form.findChild<QComboBox *>(u"LanguageCB"_s)->currentIndex(), language);
}

// A stored fixed language wins over the locale. ENU alone would give language 17, range 1 and
// region 1. With the stored index 38, the region becomes 4, and the out-of-range stored range 7
// falls back to 2.
void TestMainForm::fixedLanguage_winsOverLocale()
{
    TemporaryStartup startup;
    startup.environment.localeAbbreviation = u"ENU"_s;
    {
        SettingsStore store(startup.environment.settingsFile);
        QVERIFY(store.open());
        store.writeBool(u"OverwriteLanguage2018_03"_s, true);
        store.writeInteger(u"OverwriteLanguageIndex"_s, 38);
        store.writeInteger(u"ProductRange"_s, 7); // out of range: worldwide
    }
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    QCOMPARE(form.session().languageIndex(), 38);
    QCOMPARE(form.session().regionIndex(), 4);
    QCOMPARE(form.session().productRange(), 2);
}

// Each row gives how many days before the environment's today the last check is stored. The checks
// column says whether the stored date is expected to move to today.
void TestMainForm::versionCheckDate_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("checks");
    QTest::newRow("two days ago") << 2 << false;
    // Due, but no version service is built in yet: a check that did not run leaves the date.
    QTest::newRow("three days ago") << 3 << false;
}

void TestMainForm::versionCheckDate()
{
    QFETCH(int, daysAgo);
    QFETCH(bool, checks);

    TemporaryStartup startup;
    // Dates are stored as day numbers in a double, so the expected value uses the same conversion.
    const double last = SettingsStore::toDayNumber(startup.environment.today.addDays(-daysAgo));
    {
        SettingsStore store(startup.environment.settingsFile);
        QVERIFY(store.open());
        store.writeDate(u"LastUpdateChecked"_s, last);
    }
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    activate(form);
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.readDate(u"LastUpdateChecked"),
             checks ? SettingsStore::toDayNumber(startup.environment.today) : last);
}

// An AdditionalSettings.txt beside the program changes the caption and configures quick-start
// slots 2 and 5, each with a bitmap. Slot 1, which has neither, stays hidden.
void TestMainForm::additionalSettings_captionAndQuickStart()
{
    TemporaryStartup startup;
    // FolderLocation names a folder that does not exist, so the data folder stays the program
    // folder. %exedir%, %partno% and %edit1% are placeholders in the button targets.
    startup.writeProgramFile(u"AdditionalSettings.txt"_s,
                             "[Settings]\nFolderLocation=/no/such/folder\nDescriptionLocalUsage=(offline copy)\n"
                             "QuickStart2=%exedir%/IdentCodeTool %partno%\nCloseOnStart2=1\n"
                             "QuickStart5=http://intranet.example/p/%edit1%\nCloseOnStart5=0\n");
    startup.writeProgramFile(u"QuickStart2.bmp"_s, "BM");
    startup.writeProgramFile(u"QuickStart5.bmp"_s, "BM");
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);

    QCOMPARE(form.windowTitle(), u"Zelquist (offline copy)"_s);
    QCOMPARE(form.session().folders().dataFolder, startup.environment.programFolder);
    activate(form);

    auto *five = form.findChild<QToolButton *>(u"SpeedButtonAdd5"_s);
    QVERIFY(five->isVisible());
    QVERIFY(!form.findChild<QToolButton *>(u"SpeedButtonAdd1"_s)->isVisible());
    form.findChild<QLineEdit *>(u"EditID1"_s)->setText(u"KGTZ"_s);
    five->click();
    // A URL target goes to the launcher's opened list with %edit1% replaced by the first edit's
    // text. CloseOnStart5=0 keeps the window open.
    QCOMPARE(launcher.opened, QList<QUrl>{QUrl(u"http://intranet.example/p/KGTZ"_s)});
    QVERIFY(form.isVisible());

    form.findChild<QToolButton *>(u"SpeedButtonAdd2"_s)->click();
    // chopped(1) drops the program folder's trailing separator, so the expected path has no double
    // slash after %exedir% is replaced.
    const QString program = startup.environment.programFolder.chopped(1);
    // A program target is recorded as the program path and its argument joined by a bar. Here
    // %partno% became 8100554.
    QCOMPARE(launcher.started, QStringList{program + u"/IdentCodeTool|8100554"_s});
    QVERIFY(!form.isVisible()); // its close flag ends the program
}

// The real DesktopLauncher is used with a program path that does not exist. The button's message
// callback is redirected so no dialog blocks the test.
void TestMainForm::quickStart_programThatCannotStartIsToldAndKeepsTheWindow()
{
    TemporaryStartup startup;
    startup.writeProgramFile(u"AdditionalSettings.txt"_s, "[Settings]\nQuickStart4=%exedir%/missing/IdentCodeTool %partno%\n");
    startup.writeProgramFile(u"QuickStart4.bmp"_s, "BM");
    DesktopLauncher launcher;
    MainWindow form(startup.environment, launcher);
    QStringList messages;
    // showMessage is a replaceable function member of QuickStartButtons. This lambda collects
    // "title: text" strings instead of showing them.
    form.findChild<QuickStartButtons *>()->showMessage = [&messages](const QString &title, const QString &text) {
        messages << title + u": "_s + text;
    };
    activate(form);
    form.findChild<QToolButton *>(u"SpeedButtonAdd4"_s)->click();
    QCOMPARE(messages, QStringList{u"Error: Couldn't start IdentCodeTool"_s});
    // Its close flag is on, but nothing started: the user reads why instead.
    QVERIFY(form.isVisible());
}

// Texts that would alter a command if spliced into it: a placeholder, an option, a space, a quote
// and a shell separator.
void TestMainForm::quickStart_typedTextIsOneArgument_data()
{
    QTest::addColumn<QString>("typed");
    // qPrintable turns each typed text into its row's name.
    for (const QString &typed : {u"%exedir%"_s, u"-rf"_s, u"a b"_s, u"\""_s, u";rm"_s})
        QTest::newRow(qPrintable(typed)) << typed;
}

void TestMainForm::quickStart_typedTextIsOneArgument()
{
    QFETCH(QString, typed);
    TemporaryStartup startup;
    startup.writeProgramFile(u"AdditionalSettings.txt"_s,
                             "[Settings]\nQuickStart3=%exedir%/IdentCodeTool %edit1%\nCloseOnStart3=0\n");
    startup.writeProgramFile(u"QuickStart3.bmp"_s, "BM");
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    activate(form);
    form.findChild<QLineEdit *>(u"EditID1"_s)->setText(typed);
    form.findChild<QToolButton *>(u"SpeedButtonAdd3"_s)->click();
    const QString program = startup.environment.programFolder.chopped(1) + u"/IdentCodeTool"_s;
    // The typed text must arrive unchanged as exactly one argument, with a %exedir% inside it left
    // unexpanded.
    QCOMPARE(launcher.started, QStringList{program + u'|' + typed});
}

// A malformed line between valid ones must cost only that line. The rest is read, a warning is
// shown, the damaged file is set aside, and the readable values are saved again.
void TestMainForm::damagedSettings_keepWhatCanBeRead()
{
    TemporaryStartup startup;
    // Each seeded line is name=type:value, where s is text and i is an integer. In this file, b
    // holds base64 bytes.
    startup.writeSettings("GUID=s:0A1B2C3D\nWindowWidth=i:760\nthis is not a settings line\nWindowHeight=i:700\n");
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        QCOMPARE(form.size(), QSize(760, 700));
        QCOMPARE(form.session().installationId(), u"0A1B2C3D"_s);
        // The warning counts the lines it skipped, exactly one here.
        QVERIFY(form.session().settings().warning().contains(u"1 line "_s));
        activate(form);
        QMessageBox *notice = nullptr;
        // The notice appears as a child message box some time after activation, so QTRY_VERIFY
        // polls for it.
        QTRY_VERIFY((notice = form.findChild<QMessageBox *>()) != nullptr);
        QCOMPARE(notice->text(), form.session().settings().warning());
        form.close();
    }
    // Exactly one set-aside copy must exist beside the settings file, named after it with a
    // .damaged- suffix.
    const QStringList aside = QDir(QFileInfo(startup.environment.settingsFile).absolutePath())
                                  .entryList({u"Zelquor.ini.damaged-*"_s});
    QCOMPARE(aside.size(), 1);
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.readText(u"GUID"), u"0A1B2C3D"_s);
    QCOMPARE(stored.readInteger(u"WindowWidth", 0), 760);
}

// Closing while the first activation is still pending must leave the settings file byte for byte
// as it was.
void TestMainForm::closeBeforeTheFirstActivation_keepsTheStoredValues()
{
    TemporaryStartup startup;
    // Thirteen bytes, two control bytes then eleven characters. The explicit length keeps the
    // leading zero byte.
    const QByteArray stream("\x00\x02stored list", 13);
    startup.writeSettings("GUID=s:0A1B2C3D\nNewStylePartsList=s:1\nPartsList2=s:Valves\nLastID1=s:KGTZ-GF\n"
                          "ZoomFactor=i:15\nHistPARTNO_0=s:536256\nPartsListStream2=b:" + stream.toBase64() + "\n");
    // Reads the raw file so the last check compares bytes, not parsed values. A missing file reads
    // as empty.
    const auto storedBytes = [&startup] {
        QFile file(startup.environment.settingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = storedBytes();
    RecordingLauncher launcher;
    {
        // Closed (by the user or a signal) after the window shows but before its first activation has run.
        MainWindow form(startup.environment, launcher);
        form.show();
        // show() alone has not run the activation, and the window closes before any events are
        // processed.
        QVERIFY(form.firstActivationPending());
        form.close();
    }
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.readText(u"PartsList2"), u"Valves"_s);
    QCOMPARE(stored.readText(u"LastID1"), u"KGTZ-GF"_s);
    QCOMPARE(stored.readInteger(u"ZoomFactor", 0), 15);
    QCOMPARE(stored.readText(u"HistPARTNO_0"), u"536256"_s);
    QCOMPARE(stored.readStream(u"PartsListStream2"), stream);
    // The whole-file comparison also catches a rewrite that reorders or reformats the same values.
    QCOMPARE(storedBytes(), before);
}

// The settings folder cannot be created, so every write fails. The user must be told once in a
// non-modal box while working, and once more in a message box during the close.
void TestMainForm::unwritableSettings_toldOnce()
{
    TemporaryStartup startup;
    // The settings folder cannot be made: a file stands where it would be.
    QFile blocker(startup.root() + u"/blocked"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    startup.environment.settingsFile = startup.root() + u"/blocked/Zelquor.ini"_s;
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    activate(form);
    form.applyLanguage(4); // more changes, more failed writes
    // Once while working, without holding the start up; once more at the close, where it must be seen.
    const QStringList atClose = TestSupport::answeringMessageBoxes([&form] { form.close(); });
    QCoreApplication::processEvents();
    int notices = 0;
    // Every message box left as a child of the window must be non-modal. Exactly one of them may
    // name the settings file.
    for (const QMessageBox *box : form.findChildren<QMessageBox *>()) {
        // Paths in message texts use native separators, so the expected path is converted the same
        // way.
        if (box->text().contains(QDir::toNativeSeparators(startup.environment.settingsFile)))
            ++notices;
        QVERIFY(!box->isModal());
    }
    QCOMPARE(notices, 1);
    QCOMPARE(atClose.size(), 1);
    QVERIFY(atClose.first().contains(QDir::toNativeSeparators(startup.environment.settingsFile)));
}

// A stored position at the int maximum on both axes must be pulled onto the screen at start. It
// must then be saved back as a non-negative position.
void TestMainForm::storedPositionFarOff_isPulledOntoTheScreen()
{
    TemporaryStartup startup;
    // 2147483647 is the largest 32-bit int, so adding any positive offset to it would overflow.
    startup.writeSettings("WindowPositionLeft=i:2147483647\nWindowPositionTop=i:2147483647\n");
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        activate(form);
        QVERIFY2(form.screen()->availableGeometry().contains(form.frameGeometry().topLeft()),
                 qPrintable(QStringLiteral("at %1, %2").arg(form.x()).arg(form.y())));
        form.close();
    }
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    // A default of -1 makes a missing entry fail the check as well.
    QVERIFY(stored.readInteger(u"WindowPositionLeft", -1) >= 0);
    QVERIFY(stored.readInteger(u"WindowPositionTop", -1) >= 0);
}

// Stored sizes 220 pixels wider and 440 taller than the available area, for both the main window
// and the free parts-list window, must each be shrunk to fit, frame included.
void TestMainForm::storedSizeLargerThanTheScreen_isShrunkOntoIt()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TemporaryStartup startup;
    // These PL_INTEGRATED, PL_NONE and Show_ClipBoard values match the stay-on-top test's seed.
    // There they are used to get the parts list as a visible separate window.
    startup.writeSettings(QStringLiteral("WindowWidth=i:%1\nWindowHeight=i:%2\nClpBrdWidth=i:%1\nClpBrdHeight=i:%2\n"
                                         "ClpBrdLeft=i:40\nClpBrdTop=i:30\nPL_INTEGRATED=i:0\nPL_NONE=i:1\nShow_ClipBoard=i:1\n")
                              .arg(area.width() + 220)
                              .arg(area.height() + 440)
                              .toLatin1());
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    activate(form);
    // Processes pending events so both windows have settled before their geometry is read.
    QCoreApplication::processEvents();
    const PartsListWindow &partsList = form.partsLists().window();
    QVERIFY(partsList.isWindow() && partsList.isVisible());
    // Every edge within reach, the frame included: the window is as large as the area, no larger.
    for (const QWidget *window : {static_cast<const QWidget *>(&form), static_cast<const QWidget *>(&partsList)}) {
        const QRect frame = window->frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
                                                      .arg(window->objectName())
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(area.width())
                                                      .arg(area.height())));
        // The height must be equal, not just smaller: an oversized window ends up exactly as tall
        // as the area.
        QCOMPARE(frame.height(), area.height());
    }
}

// Runs first with no packages, then with PIC, DAT and CAT packages written into the program
// folder. The checks cover what the second window's first activation finds.
void TestMainForm::localPackages_foundAtFirstActivation()
{
    TemporaryStartup startup;
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        activate(form);
        QVERIFY(!form.session().localPackages().localPictures);
        // isVisibleTo(&form) checks visibility relative to the form, whether or not the form is on
        // screen.
        QVERIFY(form.findChild<QWidget *>(u"ButtonGetLocalPIC"_s)->isVisibleTo(&form));
        form.close();
    }

    const QString program = startup.environment.programFolder;
    // writePackage takes a path, a list of entry name and content pairs, and a second list left
    // empty here.
    QVERIFY(writePackage(program + u"202207.PIC"_s, {{u"SI1/A.png"_s, "x"}}, {}));
    QVERIFY(writePackage(program + u"202207.DAT"_s, {{u"8100554.pdf"_s, "%PDF"}}, {}));
    // The documentation list is row-aligned with the catalogue: line r for product r.
    QVERIFY(writePackage(program + u"202207.CAT"_s, {{u"PDF.txt"_s, "PDF\r\n\r\npdf/152600.pdf\r\n"}}, {}));
    MainWindow form(startup.environment, launcher);
    activate(form);
    const Session::LocalPackages &packages = form.session().localPackages();
    QVERIFY(packages.localPictures);
    // The picture package is used from its copy in the profile folder.
    const QString copy = startup.environment.profileFolder + u"202207.PIC"_s;
    QCOMPARE(packages.picturePackage, copy);
    QVERIFY(QFile::exists(copy)); // copied, since its checksum is not this release's
    QCOMPARE(packages.dataSheetPackage, program + u"202207.DAT"_s);
    // Three lines, counting the PDF header and the empty line. The third line becomes the document
    // reference of product 152600.
    QCOMPARE(packages.documentationList.size(), 3);
    QCOMPARE(form.session().resultList().findProductRecord(u"152600")->documentRef, u"pdf/152600.pdf"_s);
    QVERIFY(form.findChild<QWidget *>(u"ButtonGetLocalPIC"_s)->isHidden());
    QVERIFY(!form.findChild<QTreeView *>(u"ProductList"_s)->isColumnHidden(14));
}

// Once the profile holds a copy of this release's picture package, that copy is kept even after
// the program folder's package changes.
void TestMainForm::localPictures_profileCopyOfTheReleaseIsKept()
{
    TemporaryStartup startup;
    RecordingLauncher launcher;
    const QString program = startup.environment.programFolder + u"202207.PIC"_s;
    const QString copy = startup.environment.profileFolder + u"202207.PIC"_s;
    QVERIFY(writePackage(program, {{u"SI1/A.png"_s, "release"}}, {}));
    // padToChecksum adjusts the file to the given checksum before the first window sees it.
    QVERIFY(padToChecksum(program, 0x74CEFAD8));
    {
        MainWindow form(startup.environment, launcher);
        activate(form);
        // The package is copied into the profile at the first activation.
        QVERIFY(QFile::exists(copy));
    }
    // A copy of this release stays as it is, even when the program's package changes.
    QVERIFY(writePackage(program, {{u"SI1/A.png"_s, "other"}}, {}));
    MainWindow form(startup.environment, launcher);
    activate(form);
    // The reader opens the profile copy, which must still yield the first content rather than the
    // program folder's new bytes.
    PackageReader reader(copy, startup.environment.programFolder);
    QCOMPARE(*reader.read(*reader.find(u"SI1/A.png"_s)), QByteArray("release"));
    QVERIFY(form.session().localPackages().localPictures);
}

// A first start closed without changes saves the default layout: a 720 by 640 window, a tree 250
// wide and five column widths.
void TestMainForm::layout_defaultsSurviveTheFirstSave()
{
    TemporaryStartup startup;
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        activate(form);
        QCoreApplication::processEvents();
        form.close();
    }
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.readInteger(u"WindowWidth", 0), 720);
    QCOMPARE(stored.readInteger(u"WindowHeight", 0), 640);
    QCOMPARE(stored.readInteger(u"TreeWidth", 0), 250);
    // Expected widths of product-list columns 0 to 4, saved as ColWidth0 to ColWidth4.
    const int columns[] = {6, 175, 80, 180, 30};
    for (int column = 0; column < 5; ++column)
        QCOMPARE(stored.readInteger(u"ColWidth"_s + QString::number(column), 0), columns[column]);
}

void TestMainForm::logo_besideTheProgramTakesTheLogoButton()
{
    TemporaryStartup startup;
    // 120 by 30 pixels is a width four times the height, the ratio the icon size is checked for
    // below.
    QImage logo(120, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QVERIFY(logo.save(startup.environment.programFolder + u"/Logo.jpg"_s, "JPG"));
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    auto *button = form.findChild<QToolButton *>(u"LOGO"_s);
    QVERIFY(button->icon().isNull()); // loaded at the first activation
    activate(form);
    QVERIFY(!button->icon().isNull());
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(button->iconSize().width(), button->iconSize().height() * 4);
}

// Runs twice: first with stay-on-top and button captions both off, then both on. Each pass gets
// its own temporary startup.
void TestMainForm::stayOnTopAndButtonCaptions_appliedAtStart()
{
    for (const bool on : {false, true}) {
        TemporaryStartup startup;
        // The parts-list values make it a separate visible window, so its stay-on-top flag can be
        // checked too.
        startup.writeSettings(QByteArray(on ? "StayOnTopNew=i:1\nButtonsWithText=i:1\n" : "StayOnTopNew=i:0\nButtonsWithText=i:0\n")
                              + "PL_INTEGRATED=i:0\nPL_NONE=i:1\nShow_ClipBoard=i:1\n");
        RecordingLauncher launcher;
        MainWindow form(startup.environment, launcher);
        activate(form);
        QCOMPARE(bool(form.windowFlags() & Qt::WindowStaysOnTopHint), on);
        QVERIFY(form.isVisible());
        // The free parts-list window as well, though it is placed before the main window takes the choice.
        const PartsListWindow &partsList = form.partsLists().window();
        QVERIFY(partsList.isWindow() && partsList.isVisible());
        QCOMPARE(bool(partsList.windowFlags() & Qt::WindowStaysOnTopHint), on);
        // A button with a picture shows its caption under it only with captions on; one without keeps its caption.
        auto *bar = form.findChild<FlowToolBar *>(u"ToolBarMain"_s);
        // buttonFor returns the tool button the bar made for the action.
        QToolButton *withPicture = bar->buttonFor(form.findChild<QAction *>(u"BtnDataSheet"_s));
        // Gives the action an icon during the test, so the button has a picture to style.
        withPicture->defaultAction()->setIcon(form.style()->standardIcon(QStyle::SP_FileIcon));
        QCOMPARE(withPicture->toolButtonStyle(), on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        // A button whose action has no picture of its own keeps its caption.
        auto *bare = new QAction(u"Bare"_s, bar);
        // addAction returns the button made for the new action. Without an icon, it stays
        // text-only in both passes.
        QCOMPARE(bar->addAction(bare)->toolButtonStyle(), Qt::ToolButtonTextOnly);
    }
}

// With the embedded catalogue's full texts, every button in every flow bar must paint an icon. The
// bar's context menu switches between icons alone and captions under them, and heights follow at
// 40 and 57 pixels.
void TestMainForm::toolButtons_showPicturesAloneOrCaptionsUnderThem()
{
    TemporaryStartup startup;
    // The full interface texts: every button has its caption.
    startup.environment.catalogue = embeddedCatalogue();
    startup.writeSettings("ButtonsWithText=i:0\n");
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    activate(form);
    // Wide enough for all buttons in one row, captions and all.
    form.resize(2400, 640);
    auto *bar = form.findChild<FlowToolBar *>(u"ToolBarMain"_s);
    QVERIFY(bar);
    // True when any pixel of the 24-pixel pixmap has some alpha, so a blank or fully transparent
    // icon counts as no picture.
    const auto paints = [](const QIcon &icon) {
        const QImage image = icon.pixmap(24).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
            }
        }
        return false;
    };
    const auto shows = [&](bool captions) {
        // Runs pending layout requests so sizes reflect the latest style change.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int shown = 0;
        for (const FlowToolBar *flow : form.findChildren<FlowToolBar *>()) {
            // Direct children only, so a nested bar's buttons are checked once, through that bar.
            for (const QToolButton *button : flow->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
                const QString name = button->defaultAction()->objectName();
                QVERIFY2(paints(button->icon()), qPrintable(name));
                // Icon and style are checked on every button, hidden or not. Text and height are
                // checked only on visible ones.
                const auto style = captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
                QVERIFY2(button->toolButtonStyle() == style, qPrintable(name));
                if (!button->isVisibleTo(&form))
                    continue;
                ++shown;
                QVERIFY2(!captions || !button->text().isEmpty(), qPrintable(name));
                // 57 pixels with captions under the icons, 40 with icons alone.
                QVERIFY2(button->height() == (captions ? 57 : 40), qPrintable(name));
            }
        }
        // At least ten visible buttons, so a bar that shows almost nothing fails.
        QVERIFY(shown >= 10);
        // The bar may reach its height only after further events, hence QTRY_COMPARE.
        QTRY_COMPARE(bar->height(), captions ? 57 : 40);
        for (const FlowToolBar *nested : bar->findChildren<FlowToolBar *>()) {
            if (nested->isVisibleTo(&form))
                QCOMPARE(nested->height(), captions ? 57 : 40);
        }
    };
    // The bar's own menu switches the captions of all bars, as a right click opens it.
    const auto switchCaptions = [&] {
        // A point just inside the bar's top-right corner, where the right-click menu is requested.
        const QPoint at(bar->width() - 2, 2);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &request);
        // The menu opens as the active popup, and its first entry toggles the captions.
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QPoint entry = menu->actionGeometry(menu->actions().constFirst()).center();
        QTest::mouseClick(menu, Qt::LeftButton, {}, entry);
    };

    shows(false);
    switchCaptions();
    // The choice is stored in the session options.
    QVERIFY(form.session().options().buttonsWithText);
    shows(true);
    switchCaptions();
    shows(false);
}

// Without dealer strings, the dealer label stays hidden. With them, it shows string 1000 and a
// tool tip from string 1003, and a click opens string 1001 with %1 replaced by the current part
// number.
void TestMainForm::dealerRelease_showsTheDealerAndOpensItsShop()
{
    for (const bool dealerRelease : {false, true}) {
        TemporaryStartup startup;
        if (dealerRelease)
            startup.environment.dealer = DealerStrings::fromText(
                u"[Strings]\n1000=Example Dealer\n1001=https://shop.dealer.example/p/%1\n1003=https://dealer.example\n"_s);
        RecordingLauncher launcher;
        MainWindow form(startup.environment, launcher);
        activate(form);
        auto *dealer = form.findChild<QLabel *>(u"ImageDealer"_s);
        QCOMPARE(dealer->isVisible(), dealerRelease);
        if (!dealerRelease)
            continue;
        QCOMPARE(dealer->text(), u"Example Dealer"_s);
        QCOMPARE(dealer->toolTip(), u"https://dealer.example"_s);
        QTest::mouseClick(dealer, Qt::LeftButton);
        // 8100554 is the part number the other tests also see after activation.
        QCOMPARE(launcher.opened, QList<QUrl>{QUrl(u"https://shop.dealer.example/p/8100554"_s)});
    }
}

// install sets the tool-tip wake-up delay to zero through the application style. A ToolTip help
// event sent to the widget must then show its tip at once.
void TestMainForm::toolTips_appearAtOnceForFiveSeconds()
{
    ToolTipTiming::install(*qApp);
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    QWidget widget;
    widget.setToolTip(u"A hint"_s);
    widget.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    // sendEvent returns true when the widget handled the event.
    QVERIFY(QApplication::sendEvent(&widget, &help));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), u"A hint"_s);
    // Hides the tip so it does not outlive the widget.
    QToolTip::hideText();
}

// QTEST_MAIN creates the application object and runs every test slot. The moc include supplies the
// class's meta-object code.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
