// F1 ... F12 in the main window: the menu assigns, the keys run, the close keeps.
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "catalogue/TableSource.h"
#include "partslist/PartsLists.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

// init gives each test a new temporary startup with the full catalogue; start then builds and
// shows the window, so every test begins from its own settings file.
class TestFunctionKeyWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void assignedKey_runsOnReleaseAndOnEveryRepeat();
    void copyBasketAndLanguageCodes_runTheirFeatures();
    void assignment_survivesARestartAndUnknownCodesAreNone();
    void keysNotBuilt_areDisabledAndSaySoInTheStatus();

private:
    void start(const QByteArray &settings = {});
    void restart();
    QAction *key(int n) const;
    // The item of key n's submenu that carries the code.
    QAction *item(int n, int code) const;
    void sendKey(int n, QEvent::Type type, bool autoRepeat);
    void shortPress(int n);
    int currentListSize() const;

    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindow> m_form;
};

void TestFunctionKeyWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
    // The full interface texts: the captions are the point.
    m_startup->environment.catalogue = embeddedCatalogue();
}

void TestFunctionKeyWindow::cleanup()
{
    // The window goes first because it was built from m_startup's environment and settings file,
    // which must still exist while it closes.
    m_form.reset();
    m_startup.reset();
}

void TestFunctionKeyWindow::start(const QByteArray &settings)
{
    // LastPartNo is always written, so a product is shown at start; the copy and basket tests
    // compare against that product's part number. Any extra settings are appended after it.
    m_startup->writeSettings("LastPartNo=s:8100554\n" + settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QVERIFY(TestSupport::showAndActivate(*m_form));
}

void TestFunctionKeyWindow::restart()
{
    // Closing before destroying lets the window write its settings, including the key assignments,
    // which the new window then reads from the same environment.
    m_form->close();
    m_form.reset();
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QVERIFY(TestSupport::showAndActivate(*m_form));
}

QAction *TestFunctionKeyWindow::key(int n) const
{
    // Returns null unless the button and its menu carry the expected object names, so a missing
    // menu is not dereferenced here.
    auto *button = m_form->findChild<QToolButton *>(u"ButtonActionOnF"_s);
    if (!button || !button->menu() || button->menu()->objectName() != u"PopupMenuActionOnF")
        return nullptr;
    // Each key has an action named "F<n>" in the popup menu, and its submenu holds the assignable
    // items.
    return button->menu()->findChild<QAction *>(u"F%1"_s.arg(n));
}

QAction *TestFunctionKeyWindow::item(int n, int code) const
{
    QMenu *submenu = key(n) ? key(n)->menu() : nullptr;
    if (!submenu)
        return nullptr;
    // findChildren searches recursively; only checkable entries whose data equals the code match,
    // so group titles and other plain entries are skipped.
    for (QAction *entry : submenu->findChildren<QAction *>()) {
        if (entry->isCheckable() && entry->data().toInt() == code)
            return entry;
    }
    return nullptr;
}

void TestFunctionKeyWindow::sendKey(int n, QEvent::Type type, bool autoRepeat)
{
    // As the platform delivers it: to the window that has the keyboard.
    QKeyEvent event(type, Qt::Key_F1 + n - 1, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(m_form->windowHandle(), &event);
}

void TestFunctionKeyWindow::shortPress(int n)
{
    sendKey(n, QEvent::KeyPress, false);
    sendKey(n, QEvent::KeyRelease, false);
}

int TestFunctionKeyWindow::currentListSize() const
{
    // The number of lines in the current parts list; code 1 adds one line per run, so the tests
    // count runs with it.
    const PartsLists &lists = m_form->session().partsLists();
    return int(lists.list(lists.currentNumber()).lines.size());
}

void TestFunctionKeyWindow::assignedKey_runsOnReleaseAndOnEveryRepeat()
{
    start();
    QVERIFY(key(5));
    QCOMPARE(key(5)->text(), u"Action on function key F5"_s);
    QAction *add = item(5, 1);
    QVERIFY(add);
    // At start F5 has code 200 checked; choosing code 1 checks it and unchecks 200, so a key's
    // items exclude one another.
    QVERIFY(item(5, 200)->isChecked());
    add->trigger();
    QVERIFY(add->isChecked());
    QVERIFY(!item(5, 200)->isChecked());
    QCOMPARE(key(5)->text(), u"Add > Add to Parts List"_s);
    QCOMPARE(key(6)->text(), u"Action on function key F6"_s);

    const int before = currentListSize();
    // The press alone does nothing; its release runs the action once.
    sendKey(5, QEvent::KeyPress, false);
    QCOMPARE(currentListSize(), before);
    sendKey(5, QEvent::KeyRelease, false);
    QCOMPARE(currentListSize(), before + 1);

    // Held down: the keyboard repeats release and press; each repeat runs once, and so does the final release.
    sendKey(5, QEvent::KeyPress, false);
    for (int repeat = 0; repeat < 3; ++repeat) {
        sendKey(5, QEvent::KeyRelease, true);
        sendKey(5, QEvent::KeyPress, true);
    }
    sendKey(5, QEvent::KeyRelease, false);
    QCOMPARE(currentListSize(), before + 1 + 4);

    // Keys without an assignment, and other keys, do nothing.
    shortPress(6);
    // F13 lies outside F1 to F12 and must be ignored.
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_F13, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form->windowHandle(), &other);
    QCOMPARE(currentListSize(), before + 5);

    // Choosing none gives the key its plain caption back.
    item(5, 200)->trigger();
    QCOMPARE(key(5)->text(), u"Action on function key F5"_s);
    shortPress(5);
    QCOMPARE(currentListSize(), before + 5);
}

void TestFunctionKeyWindow::copyBasketAndLanguageCodes_runTheirFeatures()
{
    start();
    item(3, 81)->trigger();
    QCOMPARE(key(3)->text(), u"Copy to clipboard > Part no."_s);
    // The clipboard is first set to other text, so equality afterwards proves the key wrote the
    // part number.
    QApplication::clipboard()->setText(u"elsewhere"_s);
    shortPress(3);
    QVERIFY(!m_form->detail().shownPartNo().isEmpty());
    QCOMPARE(QApplication::clipboard()->text(), m_form->detail().shownPartNo());

    // "Add to Online Basket" opens the basket address the detail view built for the product.
    item(5, 2)->trigger();
    // Earlier launches are cleared so only this press counts; QTRY_VERIFY polls until a launch is
    // recorded or the timeout ends, and the address is read from whichever list received it.
    m_launcher.opened.clear();
    m_launcher.started.clear();
    shortPress(5);
    QTRY_VERIFY(!m_launcher.opened.isEmpty() || !m_launcher.started.isEmpty());
    const QString opened = m_launcher.opened.isEmpty() ? m_launcher.started.last() : m_launcher.opened.last().toString();
    QVERIFY2(opened.contains(m_form->detail().shownPartNo()), qPrintable(opened));

    // Any row other than the current one works: 2 when the current row is 1, otherwise 1; the item
    // code is 100 plus the row.
    const int other = m_form->session().languageIndex() == 1 ? 2 : 1;
    QAction *language = item(4, 100 + other);
    QVERIFY(language);
    QCOMPARE(language->text(), m_form->session().languageNames().value(other));
    language->trigger();
    // Before the switch F3 still shows its assigned "group > item" caption.
    QVERIFY(key(3)->text().contains(u" > "_s));
    shortPress(4);
    QCOMPARE(m_form->session().languageIndex(), other);
    // A language change resets every caption to the plain one of the new language.
    const QString plain = m_form->session().text(200);
    QCOMPARE(key(3)->text(), plain + u" F3"_s);
    QCOMPARE(key(4)->text(), plain + u" F4"_s);
    // The assignment stays: the key still copies.
    QApplication::clipboard()->setText(u"elsewhere"_s);
    shortPress(3);
    QCOMPARE(QApplication::clipboard()->text(), m_form->detail().shownPartNo());
}

void TestFunctionKeyWindow::assignment_survivesARestartAndUnknownCodesAreNone()
{
    // F7 holds an unknown code, F8 holds code 4 (not offered in this setup), and F9 holds code 55.
    start("F7L=i:777\nF8L=i:4\nF9L=i:55\n");
    // Outside the company there is no SAP hand-over: neither offered nor kept.
    QVERIFY(!item(8, 4));
    // A stored code that is not offered reads as none, just as an unknown one does.
    QVERIFY(item(8, 200)->isChecked());
    QVERIFY(item(7, 200)->isChecked());
    QVERIFY(item(9, 55)->isChecked());
    QCOMPARE(key(9)->text(), u"Show.. > Spare parts"_s);
    item(5, 1)->trigger();
    restart();
    QVERIFY(item(5, 1)->isChecked());
    QCOMPARE(key(5)->text(), u"Add > Add to Parts List"_s);
    const int before = currentListSize();
    shortPress(5);
    QCOMPARE(currentListSize(), before + 1);
    // Closing writes the settings; the file is then opened directly to check what was stored.
    m_form->close();

    SettingsStore stored(m_startup->environment.settingsFile);
    QVERIFY(stored.open());
    // F7 and F8 are written back as 200, F5 keeps its new 1, and F9 keeps 55.
    const int expected[] = {200, 200, 200, 200, 1, 200, 200, 200, 55, 200, 200, 200};
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(stored.readInteger(u"F%1L"_s.arg(n), -1), expected[n - 1]);
}

void TestFunctionKeyWindow::keysNotBuilt_areDisabledAndSaySoInTheStatus()
{
    // F6 keeps a choice stored for a feature this version does not have yet.
    start("F6L=i:13\n");
    // These parts-list and add codes appear in the menu but are disabled and carry the "Not
    // available yet" hint.
    for (const int code : {13, 18, 19, 20, 22, 95}) {
        const QAction *entry = item(2, code);
        QVERIFY2(entry && !entry->isEnabled(), qPrintable(QString::number(code)));
        QCOMPARE(entry->toolTip(), u"Not available yet"_s);
    }
    // Every other listed code, including language items 100 and 151 and none (200), is enabled in
    // F2's submenu.
    for (const int code : {1, 2, 3, 11, 14, 15, 16, 23, 24, 51, 52, 53, 54, 55, 56, 96, 81, 82, 83, 99, 84, 85, 97, 98, 86, 87, 88, 89,
                           90, 91, 92, 93, 501, 502, 100, 151, 200})
        QVERIFY2(item(2, code) && item(2, code)->isEnabled(), qPrintable(QString::number(code)));

    // The disabled choice stays checked and captioned on F6, unlike an unknown code.
    QVERIFY(item(6, 13)->isChecked());
    QCOMPARE(key(6)->text(), u"Parts list > Copy all items"_s);
    const int before = currentListSize();
    const QString clipboard = QApplication::clipboard()->text();
    // Pressing a key whose action is not built changes neither the list nor the clipboard; it only
    // shows a message. QTRY_VERIFY waits until the status bar becomes visible.
    shortPress(6);
    auto *status = m_form->findChild<QStatusBar *>();
    QVERIFY(status);
    QTRY_VERIFY(status->isVisible());
    QCOMPARE(status->currentMessage(), u"Parts list > Copy all items: not available yet"_s);
    QCOMPARE(currentListSize(), before);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);

    m_form->close();
    SettingsStore stored(m_startup->environment.settingsFile);
    QVERIFY(stored.open());
    // The stored 13 survives the close and is not rewritten as 200.
    QCOMPARE(stored.readInteger(u"F6L"_s, -1), 13);
}

QTEST_MAIN(TestFunctionKeyWindow)
#include "tst_functionkeywindow.moc"
