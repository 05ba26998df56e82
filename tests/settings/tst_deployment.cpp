/*
 * Checks how deployment settings are found, read and bounded. Covered are the built-in defaults, a
 * deployment.ini beside the program or named by path, the order of configuration folders built
 * from XDG_CONFIG_DIRS and installed folders, and which folder's files win. Campaign codes per
 * row, errors for unusable files and the clamping of timeouts are checked too. The last test runs
 * real requests against a local server that never answers, so that the clamped timeouts also end
 * WebClient requests. Each test builds its own environment and temporary folders, so no test
 * depends on the process environment or on another test.
 */
#include "desktop/InterfaceTexts.h"
#include "settings/AdditionalSettings.h"
#include "settings/ConfigFolders.h"
#include "settings/Deployment.h"
#include "web/LinkBases.h"
#include "web/WebClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDeployment : public QObject
{
    Q_OBJECT

private slots:
    void defaults_haveNoSecrets();
    void fileBesideTheProgram_orNamedByEnvironment();
    void searchOrder_ofTheConfigurationFolders_data();
    void searchOrder_ofTheConfigurationFolders();
    void firstFolderWithTheFile_wins_data();
    void firstFolderWithTheFile_wins();
    void campaignCodes_sharedByMarkets();
    void unusableFile_isAnError_data();
    void unusableFile_isAnError();
    void timeouts_areBounded_data();
    void timeouts_areBounded();
    void timeouts_endRequestsToASilentServer();
};

