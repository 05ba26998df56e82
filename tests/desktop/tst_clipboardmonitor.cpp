/*
 * Drives a real MainWindow through the system clipboard to check how copies from other programs
 * select a product and trigger follow-ups. init gives each test a fresh temporary startup, and
 * start writes the test's settings, builds the window against that startup's environment and a
 * recording launcher, and shows and activates it. copy then puts text, optionally marked as
 * concealed, on the clipboard and waits. The tests read the shown part number, the clipboard, the
 * textCopied signal, the menu ticks and the stored settings. Checks that something happened poll
 * with QTRY, while checks that nothing happened rely on the fixed waits.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "desktop/ClipboardMarks.h"
#include "desktop/ui/ActionDispatcher.h"
#include "desktop/ui/ClipboardMonitor.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/ui/PartsListWindow.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

class TestClipboardMonitor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copies_selectTheirProduct_data();
    void copies_selectTheirProduct();
    void copyBack_isNotSearchedAgainAndWaitsForTheTick();
    void ignored_whenOffConcealedModalOrTooLong();
    void returnActions_runInTheListAndStopWithTheirButton();
    void menus_keepTheirMarksOverARestart();
    void manyChangesASecond_endWithTheLast();
    void followUpsNotBuilt_changeNothingElse();
    void ctrlKey_ignoresOnlyTheCopyItMakes();
    void followUpsNotBuilt_areShownDisabledAndKeepTheirTicks();

private:
    // The default settings open the window on part number 1234, which the tests treat as the
    // unchanged state.
    void start(const QByteArray &settings = "ProductRange=i:2\nLastPartNo=s:1234\n");
    // Another program's copy, and the wait the monitor allows it.
    void copy(const QString &text, const QByteArray &concealed = {});
    QString shown() const { return m_form->detail().shownPartNo(); }
    // Looked up at each call, so it follows whichever window m_form holds at the time.
    ClipboardMonitor *monitor() const { return m_form->findChild<ClipboardMonitor *>(); }

    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindow> m_form;
};

void TestClipboardMonitor::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
}

void TestClipboardMonitor::cleanup()
{
    // The window goes first, while the startup whose environment it was built from still exists.
    m_form.reset();
    m_startup.reset();
}

void TestClipboardMonitor::start(const QByteArray &settings)
{
    m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QVERIFY(TestSupport::showAndActivate(*m_form));
}

void TestClipboardMonitor::copy(const QString &text, const QByteArray &concealed)
{
    // The clipboard takes ownership of the QMimeData given to setMimeData, so it is not deleted
    // here.
    auto *data = new QMimeData;
    data->setText(text);
    // The KDE password-manager hint marks the copy as concealed.
    if (!concealed.isEmpty())
        data->setData(u"x-kde-passwordManagerHint"_s, concealed);
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::qWait(40);
    // A busy machine can end the wait before the monitor's short timer had its turn: the checks
    // that nothing happened would then pass unseen.
    QCoreApplication::processEvents();
}

void TestClipboardMonitor::copies_selectTheirProduct_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("partNo");
    // A leading zero is dropped, so 0536256 selects 536256.
    QTest::newRow("leading zero") << u"0536256"_s << u"536256"_s;
    QTest::newRow("label and TAB from a spreadsheet") << u"No\t536256\r\n"_s << u"536256"_s;
    // The type code alone, with brackets and spaces around it, finds its product 536256.
    QTest::newRow("type code in brackets") << u" (KRNU-10-25-P-A) "_s << u"536256"_s;
}

void TestClipboardMonitor::copies_selectTheirProduct()
{
    QFETCH(QString, copied);
    QFETCH(QString, partNo);
    start();
    // Starting on 1234 shows that the copy, not the start, made the change.
    QCOMPARE(shown(), u"1234"_s);
    copy(copied);
    QTRY_COMPARE(shown(), partNo);
    QVERIFY2(m_form->windowTitle().startsWith(u"536256 - KRNU-10-25-P-A"_s), qPrintable(m_form->windowTitle()));
    // The window's focus, whether or not the window is active.
    QCOMPARE(m_form->focusWidget(), m_form->findChild<QTreeView *>(u"ProductList"_s));
}

void TestClipboardMonitor::copyBack_isNotSearchedAgainAndWaitsForTheTick()
{
    // CB_Type ticks copying the type code back after each hit.
    start("ProductRange=i:2\nLastPartNo=s:1234\nCB_Type=s:1\n");
    QClipboard *clipboard = QGuiApplication::clipboard();
    QVERIFY(monitor());
    QSignalSpy handedOn(monitor(), &ClipboardMonitor::textCopied);
    copy(u"536256"_s);
    QTRY_COMPARE(shown(), u"536256"_s);
    // The type code went back; the program's own copy is no search of its own.
    QCOMPARE(clipboard->text().trimmed(), u"KRNU-10-25-P-A"_s);
    // The copy-back changed the clipboard too, yet only the outside copy was handed on.
    QCOMPARE(handedOn.size(), 1);
    // A second hit before the tick: selected, nothing copied back.
    copy(u"1234"_s);
    QTRY_COMPARE(shown(), u"1234"_s);
    // The clipboard still holds the copied 1234, so no copy-back ran within the tick.
    QCOMPARE(clipboard->text(), u"1234"_s);
    QCOMPARE(handedOn.size(), 2);
    // After the tick the follow-ups run again.
    QTest::qWait(1100);
    copy(u"536256"_s);
    QTRY_COMPARE(clipboard->text().trimmed(), u"KRNU-10-25-P-A"_s);
}

void TestClipboardMonitor::ignored_whenOffConcealedModalOrTooLong()
{
    start();
    // A copy marked as concealed selects nothing.
    copy(u"536256"_s, "secret");
    QCOMPARE(shown(), u"1234"_s);
    // The number padded with 400 spaces is too long and is not searched.
    copy(u"536256"_s + QString(400, u' '));
    QCOMPARE(shown(), u"1234"_s);
    {
        // The dialog lives only in this block, so it is gone before the later copies.
        QDialog modal(m_form.get());
        modal.setModal(true);
        modal.show();
        QTRY_VERIFY(QApplication::activeModalWidget());
        copy(u"536256"_s);
        QCOMPARE(shown(), u"1234"_s);
    }
    // Monitoring switched off by its button; on again, copies count again.
    auto *button = m_form->findChild<QToolButton *>(u"BtnClipBrdMonitoring"_s);
    QVERIFY(button->isChecked());
    button->click();
    QVERIFY(!button->isChecked());
    // The toolbar button and the menu action stay in step.
    QVERIFY(!m_form->findChild<QAction *>(u"ClipboardMonitoringOnOff"_s)->isChecked());
    copy(u"536256"_s);
    QCOMPARE(shown(), u"1234"_s);
    button->click();
    copy(u"0536256"_s);
    QTRY_COMPARE(shown(), u"536256"_s);
}

void TestClipboardMonitor::returnActions_runInTheListAndStopWithTheirButton()
{
    // RET_PartNo ticks copying the part number on Return, and the window opens on 536256.
    start("ProductRange=i:2\nLastPartNo=s:536256\nRET_PartNo=s:1\n");
    // Cleared first so the check sees only what Return copied.
    QGuiApplication::clipboard()->clear();
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"536256"_s);
    // Switched off by the button, Return does nothing.
    m_form->findChild<QToolButton *>(u"ButtonActionOnReturn"_s)->click();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(list, Qt::Key_Return);
    // A check that nothing happened needs a fixed wait, as QTRY would pass at once.
    QTest::qWait(50);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void TestClipboardMonitor::menus_keepTheirMarksOverARestart()
{
    start();
    // Both lookups go by object name at each call, so after the restart they find the new window's
    // actions.
    const auto item = [this](const char *name) { return m_form->findChild<QAction *>(QString::fromLatin1(name)); };
    const auto groupMark = [this](const char *name) {
        // A submenu's own action marks its group: off while copy-back sits at CB_DoNothing, on
        // once CB_Photo is ticked.
        return m_form->findChild<QMenu *>(QString::fromLatin1(name))->menuAction()->isChecked();
    };
    QVERIFY(item("CB_DoNothing")->isChecked());
    QVERIFY(!groupMark("CB_Copybacktoclipboard"));
    item("CB_Symbol")->trigger();
    item("CB_Photo")->trigger();
    item("DO_Datasheet")->trigger();
    item("MNU_WindowFlash")->trigger();
    item("RET_Search")->trigger();
    item("RET_Symbol")->trigger();
    // CB_ entries exclude each other: ticking Photo after Symbol leaves only Photo.
    QVERIFY(item("CB_Photo")->isChecked() && !item("CB_Symbol")->isChecked() && !item("CB_DoNothing")->isChecked());
    QVERIFY(groupMark("CB_Copybacktoclipboard") && groupMark("DO_DirectlyOpen") && !groupMark("AT_Addto"));
    QVERIFY(groupMark("RET_CopyToClip"));
    m_form->close();
    m_form.reset();
    // Built from the same environment, the new window can take its ticks only from what the first
    // one stored.
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    for (const char *name : {"CB_Photo", "DO_Datasheet", "RET_Symbol"})
        QVERIFY2(item(name)->isChecked(), name);
    for (const char *name : {"CB_Symbol", "MNU_WindowFlash", "RET_Search", "RET_NoAction"})
        QVERIFY2(!item(name)->isChecked(), name);
    QVERIFY(groupMark("DO_DirectlyOpen"));
}

void TestClipboardMonitor::manyChangesASecond_endWithTheLast()
{
    start();
    QVERIFY(monitor());
    QSignalSpy handedOn(monitor(), &ClipboardMonitor::textCopied);
    // Fifty changes a second from another program, pictures and file lists among them with
    // the text form they often carry; the last is 536256.
    for (int n = 0; n < 50; ++n) {
        auto *data = new QMimeData;
        if (n % 10 == 3) {
            data->setImageData(QImage(8, 8, QImage::Format_RGB32));
            data->setText(u"8100554"_s);
        } else if (n % 10 == 7) {
            data->setUrls({QUrl::fromLocalFile(u"/tmp/list.ZL+"_s)});
            data->setText(u"8100554"_s);
        } else {
            data->setText(n % 2 ? u"536256"_s : u"1234"_s);
        }
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::qWait(20);
    }
    QTRY_COMPARE(shown(), u"536256"_s);
    // Pictures and file lists are never handed on as text.
    for (const QList<QVariant> &handed : std::as_const(handedOn)) {
        const QString text = handed.at(0).toString();
        // 8100554 came only with pictures and file lists, so its absence shows they were skipped.
        QVERIFY2(text == u"536256" || text == u"1234", qPrintable(text));
    }
    // Changes faster than the program looks make one read, of the last.
    handedOn.clear();
    // Three changes with no wait between them; 01234 loses its leading zero and shows as 1234.
    for (const QString &text : {u"536256"_s, u"8100554"_s, u"01234"_s}) {
        auto *data = new QMimeData;
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    QTRY_COMPARE(shown(), u"1234"_s);
    // Gives any late extra read time to arrive before the count.
    QTest::qWait(40);
    QCOMPARE(handedOn.size(), 1);
    QCOMPARE(handedOn.at(0).at(0).toString(), u"01234"_s);
    QVERIFY(m_form->isVisible());
}

void TestClipboardMonitor::followUpsNotBuilt_changeNothingElse()
{
    // Ticked follow-ups whose features this version lacks, beside one it has: a hit and Return
    // run the one, and the others run nothing in their stead (the free parts-list window, whose
    // toggle is the window's first action, stays as it is).
    start("ProductRange=i:2\nLastPartNo=s:1234\nPL_INTEGRATED=s:0\nPL_RIGHT=s:1\nCB_PartNo=s:1\n"
          "AT_ShippingDate=s:1\n"
          "RET_Search=s:0\nRET_VED90=s:1\nRET_PDM=s:1\nRET_ShippingDate=s:1\n");
    ActionDispatcher *actions = m_form->actions();
    QVERIFY(actions);
    // Two follow-ups report not available and the rest available, so the ticked settings cover
    // both kinds.
    for (const FollowUp followUp : {FollowUp::DeliveryDateService, FollowUp::OpenProductDataManagement})
        QVERIFY2(!actions->isAvailable(followUp), qPrintable(QString::number(int(followUp))));
    for (const FollowUp followUp : {FollowUp::CopyPartNo, FollowUp::CopyLineDrawing, FollowUp::OpenDataSheet,
                                    FollowUp::AddToPartsList, FollowUp::CopyFullInformation, FollowUp::MailTableLine,
                                    FollowUp::Search, FollowUp::OpenLocalCad, FollowUp::AddToDrawing,
                                    FollowUp::DeliveryDate})
        QVERIFY(actions->isAvailable(followUp));

    PartsListWindow &lists = m_form->partsLists().window();
    // ShowPartslist toggles, so it is triggered only when the window is hidden.
    if (!lists.isVisible())
        m_form->findChild<QAction *>(u"ShowPartslist"_s)->trigger();
    QTRY_VERIFY(lists.isWindow() && lists.isVisible());
    const auto linesInLists = [this] {
        int lines = 0;
        // Parts lists are numbered from 1 to PartsLists::Count.
        for (int n = 1; n <= PartsLists::Count; ++n)
            lines += int(m_form->session().partsLists().list(n).lines.size());
        return lines;
    };
    const int lines = linesInLists();
    // Nothing launched, no parts-list lines added, and the free parts-list window still shown.
    const auto nothingElseHappened = [&] {
        QVERIFY(m_launcher.opened.isEmpty());
        QVERIFY(m_launcher.started.isEmpty());
        QCOMPARE(linesInLists(), lines);
        QVERIFY(lists.isVisible());
    };
    copy(u"0536256"_s);
    QTRY_COMPARE(shown(), u"536256"_s);
    // CB_PartNo copies the part number back, the one ticked follow-up able to run.
    QTRY_COMPARE(QGuiApplication::clipboard()->text().trimmed(), u"536256"_s);
    nothingElseHappened();
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QTest::qWait(50);
    nothingElseHappened();
    QCOMPARE(shown(), u"536256"_s);
}

void TestClipboardMonitor::ctrlKey_ignoresOnlyTheCopyItMakes()
{
    start();
    auto *search = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    search->setFocus();
    // Ctrl+C in the search field: the copy follows at once and is no search.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Control);
    copy(u"536256"_s);
    QCOMPARE(shown(), u"1234"_s);
    // Ctrl+A in the field, or Ctrl+click in the list, and a copy in another program much later: searched.
    for (QWidget *where : {static_cast<QWidget *>(search), static_cast<QWidget *>(m_form->findChild<QTreeView *>(u"ProductList"_s))}) {
        where->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Control);
        // Waiting CtrlKeyMs plus 100 ms lets the Control mark run out, so the later copy counts.
        QTest::qWait(ClipboardMarks::CtrlKeyMs + 100);
        // Alternating keeps each copy a visible change: 536256 in the first round, from 1234, then
        // 1234.
        const QString other = shown() == u"536256" ? u"1234"_s : u"536256"_s;
        copy(other);
        QTRY_COMPARE(shown(), other);
    }
}

void TestClipboardMonitor::followUpsNotBuilt_areShownDisabledAndKeepTheirTicks()
{
    start("ProductRange=i:2\nLastPartNo=s:1234\nRET_VED90=s:1\nAT_ShippingDate=s:1\n");
    const auto entry = [this](const char *name) { return m_form->findChild<QAction *>(QString::fromLatin1(name)); };
    // The entries for follow-ups not built are disabled and explain themselves in their tooltip.
    for (const char *name : {"RET_VED90", "RET_PDM"}) {
        QVERIFY2(entry(name) && !entry(name)->isEnabled(), name);
        QCOMPARE(entry(name)->toolTip(), u"Not available yet"_s);
    }
    // Every other listed entry stays enabled, the ticked AT_ShippingDate among them.
    for (const char *name : {"ClipboardMonitoringOnOff", "AT_Partslist", "AT_OnlineBasket", "DO_Datasheet",
                             "CB_PartNo", "CB_DoNothing", "MNU_WindowFlash", "RET_Enabled", "RET_Search",
                             "RET_PDF", "RET_CAD", "RET_PL", "RET_PartNo", "RET_NoAction", "AT_Draftix", "DO_LocalCAD",
                             "RET_Draftix", "AT_ShippingDate", "RET_ShippingDate"})
        QVERIFY2(entry(name) && entry(name)->isEnabled(), name);

    // In the open menu the entry explains itself, and a click on it leaves the stored tick as it is.
    auto *menu = m_form->findChild<QMenu *>(u"PopupMenuActionOnReturn"_s);
    menu->popup(m_form->mapToGlobal(QPoint(20, 20)));
    QTRY_VERIFY(menu->isVisible());
    QAction *ved90 = entry("RET_VED90");
    QVERIFY(ved90->isChecked());
    const QPoint at = menu->actionGeometry(ved90).center();
    // The tooltip event is sent straight to the menu at the entry's centre, where hovering would
    // raise it.
    QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
    QApplication::sendEvent(menu, &help);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), u"Not available yet"_s);
    QToolTip::hideText();
    // Clicking the disabled entry leaves its tick as it was.
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    QVERIFY(ved90->isChecked());
    menu->close();

    m_form->close();
    // After close the settings file still holds both ticks.
    SettingsStore stored(m_startup->environment.settingsFile);
    QVERIFY(stored.open());
    QVERIFY(stored.readBool(u"RET_VED90", false));
    QVERIFY(stored.readBool(u"AT_ShippingDate", false));
}

// A full application is needed for the windows, menus and clipboard.
QTEST_MAIN(TestClipboardMonitor)
#include "tst_clipboardmonitor.moc"
