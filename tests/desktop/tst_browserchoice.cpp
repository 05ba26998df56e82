// Which program an address goes to for each browser choice, and what the
// user is told when the chosen browser is not installed.
#include "TestSupport.h"
#include "desktop/platform/BrowserChoice.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestBrowserChoice : public QObject
{
    Q_OBJECT

private slots:
    void open_data();
    void open();
    void emptyAddressOpensNothing();
    void choosable_data();
    void choosable();
};

void TestBrowserChoice::open_data()
{
    // The numbers follow the row names: 0 system default, 1 Firefox, 2 Chrome, 3 Internet
    // Explorer, 4 Edge; any other number is treated as 0.
    QTest::addColumn<int>("browser");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("started"); // program|argument, empty: none
    QTest::addColumn<QString>("opened");  // by the desktop's handler, empty: none
    QTest::addColumn<QString>("message");

    const QString page = u"https://www.norix.example/gb/en/a/8100554/"_s;
    // The default sends the address to the desktop's URL handler and starts no program.
    QTest::newRow("system default") << 0 << QStringList{} << page << QString() << page << QString();
    QTest::newRow("unknown choice falls back to the default") << 9 << QStringList{} << page << QString() << page << QString();
    QTest::newRow("Firefox") << 1 << QStringList{u"firefox"_s} << page << u"/usr/bin/firefox|"_s + page << QString() << QString();
    // With only firefox-esr installed, choice 1 starts that instead.
    QTest::newRow("Firefox ESR") << 1 << QStringList{u"firefox-esr"_s} << page << u"/usr/bin/firefox-esr|"_s + page
                                 << QString() << QString();
    // When no program for the choice is found, nothing is started or opened and the result carries
    // a message naming the browser.
    QTest::newRow("Firefox missing") << 1 << QStringList{u"chromium"_s} << page << QString() << QString()
                                     << u"Couldn't start Firefox - please change Browser."_s;
    // Choice 2 accepts Chromium when that is what is installed.
    QTest::newRow("Chrome as Chromium") << 2 << QStringList{u"chromium"_s} << page << u"/usr/bin/chromium|"_s + page
                                        << QString() << QString();
    QTest::newRow("Chrome missing") << 2 << QStringList{} << page << QString() << QString()
                                    << u"Couldn't start Chrome - please change Browser."_s;
    // Internet Explorer is never started, even with another browser present, and its message lacks
    // the advice to change Browser.
    QTest::newRow("Internet Explorer") << 3 << QStringList{u"firefox"_s} << page << QString() << QString()
                                       << u"Couldn't start Internet Explorer"_s;
    QTest::newRow("Edge where installed") << 4 << QStringList{u"microsoft-edge"_s} << page
                                          << u"/usr/bin/microsoft-edge|"_s + page << QString() << QString();
    // A basket page written to the temporary folder always goes to the desktop.
    QTest::newRow("local export page") << 1 << QStringList{u"firefox"_s} << u"/tmp/Export.html"_s << QString()
                                       << u"file:///tmp/Export.html"_s << QString();
}

void TestBrowserChoice::open()
{
    QFETCH(int, browser);
    QFETCH(QStringList, installed);
    QFETCH(QString, address);
    QFETCH(QString, started);
    QFETCH(QString, opened);
    QFETCH(QString, message);

    TestSupport::RecordingLauncher launcher;
    // The lookup answers /usr/bin/<name> for a name in the row's installed list and an empty
    // string otherwise, which BrowserChoice reads as not installed.
    const auto find = [&installed](const QString &name) {
        return installed.contains(name) ? u"/usr/bin/"_s + name : QString();
    };
    const BrowserChoice::Result result = BrowserChoice::open(launcher, address, browser, find);
    // Joined by newlines, two starts could never equal one expected entry, so this checks for
    // exactly one start or none.
    QCOMPARE(launcher.started.join(u'\n'), started);
    QCOMPARE(launcher.opened.isEmpty() ? QString() : launcher.opened.first().toString(), opened);
    // Success is exactly the rows without a message; every failure also carries the title Error.
    QCOMPARE(result.ok, message.isEmpty());
    QCOMPARE(result.message, message);
    if (!result.ok)
        QCOMPARE(result.title, u"Error"_s);
}

void TestBrowserChoice::emptyAddressOpensNothing()
{
    TestSupport::RecordingLauncher launcher;
    // The lookup finds Firefox under any name, yet an empty address starts and opens nothing and
    // still counts as success.
    QVERIFY(BrowserChoice::open(launcher, {}, 1, [](const QString &) { return u"/usr/bin/firefox"_s; }).ok);
    QVERIFY(launcher.started.isEmpty() && launcher.opened.isEmpty());
}

void TestBrowserChoice::choosable_data()
{
    QTest::addColumn<int>("browser");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<bool>("expected");
    const QStringList all{u"firefox"_s, u"google-chrome"_s, u"microsoft-edge"_s};
    QTest::newRow("system default") << 0 << QStringList{} << true;
    // Firefox and Chrome may be chosen even when missing; the failure then shows only when
    // opening.
    QTest::newRow("Firefox, even missing") << 1 << QStringList{} << true;
    QTest::newRow("Chrome, even missing") << 2 << QStringList{} << true;
    // Internet Explorer is refused even with every listed browser installed.
    QTest::newRow("Internet Explorer never") << 3 << all << false;
    QTest::newRow("Edge missing") << 4 << QStringList{u"firefox"_s} << false;
    // Edge is choosable only when found, here under microsoft-edge-stable, while the open rows
    // find it as microsoft-edge.
    QTest::newRow("Edge installed") << 4 << QStringList{u"microsoft-edge-stable"_s} << true;
}

void TestBrowserChoice::choosable()
{
    QFETCH(int, browser);
    QFETCH(QStringList, installed);
    QFETCH(bool, expected);
    const auto find = [&installed](const QString &name) {
        return installed.contains(name) ? u"/usr/bin/"_s + name : QString();
    };
    // The int is cast to the enum, so rows can give plain numbers, as in the open rows.
    QCOMPARE(BrowserChoice::choosable(BrowserChoice::Browser(browser), find), expected);
}

QTEST_GUILESS_MAIN(TestBrowserChoice)
#include "tst_browserchoice.moc"