namespace {

// Writes content to deployment.ini in dir and returns its path. It returns an empty string if the
// file cannot be opened or fewer bytes were written than given. Empty content still counts as
// written, because zero bytes are expected.
QString writeDeployment(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(u"deployment.ini"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

} // namespace

// A default-constructed Deployment is what a run without any file gets. The 20000 ms request
// timeout is the value that later tests expect whenever a file is ignored or missing.
void TestDeployment::defaults_haveNoSecrets()
{
    const Deployment deployment;
    QVERIFY(deployment.secret(u"CommonBaseKey").isEmpty());
    QVERIFY(deployment.secret(u"OLSUSR").isEmpty());
    QCOMPARE(deployment.requestTimeout(), std::chrono::milliseconds(20000));
    QCOMPARE(deployment.waitTimeout(), std::chrono::milliseconds(15000));
    QCOMPARE(deployment.fallbackUserId(), 5317);
    QVERIFY(!deployment.webHost().isEmpty());
}

void TestDeployment::fileBesideTheProgram_orNamedByEnvironment()
{
    QTemporaryDir dir;
    // The trailing slash lets the folder and a file name be joined by plain concatenation, as the
    // file path below is.
    const QString program = dir.path() + u'/';
    QFile file(program + u"deployment.ini"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are written raw, so the comparison below checks that the secret's non-ASCII
    // letters are read back as UTF-8.
    file.write("[Hosts]\nWeb=http://127.0.0.1:8480\n[Web]\nTimeout=1500\n[Secrets]\nOLSPW==Vx4_\xc3\x9cm8\xc3\xa9!\xc3\xa4\n");
    file.close();

    const Deployment beside = Deployment::load(program);
    QCOMPARE(beside.requestTimeout(), std::chrono::milliseconds(1500));
    QCOMPARE(beside.secret(u"OLSPW"), u"=Vx4_Üm8é!ä"_s); // the "=" of the value stays
    // A host with its own scheme is taken as it is, whatever the https setting says.
    LinkBases bases = LinkBases::forRow(10, {}, true, beside);
    QCOMPARE(bases.siteBase, u"http://127.0.0.1:8480/"_s);

    // An explicit file path is read even though the program folder does not exist.
    const Deployment named = Deployment::load(u"/no/such/folder/"_s, program + u"deployment.ini"_s);
    QCOMPARE(named.requestTimeout(), std::chrono::milliseconds(1500));
    // Without a named file, the same missing folder gives the built-in 20000 ms and no values from
    // the file.
    QCOMPARE(Deployment::load(u"/no/such/folder/"_s).requestTimeout(), std::chrono::milliseconds(20000));
}

void TestDeployment::searchOrder_ofTheConfigurationFolders_data()
{
    // "-" marks an unset variable, because an empty QString is a case of its own: set but empty.
    QTest::addColumn<QString>("xdgConfigDirs"); // "-": unset
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("expected");
    // The program folder is passed without a trailing slash, and every expected entry ends with
    // one, so searchOrder adds it.
    const QString program = u"/opt/zq/"_s;
    const QStringList installed{u"/opt/zq/../etc/xdg"_s, u"/usr/local/etc/xdg"_s};
    // Unset, the system folder /etc/xdg comes right after the program folder and before the
    // installed ones. "/opt/zq/../etc/xdg" is normalised to "/opt/etc/xdg", and every folder gains
    // Norix/Zelquist/.
    QTest::newRow("unset") << u"-"_s << installed
                           << QStringList{program, u"/etc/xdg/Norix/Zelquist/"_s, u"/opt/etc/xdg/Norix/Zelquist/"_s,
                                          u"/usr/local/etc/xdg/Norix/Zelquist/"_s};
    QTest::newRow("empty") << QString() << QStringList{u"/etc/xdg"_s}
                           << QStringList{program, u"/etc/xdg/Norix/Zelquist/"_s};
    // Entries keep the variable's order. "/etc/xdg/" and "/etc/xdg" count as one folder, and the
    // installed /etc/xdg is not added a second time at the end.
    QTest::newRow("in order, installed folder last and once")
        << u"/site/xdg:/etc/xdg/:/etc/xdg"_s << QStringList{u"/etc/xdg"_s}
        << QStringList{program, u"/site/xdg/Norix/Zelquist/"_s, u"/etc/xdg/Norix/Zelquist/"_s};
    // Empty and relative entries are dropped, and "/a//b/" collapses to "/a/b/". With nothing
    // installed, only these folders remain.
    QTest::newRow("empty and relative entries left out")
        << u"::relative/xdg:/a//b/:"_s << QStringList{} << QStringList{program, u"/a/b/Norix/Zelquist/"_s};
}

void TestDeployment::searchOrder_ofTheConfigurationFolders()
{
    QFETCH(QString, xdgConfigDirs);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, expected);
    // A fresh QProcessEnvironment is empty, so only the variable inserted here can influence the
    // result.
    QProcessEnvironment environment;
    if (xdgConfigDirs != u"-")
        environment.insert(u"XDG_CONFIG_DIRS"_s, xdgConfigDirs);
    QCOMPARE(ConfigFolders::searchOrder(u"/opt/zq"_s, environment, installed), expected);
}

void TestDeployment::firstFolderWithTheFile_wins_data()
{
    // Which of the three folders (program, site, system) hold the files, and
    // which one each must be read from; ZELQUIST_DEPLOYMENT names a fourth.
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("expected"); // empty: none, the built-in values
    QTest::newRow("none") << QStringList{} << false << QString();
    QTest::newRow("system only") << QStringList{u"system"_s} << false << u"system"_s;
    QTest::newRow("site before system") << QStringList{u"site"_s, u"system"_s} << false << u"site"_s;
    QTest::newRow("program folder first") << QStringList{u"program"_s, u"site"_s} << false << u"program"_s;
    QTest::newRow("named before all") << QStringList{u"program"_s, u"site"_s} << true << u"named"_s;
}

void TestDeployment::firstFolderWithTheFile_wins()
{
    QFETCH(QStringList, holders);
    QFETCH(bool, named);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    // Site and system end in Norix/Zelquist/ because searchOrder appends that to each XDG entry.
    // The program and named folders are used as they are.
    const QHash<QString, QString> folders{{u"program"_s, root + u"program/"_s},
                                          {u"site"_s, root + u"site/Norix/Zelquist/"_s},
                                          {u"system"_s, root + u"system/Norix/Zelquist/"_s},
                                          {u"named"_s, root + u"named/"_s}};
    // Each file says where it lies: its host, and its quick-start bitmap.
    for (const QString &holder : holders + QStringList{u"named"_s}) {
        // The named folder is always filled, even in rows that do not set ZELQUIST_DEPLOYMENT,
        // which shows its file is read only when named.
        QVERIFY(QDir().mkpath(folders[holder]));
        // The host and the QuickStart1 command both carry the holder's name. The bitmap is a
        // two-byte stub that only has to exist.
        for (const auto &[name, content] :
             {std::pair{u"deployment.ini"_s, "[Hosts]\nWeb=" + holder.toUtf8() + ".example\n"},
              std::pair{u"AdditionalSettings.txt"_s, "[Settings]\nQuickStart1=" + holder.toUtf8() + "\n"},
              std::pair{u"QuickStart1.bmp"_s, QByteArray("BM")}}) {
            QFile file(folders[holder] + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    QProcessEnvironment environment;
    // Listing site before system in XDG_CONFIG_DIRS gives site the higher precedence.
    environment.insert(u"XDG_CONFIG_DIRS"_s, root + u"site:"_s + root + u"system"_s);
    if (named)
        environment.insert(u"ZELQUIST_DEPLOYMENT"_s, folders[u"named"_s] + u"deployment.ini"_s);
    // An empty installed list leaves only the program folder and the two XDG folders to search.
    const QStringList search = ConfigFolders::searchOrder(folders[u"program"_s], environment, QStringList());

    // deploymentFile returns the named file when the variable is set, otherwise the first searched
    // folder that holds deployment.ini. With no holder, the built-in host is expected.
    const Deployment deployment = Deployment::load(folders[u"program"_s], ConfigFolders::deploymentFile(search, environment));
    QCOMPARE(deployment.error(), QString());
    QCOMPARE(deployment.webHost(), expected.isEmpty() ? Deployment().webHost() : expected + u".example"_s);

    // The administrator's file has no name of its own to override it.
    const QString settingsFrom = expected == u"named" ? holders.value(0) : expected;
    const AdditionalSettings additional = AdditionalSettings::load(folders[u"program"_s], search);
    QCOMPARE(additional.exists(), !settingsFrom.isEmpty());
    // The data folder stays the program folder even when the settings file lies in the site or
    // system folder.
    QCOMPARE(additional.dataFolder(), folders[u"program"_s]); // user data stays where it was
    if (!settingsFrom.isEmpty()) {
        QCOMPARE(additional.quickStartButtons().size(), 1);
        QCOMPARE(additional.quickStartButtons()[0].commandTemplate, settingsFrom);
        // The bitmap is resolved in the same folder the settings file was read from.
        QCOMPARE(additional.quickStartButtons()[0].bitmapPath, folders[settingsFrom] + u"QuickStart1.bmp"_s);
    }
}

// Rows 0 to 64 each have a code of 16 lowercase hex digits. Some rows share one code.
void TestDeployment::campaignCodes_sharedByMarkets()
{
    const Deployment deployment;
    const QRegularExpression form(u"^[0-9a-f]{16}$"_s);
    QSet<QString> codes;
    for (int row = 0; row < 65; ++row) {
        QVERIFY(form.match(deployment.campaignCode(row)).hasMatch());
        codes.insert(deployment.campaignCode(row));
    }
    // In each group the first row is the reference that the other members must equal.
    const std::initializer_list<std::initializer_list<int>> shared = {{0, 10, 26}, {2, 19}, {6, 31}, {9, 30},
                                                                     {15, 46}, {16, 64}, {29, 44}, {42, 55, 56}};
    // A group of n rows adds n - 1 duplicates. Here that is 2+1+1+1+1+1+1+2 = 10, so 55 distinct
    // codes are expected.
    int members = 0;
    for (const auto &group : shared) {
        for (const int row : group)
            QCOMPARE(deployment.campaignCode(row), deployment.campaignCode(*group.begin()));
        members += int(group.size()) - 1;
    }
    // Matching the distinct count also proves that every row outside the groups has a code of its
    // own.
    QCOMPARE(codes.size(), 65 - members);

    // Setting Row42 also changes row 56, because 56 is in 42's group.
    const Deployment configured(IniFile::fromText(u"[Campaign]\nRow42=00000000000000aa\n"_s));
    QCOMPARE(configured.campaignCode(56), u"00000000000000aa"_s);
}

// Each kind of bad file maps to a text that the error message must contain.
void TestDeployment::unusableFile_isAnError_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named but missing") << u"missing"_s << u"No such file"_s;
    QTest::newRow("empty") << u"empty"_s << u"it is empty"_s;
    QTest::newRow("folder") << u"folder"_s << u"it is a folder"_s;
    QTest::newRow("binary") << u"binary"_s << u"not a deployment file"_s;
    QTest::newRow("text without sections") << u"text"_s << u"not a deployment file"_s;
}

void TestDeployment::unusableFile_isAnError()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // "nothing.ini" is never created, which gives the "missing" case. Every other kind replaces
    // the path.
    QString path = dir.filePath(u"nothing.ini"_s);
    // The binary content uses an explicit length of 16 because it holds NUL bytes, where a plain C
    // string would stop. It still contains a section name, yet must be rejected.
    if (kind == u"empty")
        path = writeDeployment(dir, "");
    else if (kind == u"folder")
        path = dir.path();
    else if (kind == u"binary")
        path = writeDeployment(dir, QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0[Hosts]\0", 16));
    else if (kind == u"text")
        path = writeDeployment(dir, "Web=http://127.0.0.1:8480\n");
    // The named path is tried even though the program folder has no file.
    const Deployment deployment = Deployment::load(dir.path() + u'/', path);
    QVERIFY2(deployment.error().contains(reason), qPrintable(deployment.error()));
    // The error names the path with native separators.
    QVERIFY(deployment.error().contains(QDir::toNativeSeparators(path)));
    // Nothing of it is used.
    QCOMPARE(deployment.requestTimeout(), std::chrono::milliseconds(20000));

    // Beside the program, a damaged file is an error too; a missing one is not.
    if (kind != u"missing" && kind != u"folder")
        QVERIFY(!Deployment::load(dir.path() + u'/').error().isEmpty());
    // A folder that does not exist holds no file beside the program, so the load yields no error.
    QVERIFY(Deployment::load(dir.filePath(u"elsewhere/"_s)).error().isEmpty());
}

// Values below 1000 are raised to 1000 and values above 120000 are lowered to 120000. A value that
// is not a number falls back to 20000. Each of these warns, while 2000 is taken as it is.
void TestDeployment::timeouts_areBounded_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<bool>("warned");
    QTest::newRow("-1") << u"-1"_s << 1000 << true;
    QTest::newRow("0") << u"0"_s << 1000 << true;
    QTest::newRow("abc") << u"abc"_s << 20000 << true;
    QTest::newRow("1") << u"1"_s << 1000 << true;
    QTest::newRow("2000") << u"2000"_s << 2000 << false;
    QTest::newRow("a day") << u"86400000"_s << 120000 << true;
}

void TestDeployment::timeouts_areBounded()
{
    QFETCH(QString, value);
    QFETCH(int, milliseconds);
    QFETCH(bool, warned);
    // The same value is given to both keys, so a warned row yields two warnings, the first naming
    // Timeout=.
    const Deployment deployment(IniFile::fromText(u"[Web]\nTimeout="_s + value + u"\nWaitTimeout="_s + value));
    QCOMPARE(deployment.requestTimeout(), std::chrono::milliseconds(milliseconds));
    // For "abc" the wait timeout must not end up at the request default of 20000; the built-in
    // wait value is 15000.
    QCOMPARE(deployment.waitTimeout().count() == milliseconds, value != u"abc");
    QCOMPARE(deployment.warnings().size(), warned ? 2 : 0);
    if (warned)
        QVERIFY(deployment.warnings().first().contains(u"Timeout="_s + value));
}

// Each request targets a local server that accepts connections but never answers. Each request
// must end as timed out close to its own clamped timeout.
void TestDeployment::timeouts_endRequestsToASilentServer()
{
    // A server that takes every connection and never answers.
    QTcpServer silent;
    // The server listens on a free port on localhost, and the URL below is built from that port.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    // Accepted sockets are kept open in held so that the server stays silent rather than closing.
    // They are children of the server and go away with it.
    connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held << socket;
    });
    const QUrl url(u"http://127.0.0.1:%1/never"_s.arg(silent.serverPort()));

    // All at once: the longest, the default for a value that is no number, bounds the test.
    const std::pair<QString, int> cases[] = {{u"-1"_s, 1000}, {u"0"_s, 1000}, {u"abc"_s, 20000}, {u"1"_s, 1000},
                                             {u"2000"_s, 2000}};
    // The clients must outlive their asynchronous requests, so they stay in the vector until the
    // test ends.
    std::vector<std::unique_ptr<WebClient>> clients;
    // -1 means the request has not timed out yet.
    std::vector<qint64> ended(std::size(cases), -1);
    QElapsedTimer clock;
    clock.start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Deployment deployment(IniFile::fromText(u"[Web]\nTimeout="_s + cases[i].first));
        clients.push_back(std::make_unique<WebClient>(u"Zelquist test"_s, deployment.requestTimeout()));
        // i is captured by value so each callback writes its own slot. A response that did not
        // time out leaves -1, and the wait below then fails.
        clients.back()->sendAsync({url, "GET", {}, {}, {}}, [&ended, &clock, i](const WebResponse &response) {
            if (response.timedOut)
                ended[i] = clock.elapsed();
        });
    }
    // The 25000 ms bound leaves slack above the longest case of 20000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(ended.begin(), ended.end(), [](qint64 at) { return at >= 0; }), 25000);
    // The accepted window runs from 94 % of the expected time up to 1500 ms past it. For 1000 ms
    // that is 940 to 2500 ms.
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Coarse timers may fire up to 5 % early.
        QVERIFY2(ended[i] >= cases[i].second * 94 / 100 && ended[i] <= cases[i].second + 1500,
                 qPrintable(cases[i].first + u": ended after "_s + QString::number(ended[i]) + u" ms"_s));
    }
}

// A core application without widgets is enough, since these tests show no windows.
QTEST_GUILESS_MAIN(TestDeployment)
#include "tst_deployment.moc"
