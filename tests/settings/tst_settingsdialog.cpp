/*
 * Checks SettingsDialog on its own: its layout per mode, the restart hint, enabled states, input
 * checks and that options come back as given. It also checks the dialog inside a MainWindow, where
 * chosen options take effect at once and survive a restart, and the toolbar menus that switch
 * button captions. init makes a fresh standalone dialog for each test and cleanup tears everything
 * down. The window tests drop that dialog and drive the one the window owns. It runs modally, so a
 * zero-delay timer queued before the opening click drives it from inside its event loop.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/ui/PartsListWindow.h"
#include "settings/ui/SettingsDialog.h"
#include "widgets/FlowToolBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void prepare_sizesByModeAndShopLink_data();
    void prepare_sizesByModeAndShopLink();
    void rangeButtons_showTheRestartHint();
    void languageList_enabledOnlyWhileLanguageIsFixed();
    void sapFields_followTheSapLinkBox();
    void waitUntilReturn_takesWholeSecondsOnly_data();
    void waitUntilReturn_takesWholeSecondsOnly();
    void browsersThatCannotStart_areShownDisabledWithAReason();
    void controls_giveBackWhatTheyWereGiven();
    void mainWindow_appliesEveryOptionAndKeepsThemOverARestart();
    void toolBarMenus_switchTheCaptionsOfAllBars();

private:
    // Check boxes and radio buttons answer on their box and caption only, not on the widget's whole width.
    static void click(QWidget *widget)
    {
        // The click lands 6 pixels from the left edge, vertically centred, where the indicator and
        // caption lie.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    }
    template<typename T> T *child(const char *name) const
    {
        // The lookup is by object name. A miss is logged by name, so a renamed widget shows up in
        // the output.
        T *found = m_dialog->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }
    void startWindow();

    // The standalone dialog used by the tests that need no main window.
    std::unique_ptr<SettingsDialog> m_dialog;
    // Provides the program folder, settings file and environment that a MainWindow is built from.
    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    // The main window of the window tests, rebuilt by startWindow to simulate a restart.
    std::unique_ptr<MainWindow> m_form;
};

void TestSettingsDialog::init()
{
    m_dialog = std::make_unique<SettingsDialog>();
}

void TestSettingsDialog::cleanup()
{
    // The window is reset before the startup environment it was built from.
    m_dialog.reset();
    m_form.reset();
    m_startup.reset();
}

void TestSettingsDialog::prepare_sizesByModeAndShopLink_data()
{
    QTest::addColumn<bool>("internal");
    QTest::addColumn<bool>("newShopLive");
    QTest::addColumn<bool>("basketShown");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("shopLinkHeight");
    // The base height is 400. Internal mode adds 71 (471), and a visible shop link adds its own
    // height: 471 + 88 = 559 internally, 400 + 63 = 463 outside.
    QTest::newRow("internal") << true << false << true << 559 << 88;
    QTest::newRow("internal, new shop live") << true << true << true << 559 << 88;
    QTest::newRow("outside, new shop live") << false << true << true << 400 << 0;
    QTest::newRow("outside, classic shop") << false << false << true << 463 << 63;
    QTest::newRow("outside, no basket") << false << false << false << 400 << 0;
    QTest::newRow("internal, no basket") << true << false << false << 471 << 0;
}

void TestSettingsDialog::prepare_sizesByModeAndShopLink()
{
    QFETCH(bool, internal);
    QFETCH(bool, newShopLive);
    QFETCH(bool, basketShown);
    QFETCH(int, height);
    QFETCH(int, shopLinkHeight);
    SettingsDialog::Mode mode;
    mode.internalMode = internal;
    mode.newShopLive = newShopLive;
    mode.basketShown = basketShown;
    m_dialog->prepare(mode);
    m_dialog->setOptions(UserOptions{});
    m_dialog->show();
    QCOMPARE(m_dialog->height(), height);
    auto *shop = child<QGroupBox>("GroupBox_ShopLink");
    QCOMPARE(shop->isVisible(), shopLinkHeight > 0);
    if (shopLinkHeight > 0) {
        QCOMPARE(shop->height(), shopLinkHeight);
        // The shop link sits directly above the alignment group, which lies 215 above the bottom.
        // Internally that is 559 - 88 - 215 = 256.
        QCOMPARE(shop->y(), height - shopLinkHeight - 215);
    }
    QCOMPARE(child<QGroupBox>("GroupBox_PL_Alignment")->y(), height - 215); // right below the shop link
    QCOMPARE(child<QGroupBox>("GroupBoxSAPConnection")->isVisible(), internal);
    QCOMPARE(child<QCheckBox>("UseSAPConnection")->isVisible(), internal);
    // Outside users shop in the public shop: no choice to offer.
    QCOMPARE(child<QRadioButton>("RB_OSP")->isVisible(), internal && shopLinkHeight > 0);
    // These widgets keep a fixed distance from the bottom, so they move with the dialog's height.
    // For example, ButtonOK lies at 559 - 80 = 479 in internal mode.
    const std::pair<const char *, int> fromBottom[] = {{"ButtonOK", 80},
                                                       {"LabelUserDomain", 80},
                                                       {"CheckBoxOutdatedProducts", 130},
                                                       {"CheckBoxStayOnTop", 110},
                                                       {"SpinEditMaxHistoryItems", 112},
                                                       {"CBBrowser", 112},
                                                       {"CBHTTPS", 90},
                                                       {"CheckBoxButtonsWithText", 70},
                                                       {"LabelUserID", 65},
                                                       {"LabelWindowsLanguageID", 50}};
    for (const auto &[name, distance] : fromBottom)
        QVERIFY2(child<QWidget>(name)->y() == height - distance, name);
}

void TestSettingsDialog::rangeButtons_showTheRestartHint()
{
    SettingsDialog::Mode mode;
    // The list was built with range 0, and the hint appears when the chosen range differs from it.
    mode.listProductRange = 0;
    m_dialog->prepare(mode);
    m_dialog->setOptions(UserOptions{});
    m_dialog->show();
    auto *hint = child<QLabel>("LabelHint");
    QVERIFY(!hint->isVisible());
    QCOMPARE(hint->text(), u"Restart application to apply changes"_s);
    // The hint must already show on the press, before the release completes the click.
    QTest::mousePress(child<QRadioButton>("WW"), Qt::LeftButton, {}, QPoint(6, 10));
    QVERIFY(hint->isVisible());
    QTest::mouseRelease(child<QRadioButton>("WW"), Qt::LeftButton, {}, QPoint(6, 10));
    // WW stands for range 2.
    QCOMPARE(m_dialog->options().productRange, 2);

    // Shown again while the chosen range still waits for the next start, not when it is the list's own.
    UserOptions chosen;
    // Range 1 still waits for the next start, so the hint shows and US is checked.
    chosen.productRange = 1;
    m_dialog->setOptions(chosen);
    QVERIFY(hint->isVisible());
    QVERIFY(child<QRadioButton>("US")->isChecked());
    // The default options check EU, the list's own range, so the hint goes away.
    m_dialog->setOptions(UserOptions{});
    QVERIFY(!hint->isVisible());
    QVERIFY(child<QRadioButton>("EU")->isChecked());
}

void TestSettingsDialog::languageList_enabledOnlyWhileLanguageIsFixed()
{
    // Five names are enough for index 3 and for index 4 chosen further down.
    m_dialog->setLanguageNames({u"AR"_s, u"BG"_s, u"CA"_s, u"CS"_s, u"DE"_s});
    auto *list = child<QComboBox>("LanguageCB_Settings");
    auto *fixed = child<QCheckBox>("OverwriteLanguage");
    for (const bool overwrite : {false, true}) {
        UserOptions options;
        options.overwriteLanguage = overwrite;
        options.overwriteLanguageIndex = 3;
        m_dialog->setOptions(options);
        m_dialog->show();
        QCOMPARE(list->isEnabled(), overwrite);
        QCOMPARE(list->currentIndex(), 3);
    }
    // The last loop pass left the box checked, so this click unchecks it and disables the list. A
    // second click enables it again.
    click(fixed);
    QVERIFY(!fixed->isChecked());
    QVERIFY(!list->isEnabled());
    click(fixed);
    QVERIFY(list->isEnabled());
    // options() reads the controls directly, so the new index shows up without pressing OK.
    list->setCurrentIndex(4);
    QCOMPARE(m_dialog->options().overwriteLanguageIndex, 4);
    QVERIFY(m_dialog->options().overwriteLanguage);
}

void TestSettingsDialog::sapFields_followTheSapLinkBox()
{
    SettingsDialog::Mode mode;
    mode.internalMode = true;
    m_dialog->prepare(mode);
    m_dialog->setOptions(UserOptions{});
    m_dialog->show();
    const char *fields[] = {"EditSAPLanguage", "ComboBoxSAPTransaction", "EditWaitUntilReturn",
                            "EditSAPDescription", "LabelSAPLanguage"};
    const auto fieldsShown = [&] {
        int shown = 0;
        for (const char *name : fields)
            shown += child<QWidget>(name)->isVisible() ? 1 : 0;
        return shown;
    };
    // The SAP fields stay hidden until the SAP box is ticked.
    QCOMPARE(fieldsShown(), 0);
    click(child<QCheckBox>("UseSAPConnection"));
    QCOMPARE(fieldsShown(), int(std::size(fields)));
    // Ticking the box shows defaults in the fields: DE, VED90 and a wait of 3 seconds.
    QCOMPARE(child<QLineEdit>("EditSAPLanguage")->text(), u"DE"_s);
    QCOMPARE(child<QComboBox>("ComboBoxSAPTransaction")->currentText(), u"VED90"_s);
    QCOMPARE(child<QLineEdit>("EditWaitUntilReturn")->text(), u"3"_s);
    // The window title is only of use on Windows: shown, but not to be edited here, and it says why.
    QVERIFY(!child<QLineEdit>("EditSAPDescription")->isEnabled());
    QVERIFY(!child<QLineEdit>("EditSAPDescription")->toolTip().isEmpty());
    QVERIFY(m_dialog->options().showSap);
    click(child<QCheckBox>("UseSAPConnection"));
    QCOMPARE(fieldsShown(), 0);

    // Options that already have showSap set show the fields without a click.
    UserOptions withSap;
    withSap.showSap = true;
    m_dialog->setOptions(withSap);
    QCOMPARE(fieldsShown(), int(std::size(fields)));
}

void TestSettingsDialog::waitUntilReturn_takesWholeSecondsOnly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("retyped");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept");

    // Only digits are kept, at most three of them. "-1.5" becomes "15" and "12345" becomes "123".
    QTest::newRow("digits") << u"3"_s << true << u"12"_s << u"12"_s << u"12"_s;
    QTest::newRow("letters") << u"3"_s << true << u"abc"_s << QString() << u"3"_s;
    QTest::newRow("letters between digits") << u"3"_s << true << u"1a2"_s << u"12"_s << u"12"_s;
    QTest::newRow("sign and decimal point") << u"3"_s << true << u"-1.5"_s << u"15"_s << u"15"_s;
    QTest::newRow("more than three digits") << u"3"_s << true << u"12345"_s << u"123"_s << u"123"_s;
    // An emptied field stores nothing new, so the stored value survives.
    QTest::newRow("emptied: the stored value stays") << u"7"_s << true << QString() << QString() << u"7"_s;
    // A stored value that is not a number is shown and saved as the default 3.
    QTest::newRow("text stored by an older version") << u"abc"_s << false << QString() << u"3"_s << u"3"_s;
}

void TestSettingsDialog::waitUntilReturn_takesWholeSecondsOnly()
{
    QFETCH(QString, stored);
    QFETCH(bool, retyped);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    SettingsDialog::Mode mode;
    mode.internalMode = true;
    m_dialog->prepare(mode);
    UserOptions options;
    options.showSap = true;
    options.waitUntilReturn = stored;
    m_dialog->setOptions(options);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    auto *edit = child<QLineEdit>("EditWaitUntilReturn");
    QVERIFY(edit->isVisible());
    // Select all and backspace clear the field, so the typed keys are the only input and rejected
    // characters are dropped as they are typed.
    if (retyped) {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
    }
    QCOMPARE(edit->text(), shown);
    // OK must close the dialog, and only then are the options read.
    QTest::mouseClick(child<QPushButton>("ButtonOK"), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->options().waitUntilReturn, kept);
}

void TestSettingsDialog::browsersThatCannotStart_areShownDisabledWithAReason()
{
    // The predicate has to be set before prepare, which builds the browser entries from it.
    m_dialog->browserStartable = [](int browser) { return browser != 3 && browser != 4; };
    m_dialog->prepare({});
    auto *browsers = child<QComboBox>("CBBrowser");
    QCOMPARE(browsers->count(), 5);
    const auto *model = qobject_cast<QStandardItemModel *>(browsers->model());
    for (int browser = 0; browser < 5; ++browser) {
        const bool startable = browser < 3;
        QCOMPARE(model->item(browser)->isEnabled(), startable);
        QCOMPARE(browsers->itemData(browser, Qt::ToolTipRole).toString().isEmpty(), startable);
    }
    QCOMPARE(browsers->itemText(3), u"Internet Explorer"_s);
    // Once Edge is installed it can be chosen.
    m_dialog->browserStartable = [](int browser) { return browser != 3; };
    // Preparing again with a new predicate updates the entries in the same model, where Edge is
    // now enabled.
    m_dialog->prepare({});
    QVERIFY(model->item(4)->isEnabled());
    // The manual version check is not there yet, and the button says so.
    auto *check = child<QPushButton>("ButtonCheckforNewVersion");
    QVERIFY(!check->isEnabled());
    QVERIFY(check->toolTip().contains(u"later version"_s));
}

void TestSettingsDialog::controls_giveBackWhatTheyWereGiven()
{
    m_dialog->setLanguageNames(QStringList(65, u"row"_s));
    SettingsDialog::Mode mode;
    mode.internalMode = true;
    m_dialog->prepare(mode);
    // The domain id 1234 is shown as "D-1234".
    m_dialog->setIdentity(1234, 5678, u"DEU-TESTER"_s);
    QCOMPARE(child<QLabel>("LabelUserDomain")->text(), u"D-1234"_s);
    QCOMPARE(child<QLabel>("LabelUserID")->text(), u"5678"_s);
    QCOMPARE(child<QLabel>("LabelWindowsLanguageID")->text(), u"DEU-TESTER"_s);

    UserOptions changed = TestSupport::everyOptionChanged();
    changed.shopUser = u"user"_s;
    changed.shopPassword = u"pass"_s;
    // Both a changed set of options and the defaults must come back from the controls unchanged.
    for (const UserOptions &options : {changed, UserOptions{}}) {
        m_dialog->setOptions(options);
        QCOMPARE(m_dialog->options(), options);
    }
    QCOMPARE(child<QLineEdit>("EditPass")->echoMode(), QLineEdit::Password);

    // Outside the company the shop choice is not the user's: what was stored stays.
    mode.internalMode = false;
    // Outside the company the dialog does not hand back useOls from the given options: options()
    // reads false.
    m_dialog->prepare(mode);
    m_dialog->setOptions(changed);
    QCOMPARE(m_dialog->options().useOls, false);
}

void TestSettingsDialog::startWindow()
{
    // The window is built over the temporary startup's environment with the recording launcher,
    // and must be shown and active.
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QVERIFY(TestSupport::showAndActivate(*m_form));
}

void TestSettingsDialog::mainWindow_appliesEveryOptionAndKeepsThemOverARestart()
{
    // Only the window's own dialog is used here.
    m_dialog.reset();
    m_startup = std::make_unique<TemporaryStartup>();
    // This domain makes the session run in internal mode, so the internal-only controls are
    // present.
    m_startup->environment.environment.insert(u"USERDOMAIN"_s, u"NORIX"_s);
    // Stores product range 0, so choosing WW later leaves a difference that waits for the restart.
    m_startup->writeSettings("LastPartNo=s:8100554\nProductRange=i:0\n");
    {
        // The pass phrases of the log-ins, beside the hosts the test points nowhere.
        QFile deployment(m_startup->environment.programFolder + u"deployment.ini"_s);
        QVERIFY(deployment.open(QIODevice::Append));
        // The secrets are appended to the deployment file beside the program.
        deployment.write("[Secrets]\nOLSUSR=user phrase\nOLSPW=password phrase\n");
    }
    startWindow();
    Session &s = m_form->session();
    QVERIFY(s.internalMode());
    const int startLanguage = s.languageIndex();
    // The new language is chosen to differ from the one the session started with.
    const int newLanguage = startLanguage == 4 ? 5 : 4;
    QVERIFY(!(m_form->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(s.linkBases().siteScheme, u"https"_s);

    const UserOptions before = s.options();
    auto *dialog = m_form->findChild<SettingsDialog *>(u"Settings"_s);
    QVERIFY(dialog);
    bool driven = false;
    // The click below opens the dialog modally and blocks until it closes. The queued lambda
    // therefore runs inside that modal loop and drives it.
    QTimer::singleShot(0, dialog, [&] {
        // A failed check below must not leave the modal dialog waiting for a user.
        const auto closeOnFailure = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        const auto find = [dialog](const char *name) {
            return dialog->findChild<QWidget *>(QString::fromLatin1(name));
        };
        const auto click = [&](const char *name) { TestSettingsDialog::click(find(name)); };
        const auto retype = [&](const char *name, const QString &text) {
            auto *edit = static_cast<QLineEdit *>(find(name));
            edit->selectAll();
            QTest::keyClicks(edit, text);
        };
        // The domain label shows "D-" followed by the session's domain id.
        QCOMPARE(dialog->findChild<QLabel *>(u"LabelUserDomain"_s)->text(),
                 u"D-"_s + QString::number(s.domainId()));
        QCOMPARE(dialog->findChild<QLabel *>(u"LabelWindowsLanguageID"_s)->text(),
                 s.environment().localeAbbreviation + u"-TESTER"_s);
        click("OverwriteLanguage");
        static_cast<QComboBox *>(find("LanguageCB_Settings"))->setCurrentIndex(newLanguage);
        click("WW");
        QVERIFY(find("LabelHint")->isVisible());
        // Each of these boxes is clicked once, which flips one option each. UseSAPConnection flips
        // showSap.
        for (const char *box :
             {"CheckBoxMatchcode", "CBLiveIDCodeSearch", "CBHTTPS", "CheckBoxOutdatedProducts", "TRS_Copy",
              "CheckBoxButtonsWithText", "CheckBoxStayOnTop", "UseSAPConnection"})
            click(box);
        // The radio button flips useOls, so the basket later reports the sales platform and not
        // the public shop.
        click("RB_OSP");
        retype("EditSAPLanguage", u"EN"_s);
        retype("EditUser", u"anna.berg"_s);
        // The password is set directly instead of typed.
        static_cast<QLineEdit *>(find("EditPass"))->setText(u"pä$$"_s);
        retype("EditWaitUntilReturn", u"5"_s);
        click("PL_LEFT");
        static_cast<QSpinBox *>(find("SpinEditMaxHistoryItems"))->setValue(25);
        static_cast<QComboBox *>(find("CBBrowser"))->setCurrentIndex(2);
        click("ButtonOK");
        // This is true only when OK closed the dialog, which also proves the lambda ran to the
        // end.
        driven = !dialog->isVisible(); // closed by its button
    });
    QToolButton *settingsButton = m_form->findChild<QToolButton *>(u"BtnSettings"_s);
    QVERIFY(settingsButton && settingsButton->isVisible());
    QVERIFY(!settingsButton->toolTip().isEmpty());
    QTest::mouseClick(settingsButton, Qt::LeftButton);
    QVERIFY(driven);
    QVERIFY(!dialog->isVisible());

    const UserOptions chosen = s.options();
    QVERIFY(chosen.overwriteLanguage);
    QCOMPARE(chosen.overwriteLanguageIndex, newLanguage);
    QCOMPARE(chosen.productRange, 2);
    // Every check box the user clicked turned over.
    for (bool UserOptions::*flag :
         {&UserOptions::matchcode, &UserOptions::liveIdSearch, &UserOptions::forceHttps,
          &UserOptions::outdatedProducts, &UserOptions::otrs, &UserOptions::buttonsWithText,
          &UserOptions::stayOnTop, &UserOptions::showSap, &UserOptions::useOls})
        QCOMPARE(chosen.*flag, !(before.*flag));
    QCOMPARE(chosen.sapLanguage, u"EN"_s);
    QCOMPARE(chosen.shopUser, u"anna.berg"_s);
    QCOMPARE(chosen.shopPassword, u"pä$$"_s);
    QCOMPARE(chosen.waitUntilReturn, u"5"_s);
    QCOMPARE(chosen.partsListPlacement, PartsListPlacement::Left);
    QCOMPARE(chosen.maxHistoryItems, 25);
    QCOMPARE(chosen.browser, 2);

    // In effect at once: the language, https, stay on top for both windows, captions, the placement.
    QCOMPARE(s.languageIndex(), newLanguage);
    QCOMPARE(m_form->findChild<QComboBox *>(u"LanguageCB"_s)->currentIndex(), newLanguage);
    // forceHttps was flipped, so the site scheme changes from https to http at once.
    QCOMPARE(s.linkBases().siteScheme, u"http"_s);
    QVERIFY(m_form->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(m_form->isVisible());
    PartsListWindow &partsList = m_form->partsLists().window();
    QVERIFY(partsList.isWindow());
    QVERIFY(partsList.isVisible());
    QVERIFY(partsList.windowFlags() & Qt::WindowStaysOnTopHint);
    // Placed left, the parts list's frame ends one pixel before the main window's frame begins.
    QCOMPARE(partsList.frameGeometry().topRight() + QPoint(1, 0), m_form->frameGeometry().topLeft());
    auto *bar = m_form->findChild<FlowToolBar *>(u"ToolBarMain"_s);
    QToolButton *withPicture = bar->buttonFor(m_form->findChild<QAction *>(u"BtnDataSheet"_s));
    // The button gets an icon, so it has both picture and text for the style check.
    withPicture->defaultAction()->setIcon(m_form->style()->standardIcon(QStyle::SP_FileIcon));
    QCOMPARE(withPicture->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // The internal user chose the sales platform: the basket says so.
    QVERIFY(!s.publicShop());
    // The list keeps the range it was built with until the next start.
    QCOMPARE(s.productRange(), 0);

    // Closed by other means, the dialog keeps what was changed all the same.
    QTimer::singleShot(0, dialog, [&] {
        click(dialog->findChild<QCheckBox *>(u"CheckBoxStayOnTop"_s));
        dialog->reject();
    });
    QTest::mouseClick(settingsButton, Qt::LeftButton);
    // stayOnTop was on, the click turned it off, and Cancel did not undo it, so both windows lose
    // the hint.
    QVERIFY(!s.options().stayOnTop);
    QVERIFY(!(m_form->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(!(partsList.windowFlags() & Qt::WindowStaysOnTopHint));

    // Closing and rebuilding the window over the same startup folder simulates a restart.
    UserOptions expected = s.options();
    m_form->close();
    m_form.reset();
    startWindow();
    const Session &again = m_form->session();
    // The log-in came back through its encrypted form.
    QCOMPARE(again.options(), expected);
    // The settings file does not hold the user name in plain text under OLSUSR.
    SettingsStore stored(m_startup->environment.settingsFile);
    QVERIFY(stored.open());
    QVERIFY(!stored.readText(u"OLSUSR").contains(u"anna"_s));
    // After the restart the range chosen earlier is the list's own.
    QCOMPARE(again.productRange(), 2);
    QCOMPARE(again.languageIndex(), newLanguage);
    QCOMPARE(again.linkBases().siteScheme, u"http"_s);
    QVERIFY(m_form->partsLists().window().isWindow());
    QVERIFY(!(m_form->windowFlags() & Qt::WindowStaysOnTopHint));
}

void TestSettingsDialog::toolBarMenus_switchTheCaptionsOfAllBars()
{
    m_dialog.reset();
    m_startup = std::make_unique<TemporaryStartup>();
    startWindow();
    auto *bar = m_form->findChild<FlowToolBar *>(u"ToolBarMain"_s);
    QToolButton *button = bar->buttonFor(m_form->findChild<QAction *>(u"BtnDataSheet"_s));
    button->defaultAction()->setIcon(m_form->style()->standardIcon(QStyle::SP_FileIcon));
    QVERIFY(!m_form->session().options().buttonsWithText);
    // The bar's own menu: one entry, showing the state.
    emit bar->customContextMenuRequested(QPoint(5, 5));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = bar->findChild<QMenu *>()) && menu->isVisible());
    // Each bar's entry is named MNUButtonsWithText followed by a number.
    QAction *entry = menu->actions().value(0);
    QVERIFY(entry->objectName().startsWith(u"MNUButtonsWithText"_s));
    QVERIFY(entry->isCheckable() && !entry->isChecked());
    // The menu is closed first, so no popup stays open while the entry is triggered.
    menu->close();
    entry->trigger();
    QVERIFY(m_form->session().options().buttonsWithText);
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Every bar's entry follows, and the dialog shows it too.
    const QList<QAction *> entries = m_form->findChildren<QAction *>(QRegularExpression(u"^MNUButtonsWithText\\d+$"_s));
    QVERIFY(entries.size() >= 3);
    for (QAction *other : entries)
        QVERIFY2(other->isChecked(), qPrintable(other->objectName()));
    std::optional<bool> boxTicked;
    auto *dialog = m_form->findChild<SettingsDialog *>(u"Settings"_s);
    QVERIFY(dialog);
    // The dialog opens modally, so it is read and then rejected from a queued lambda.
    QTimer::singleShot(0, dialog, [&] {
        if (auto *box = dialog->findChild<QCheckBox *>(u"CheckBoxButtonsWithText"_s))
            boxTicked = box->isChecked();
        dialog->reject();
    });
    QTest::mouseClick(m_form->findChild<QToolButton *>(u"BtnSettings"_s), Qt::LeftButton);
    QCOMPARE(boxTicked, std::optional(true));
    QVERIFY(m_form->session().options().buttonsWithText);
    // Unticking through the last bar's entry turns the option off and unchecks the first bar's
    // entry too.
    entries.last()->trigger();
    QVERIFY(!m_form->session().options().buttonsWithText);
    QVERIFY(!entry->isChecked());
}

// A full application object, since these tests create widgets.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
