#include "TestSupport.h"
#include "app/ui/MainWindow.h"
#include "settings/UserOptions.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The browser button in the bottom strip shows the browser links open in and
// changes it; the settings and the function keys change it too.
class TestBrowserButton : public QObject
{
    Q_OBJECT

private slots:
    void button_followsTheChoiceFromEverywhere();

private:
    TestSupport::RecordingLauncher m_launcher;
};

void TestBrowserButton::button_followsTheChoiceFromEverywhere()
{
    TestSupport::TemporaryStartup startup;
    startup.writeSettings("Browser=i:1\n");
    MainWindow form(startup.environment, m_launcher);
    QSignalSpy completed(&form, &MainWindow::firstActivationCompleted);
    form.show();
    QVERIFY(completed.wait(5000));

    auto *button = form.findChild<QToolButton *>(u"BtnBrowser"_s);
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->toolTip(), u"Browser: Firefox"_s);
    const QList<QAction *> choices = button->menu()->actions();
    QCOMPARE(choices.size(), 5);
    QVERIFY(choices[1]->isChecked());
    QVERIFY(!choices[3]->isEnabled()); // Internet Explorer exists only on Windows
    const QImage firefox = button->icon().pixmap(16).toImage();

    // Chosen from the button's menu: the option, the hint, the mark and the icon follow.
    choices[2]->trigger();
    QCOMPARE(form.session().options().browser, 2);
    QCOMPARE(button->toolTip(), u"Browser: Chrome"_s);
    QVERIFY(choices[2]->isChecked() && !choices[1]->isChecked());
    QVERIFY(button->icon().pixmap(16).toImage() != firefox);

    // A function key set to a browser changes it too, but not to one this computer cannot start.
    const auto pressF2 = [&form] {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_F2, Qt::NoModifier);
            QCoreApplication::sendEvent(form.windowHandle(), &event);
        }
    };
    const auto assignF2 = [&form](int code) {
        auto *keys = form.findChild<QToolButton *>(u"ButtonActionOnF"_s);
        QAction *f2 = keys->menu()->findChild<QAction *>(u"F2"_s);
        for (QAction *entry : f2->menu()->findChildren<QAction *>()) {
            if (entry->isCheckable() && entry->data().toInt() == code)
                return entry->trigger();
        }
        QFAIL("no such entry");
    };
    assignF2(501);
    pressF2();
    QCOMPARE(form.session().options().browser, 1);
    QCOMPARE(button->toolTip(), u"Browser: Firefox"_s);
    assignF2(503);
    pressF2();
    QCOMPARE(form.session().options().browser, 1); // Internet Explorer exists only on Windows

    // The settings dialog's choice comes back through the language's application.
    form.session().options().browser = 0;
    form.applyLanguage(form.session().languageIndex());
    QVERIFY(choices[0]->isChecked());
    QVERIFY(!button->toolTip().startsWith(u"Browser: "_s));
}

QTEST_MAIN(TestBrowserButton)
#include "tst_browserbutton.moc"
