/*
 * Drives a whole MainWindow, built over a temporary startup environment and a RecordingLauncher,
 * to check the history button, its menu and the recorder from the user's side. Each test passes
 * settings text to start, either just the product range or also stored history slots. It then
 * shortens the recorder's wait to 100 ms and types into EditID1 so the window shows a product.
 * History counts are polled with QTRY_ macros because recording happens on the recorder's timer.
 * init creates the environment before each test, and cleanup destroys the window before the
 * environment it was built on.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "product/ui/HistoryMenu.h"
#include "settings/SettingsTable.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

class TestHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shownProducts_areRecordedNewestFirstAndComeBack();
    void menuClosedWithoutChoice_recordsNothingUntilTheNextDisplay();
    void entries_surviveARestart_deleteRemovesThemForGood();
    void startupProduct_entryBringsItBack();
    void longHistory_scrollsWithinTheScreen();

private:
    // Settings are written only when given, and before the window is built, because the window
    // reads them when it is constructed.
    void start(const QByteArray &settings = {});
    // Closes, destroys and rebuilds the window over the same settings file, so a test sees what a
    // new run reads back.
    void restart();
    // Looks up the HistoryMenu again on every call, so it still finds the current one after
    // restart replaces the window.
    HistoryMenu &history() const { return *m_form->findChild<HistoryMenu *>(); }
    QLineEdit *edit(const char *name) const { return m_form->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    void search(const QString &text);
    // The menu's captions without their times, which are checked for form only.
    QStringList entries() const;
    // 100 ms keeps each recording well inside the default QTRY timeout.
    void shortenWait() { history().recorder().setInterval(std::chrono::milliseconds(100)); }
    // Opens the history with its button and clicks entry `entry` from the top, as a user does.
    void choose(int entry);

    // Created in init and reset in cleanup after m_form, because the window uses its environment.
    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindow> m_form;
};

void TestHistoryWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
}

void TestHistoryWindow::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

void TestHistoryWindow::start(const QByteArray &settings)
{
    if (!settings.isEmpty())
        m_startup->writeSettings(settings);
    // The settings file must already hold the test's entries here, since the window is built
    // straight from the environment.
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QVERIFY(TestSupport::showAndActivate(*m_form));
}

void TestHistoryWindow::restart()
{
    // Closing before reset lets the window run its close handling as on a user's close. The
    // restart tests then check what a new window reads back.
    m_form->close();
    m_form.reset();
    start();
}

void TestHistoryWindow::search(const QString &text)
{
    // Clearing first stops the new text from being appended to the previous search, since
    // keyClicks types one character at a time into the field.
    edit("EditID1")->clear();
    QTest::keyClicks(edit("EditID1"), text);
}

QStringList TestHistoryWindow::entries() const
{
    // Matches "[hh:mm]" and three spaces at the start. It is static, so the pattern is built once
    // for all calls.
    static const QRegularExpression time(u"^\\[\\d\\d:\\d\\d\\]   "_s);
    QStringList texts;
    for (const QAction *action : history().menu()->actions()) {
        QString text = action->text();
        if (!time.match(text).hasMatch())
            return {u"bad caption: "_s + text};
        // remove strips the matched time, leaving "partNo<tab>display" to compare.
        texts << text.remove(time);
    }
    return texts;
}

void TestHistoryWindow::shownProducts_areRecordedNewestFirstAndComeBack()
{
    // ProductRange=i:2 makes the window open on a product, 8100554, which the shortened wait then
    // records as the first entry.
    start("ProductRange=i:2\n");
    auto *button = m_form->findChild<QToolButton *>(u"ButtonHistory"_s);
    QCOMPARE(button->parentWidget()->objectName(), u"PanelTop"_s);
    // Nothing is recorded before shortenWait, since the start product is still waiting out the
    // normal interval.
    QVERIFY(entries().isEmpty());
    shortenWait();
    QTRY_COMPARE(history().history().count(), 1); // the product shown at start
    // value(0) gives an empty string if the list is empty, so the startsWith check below fails
    // with a readable message.
    const QString atStart = entries().value(0);
    QVERIFY2(atStart.startsWith(u"8100554\t"_s), qPrintable(atStart));

    search(u"KRNU-10-25-P-A"_s);
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QVERIFY(!edit("EditID2")->isHidden()); // a product with a second identification line
    // The second line is set before the wait ends, so the recorded entry carries X1.
    edit("EditID2")->setText(u"X1"_s);
    QTRY_COMPARE(history().history().count(), 2);
    // Searched by part number: the type code stands for it.
    search(u"1234"_s);
    QTRY_COMPARE(history().history().count(), 3);
    // Three entries, newest first: the part-number search shows as its type code, and the start
    // product is last.
    QCOMPARE(entries(), QStringList({u"1234\tKDV-1/8-B"_s, u"536256\tKRNU-10-25-P-A⏹X1"_s, atStart}));

    // The menu opens below the button.
    button->click();
    QTRY_VERIFY(history().menu()->isVisible());
    // The menu's top-left corner must match the button's bottom-left corner in global coordinates.
    QCOMPARE(history().menu()->geometry().topLeft(), button->mapToGlobal(QPoint(0, button->height())));
    // The menu is hidden and the action triggered directly, so the choice does not depend on mouse
    // position.
    history().menu()->hide();
    history().menu()->actions().at(1)->trigger();
    QCOMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QCOMPARE(edit("EditID1")->text(), u"KRNU-10-25-P-A"_s);
    QCOMPARE(edit("EditID2")->text(), u"X1"_s);
    // Shown again, and recorded again since it is not the last one recorded.
    QTRY_COMPARE(history().history().count(), 4);
    QCOMPARE(entries().value(0), u"536256\tKRNU-10-25-P-A⏹X1"_s);

    // The entry recorded for a part-number search selects by its type code.
    history().menu()->actions().at(1)->trigger();
    QCOMPARE(m_form->detail().shownPartNo(), u"1234"_s);
    QCOMPARE(edit("EditID1")->text(), u"KDV-1/8-B"_s);
}

void TestHistoryWindow::menuClosedWithoutChoice_recordsNothingUntilTheNextDisplay()
{
    start("ProductRange=i:2\n");
    shortenWait();
    QTRY_COMPARE(history().history().count(), 1);
    search(u"KRNU-10-25-P-A"_s);
    // Opening the history holds the recorder. Closing it without a choice keeps that hold, so the
    // KRNU display is never recorded.
    history().popup();
    history().menu()->hide();
    // 500 ms is five shortened intervals, long enough for any recording that the hold did not
    // block.
    QTest::qWait(500);
    QCOMPARE(history().history().count(), 1);
    // A new display ends the hold, so KQMT-6 (part 547965) is recorded as the second entry.
    search(u"KQMT-6"_s);
    QTRY_COMPARE(history().history().count(), 2);
    QVERIFY(entries().value(0).startsWith(u"547965\t"_s));
}

void TestHistoryWindow::choose(int entry)
{
    auto *button = m_form->findChild<QToolButton *>(u"ButtonHistory"_s);
    // A real mouse click on the button, not a direct trigger, so the popup opens the way a user
    // opens it.
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu *menu = history().menu();
    QTRY_VERIFY(menu->isVisible());
    QAction *action = menu->actions().value(entry);
    QVERIFY(action);
    // actionGeometry is in the menu's own coordinates, which is what mouseClick on the menu
    // expects.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // Waiting until the menu closes means the chosen entry has been handled before the caller
    // checks the window.
    QTRY_VERIFY(!menu->isVisible());
}

void TestHistoryWindow::entries_surviveARestart_deleteRemovesThemForGood()
{
    // The limit is the number of entries: the newest one is stored and read like the others.
    start("ProductRange=i:2\nMaxHistoryItems=i:2\nHistPARTNO_0=s:152600\nHistTYPE_0=s:KGTZ-GF-12-20-P-A\n"
          "HistID1_0=s:\nHistID2_0=s:\nHistTIMESTAMP_0=s:09:15\n");
    // The stored entry is listed with its stored time as soon as the window opens, before the
    // recorder has run.
    QCOMPARE(history().menu()->actions().value(0)->text(), u"[09:15]   152600\tKGTZ-GF-12-20-P-A"_s);
    shortenWait();
    search(u"KRNU-10-25-P-A"_s);
    QTRY_COMPARE(history().history().count(), 2);
    const QStringList before = entries();

    restart();
    // Captions without their times must match after the restart, so both entries were written to
    // and read back from the settings file.
    QCOMPARE(entries(), before);

    // "Delete History" from the button's context menu.
    auto *button = m_form->findChild<QToolButton *>(u"ButtonHistory"_s);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, button->rect().center(),
                                 button->mapToGlobal(button->rect().center()));
    // sendEvent delivers the right-click synchronously, which opens the button's context menu
    // before the next line runs.
    QCoreApplication::sendEvent(button, &rightClick);
    auto *context = m_form->findChild<QMenu *>(u"PopupMenuHistoryButton"_s);
    QTRY_VERIFY(context->isVisible());
    QAction *deleteAll = m_form->findChild<QAction *>(u"MnuDeleteHistory"_s);
    QTest::mouseClick(context, Qt::LeftButton, {}, context->actionGeometry(deleteAll).center());
    QVERIFY(history().menu()->actions().isEmpty());
    // The entries are gone from both the menu and the session's history list.
    QVERIFY(m_form->session().history().isEmpty());
    // Gone from the store at once, not only at the next close.
    SettingsStore stored(m_startup->environment.settingsFile);
    QVERIFY(stored.open());
    // The 99 passed here is the most entries it asks for, which is more than this test ever
    // stores.
    QVERIFY(SettingsTable::readHistory(stored, 99).isEmpty());
    restart();
    QCOMPARE(entries(), QStringList());
}

void TestHistoryWindow::startupProduct_entryBringsItBack()
{
    start("ProductRange=i:2\n");
    const QString typeCode = m_form->findChild<QLabel *>(u"LabelTypeCode"_s)->text();
    QVERIFY(!typeCode.isEmpty());
    // The start product is shown with an empty search field, so its entry is recorded under its
    // type code.
    QVERIFY(edit("EditID1")->text().isEmpty()); // the product of the last run, shown without a search text
    shortenWait();
    QTRY_COMPARE(history().history().count(), 1);
    search(u"KRNU-10-25-P-A"_s);
    QTRY_COMPARE(history().history().count(), 2);

    // Entry 1 is the older start product, because the KRNU search now heads the list.
    choose(1);
    QCOMPARE(m_form->detail().shownPartNo(), u"8100554"_s);
    // Choosing the entry fills EditID1 with the type code the label showed at start.
    QCOMPARE(edit("EditID1")->text(), typeCode);
}

void TestHistoryWindow::longHistory_scrollsWithinTheScreen()
{
    // 99 entries, the oldest (slot 0) another product than the rest.
    QByteArray settings = "ProductRange=i:2\nMaxHistoryItems=i:99\n";
    // Each slot gets part-number, first-line and time lines, but no type line. Slot 0 is the
    // oldest, so it ends up at the bottom of the newest-first menu.
    for (int slot = 0; slot < 99; ++slot) {
        const QByteArray n = QByteArray::number(slot);
        // The part number is followed by the HistID1 line of the same slot, so one concatenation
        // writes both settings.
        const QByteArray product = slot == 0 ? "152600\nHistID1_" + n + "=s:KGTZ-GF-12-20-P-A"
                                             : "536256\nHistID1_" + n + "=s:KRNU-10-25-P-A";
        settings += "HistPARTNO_" + n + "=s:" + product + "\nHistTIMESTAMP_" + n + "=s:10:00\n";
    }
    start(settings);

    auto *button = m_form->findChild<QToolButton *>(u"ButtonHistory"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu *menu = history().menu();
    QTRY_VERIFY(menu->isVisible());
    // availableGeometry leaves out the areas the system reserves, so the menu must fit within the
    // usable screen.
    const QRect screen = button->screen()->availableGeometry();
    QVERIFY2(screen.contains(menu->geometry()),
             qPrintable(u"%1 px high on a screen of %2"_s.arg(menu->height()).arg(screen.height())));
    // One column: the entries do not spread over the screen side by side.
    const QList<QAction *> actions = menu->actions();
    // Every action shares the first action's left edge, so the menu shows one column and does not
    // wrap entries into more columns.
    for (QAction *action : actions)
        QCOMPARE(menu->actionGeometry(action).left(), menu->actionGeometry(actions.first()).left());
    // The first entry is inside the menu's rect and the last is not, so the menu scrolls instead
    // of growing past the screen.
    QVERIFY(menu->rect().contains(menu->actionGeometry(actions.first())));
    QVERIFY(!menu->rect().contains(menu->actionGeometry(actions.last())));

    // It scrolls to the oldest entry, which a click then brings back.
    QTest::keyClick(menu, Qt::Key_End);
    QCOMPARE(menu->activeAction(), actions.last());
    QVERIFY(menu->rect().contains(menu->actionGeometry(actions.last())));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions.last()).center());
    QTRY_VERIFY(!menu->isVisible());
    // The last, oldest entry is slot 0, which brings back product 152600.
    QCOMPARE(m_form->detail().shownPartNo(), u"152600"_s);
    // All 99 stored slots appear, since the limit is also 99.
    QCOMPARE(actions.size(), 99);
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
