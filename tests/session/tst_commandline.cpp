/*
 * Tests the command-line parser and the single-instance handshake between starts of the program.
 * CommandLine::parse turns an argument list into an action, absolute file paths, a search code or
 * an error text. StartRequest carries those files and that code as one JSON line. SingleInstance
 * either becomes the listening primary or passes its request over a local socket to the program
 * already running. The socket tests work in fresh temporary directories and depend on the event
 * loop that QTRY_* and the wait calls turn, since requests and answers travel asynchronously.
 */
#include "desktop/platform/SingleInstance.h"
#include "session/CommandLine.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Each slot is one QtTest case, and each *_data slot feeds rows to the slot of the same name.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void request_travelsAsOneJsonLine();
    void firstStart_listens_andTakesRequests();
    void staleSocket_isTakenOver();
    void silentProgram_doesNotTakeTheRequest();
    void socketName_perDisplay_data();
    void socketName_perDisplay();
};

void TestCommandLine::parse_data()
{
    // Each row gives the arguments and the expected action, absolute files, search code and error
    // text. Relative names resolve against /work/here, the directory that parse() passes in.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("error");
    // Actions are stored as int so the enum fits a plain QTest column.
    const int run = int(CommandLine::Action::Run);
    const int fail = int(CommandLine::Action::Error);
    QTest::newRow("nothing") << QStringList{} << run << QStringList{} << QString() << QString();
    // /S, -n and /7 are neither files nor errors here; they are left for the start-up switches.
    // Only the three names become files, and a.ZL+ and ../up/b.ZL+ resolve to /work/here/a.ZL+ and
    // /work/up/b.ZL+.
    QTest::newRow("files relative and absolute, switches left to the start-up")
        << QStringList{u"/S"_s, u"a.ZL+"_s, u"-n"_s, u"../up/b.ZL+"_s, u"/lists/c.ZL+"_s, u"/7"_s}
        << run << QStringList{u"/work/here/a.ZL+"_s, u"/work/up/b.ZL+"_s, u"/lists/c.ZL+"_s} << QString() << QString();
    // The later --search=KGTZ-GF replaces the first code, so only the last value is reported.
    QTest::newRow("search, both spellings; the last wins")
        << QStringList{u"--search"_s, u" 8100554 "_s, u"--search=KGTZ-GF"_s} << run << QStringList{}
        << u"KGTZ-GF"_s << QString();
    // -S is taken as the value of --search, not as a switch. After --, the name --odd.ZL+ is still
    // resolved against the working directory.
    QTest::newRow("after --, a name like an option is a file")
        << QStringList{u"--search"_s, u"-S"_s, u"--"_s, u"--odd.ZL+"_s} << run
        << QStringList{u"/work/here/--odd.ZL+"_s} << u"-S"_s << QString();
    // -h gives Help even though --bogus alone is an error, so help is decided before unknown
    // options fail, and no error text is set.
    QTest::newRow("help wins over everything") << QStringList{u"--bogus"_s, u"-h"_s} << int(CommandLine::Action::Help)
                                               << QStringList{} << QString() << QString();
    // With Version, the file x.ZL+ is not reported.
    QTest::newRow("version") << QStringList{u"x.ZL+"_s, u"--version"_s} << int(CommandLine::Action::Version)
                             << QStringList{} << QString() << QString();
    // The error names the misspelt option as it was given.
    QTest::newRow("unknown option") << QStringList{u"--serach"_s, u"1"_s} << fail << QStringList{} << QString()
                                    << u"unknown option --serach"_s;
    // -x is shaped like a single-letter switch but is none of them, so it fails.
    QTest::newRow("a two-letter switch that is none") << QStringList{u"-x"_s} << fail << QStringList{} << QString()
                                                      << u"unknown option -x"_s;
    QTest::newRow("search without its code") << QStringList{u"--search"_s} << fail << QStringList{} << QString()
                                             << u"--search needs a code"_s;
    // A code made only of blanks counts as missing, the same as --search with no value.
    QTest::newRow("search with a blank code") << QStringList{u"--search=  "_s} << fail << QStringList{} << QString()
                                              << u"--search needs a code"_s;
    QTest::newRow("screenshot without its file") << QStringList{u"--screenshot"_s} << fail << QStringList{}
                                                 << QString() << u"--screenshot needs a file name"_s;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, files);
    QFETCH(QString, search);
    QFETCH(QString, error);
    // /work/here is the working directory that relative files resolve against.
    const CommandLine line = CommandLine::parse(arguments, u"/work/here"_s);
    QCOMPARE(int(line.action), action);
    QCOMPARE(line.error, error);
    QCOMPARE(line.request.files, files);
    QCOMPARE(line.request.search, search);
    // No row passes --startup-timing, so no row runs alone. The next check shows that this switch
    // on its own makes runsAlone true.
    QVERIFY(!line.runsAlone());
    QVERIFY(CommandLine::parse({u"--startup-timing"_s}, u"/"_s).runsAlone());
    // Before Qt has taken its options out, they are no error; after, anything left is.
    const QStringList withQtOptions{u"-platform"_s, u"xcb"_s, u"--style=fusion"_s, u"-reverse"_s};
    // -platform xcb, --style=fusion and -reverse are accepted only when Present says the
    // window-system options are still in the list.
    QCOMPARE(CommandLine::parse(withQtOptions, u"/"_s, CommandLine::WindowSystemOptions::Present).action,
             CommandLine::Action::Run);
    QCOMPARE(CommandLine::parse(withQtOptions, u"/"_s).action, CommandLine::Action::Error);
    // Present excuses only the window-system options, so an unknown long option still fails.
    QCOMPARE(CommandLine::parse({u"--frobnicate"_s}, u"/"_s, CommandLine::WindowSystemOptions::Present).action,
             CommandLine::Action::Error);
    QCOMPARE(CommandLine::parse({u"--screenshot"_s, u"s.png"_s}, u"/"_s).screenshotFile, u"s.png"_s);
}

void TestCommandLine::request_travelsAsOneJsonLine()
{
    // Non-ASCII letters, quotes and a newline inside a path must all survive the round trip.
    const StartRequest request{{u"/home/ünï/Liste \"7\".ZL+"_s, u"/a\nb.ZL+"_s}, u"KGTZ-GF-10"_s};
    const QByteArray json = request.toJson();
    // Requests are framed by a trailing newline, as the socket test writes them, so a newline
    // inside a path must come out escaped.
    QVERIFY(!json.contains('\n'));
    QCOMPARE(StartRequest::fromJson(json), request);
    // Each of these is rejected: not JSON, not an object, no search key, files not an array, a
    // file that is not a string, and a relative path.
    for (const QByteArray &bad : {QByteArray("not json"), QByteArray("[]"), QByteArray(R"({"files":[]})"),
                                  QByteArray(R"({"files":"/a.ZL+","search":""})"),
                                  QByteArray(R"({"files":[1],"search":""})"),
                                  QByteArray(R"({"files":["relative.ZL+"],"search":""})")})
        QVERIFY2(!StartRequest::fromJson(bad), bad.constData());
}

void TestCommandLine::firstStart_listens_andTakesRequests()
{
    QTemporaryDir dir;
    SingleInstance first(dir.filePath(u"zq.socket"_s));
    // Nothing listens on the fresh path, so start() becomes the primary.
    QCOMPARE(first.start({}), SingleInstance::Role::Primary);
    QSignalSpy arrived(&first, &SingleInstance::requestArrived);

    // Two later starts, the second while the first's answer is still on its way.
    const StartRequest one{{u"/a.ZL+"_s}, {}};
    const StartRequest two{{}, u"536256"_s};
    QLocalSocket a, b, garbage;
    for (QLocalSocket *socket : {&a, &b, &garbage})
        socket->connectToServer(first.socketPath());
    a.write(one.toJson() + '\n');
    b.write(two.toJson() + '\n');
    // This line ends in a newline but is cut-off JSON, so it is read and then refused.
    garbage.write("{\"files\":\n");
    // Only the two valid requests emit requestArrived.
    QTRY_COMPARE(arrived.size(), 2);
    QByteArray answerA, answerB, answerGarbage; // the checks read again and again
    QTRY_COMPARE(answerA += a.readAll(), QByteArray("ok\n"));
    QTRY_COMPARE(answerB += b.readAll(), QByteArray("ok\n"));
    QTRY_COMPARE(answerGarbage += garbage.readAll(), QByteArray("refused\n"));
    // takeRequests returns the requests in arrival order and empties the queue, so a second call
    // finds nothing.
    QCOMPARE(first.takeRequests(), (QList<StartRequest>{one, two}));
    QVERIFY(first.takeRequests().isEmpty());
}

void TestCommandLine::staleSocket_isTakenOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"zq.socket"_s);
    // What a crashed run leaves: a bound socket file nobody listens on.
    {
        // Binding without listen leaves the socket file on disk, and closing the descriptor does
        // not remove it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        // The zero-initialised address keeps sun_path terminated after the copy.
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }
    QVERIFY(QFileInfo(path).exists());
    SingleInstance start(path);
    // start() finds no listener behind the existing file and must still become the primary on the
    // same path.
    QCOMPARE(start.start({}), SingleInstance::Role::Primary);
    QLocalSocket later;
    later.connectToServer(path);
    // A new client can connect, which proves the primary really listens on the reused path.
    QVERIFY(later.waitForConnected(1000));
}

void TestCommandLine::silentProgram_doesNotTakeTheRequest()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"zq.socket"_s);
    QLocalServer hung; // accepts, never answers
    QVERIFY(hung.listen(path));
    SingleInstance start(path);
    QElapsedTimer waited;
    waited.start();
    // The request waits at most 300 ms for an answer. With no answer the role is NotTaken, not
    // Primary.
    QCOMPARE(start.start({{}, u"1234"_s}, 300ms), SingleInstance::Role::NotTaken);
    // The bound is far above the 300 ms timeout, so a slow machine does not fail the test.
    QVERIFY(waited.elapsed() < 5000);
    QCOMPARE(start.errorString(), u"Zelquist is already running but does not answer."_s);
    QVERIFY(hung.isListening()); // a program that runs keeps its socket
}

void TestCommandLine::socketName_perDisplay_data()
{
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("name");
    // The display name becomes part of the socket name, and ':0' gives '0'.
    QTest::newRow("x11") << QString() << u":0"_s << u"zelquist-0.socket"_s;
    // The colon in host:10.0 turns into a dash.
    QTest::newRow("remote x11") << QString() << u"host:10.0"_s << u"zelquist-host-10.0.socket"_s;
    // WAYLAND_DISPLAY is preferred when DISPLAY is also set.
    QTest::newRow("wayland first") << u"wayland-1"_s << u":0"_s << u"zelquist-wayland-1.socket"_s;
    // Only the last component of an absolute Wayland socket path is used.
    QTest::newRow("wayland socket path") << u"/run/user/7/wayland-0"_s << QString() << u"zelquist-wayland-0.socket"_s;
    // With neither variable set the name uses 'nodisplay'.
    QTest::newRow("none") << QString() << QString() << u"zelquist-nodisplay.socket"_s;
    // Slashes become dashes, so the name cannot leave the runtime directory.
    QTest::newRow("no way out of the folder") << QString() << u"../../x"_s << u"zelquist-..-..-x.socket"_s;
}

void TestCommandLine::socketName_perDisplay()
{
    QFETCH(QString, wayland);
    QFETCH(QString, x11);
    QFETCH(QString, name);
    // The environment starts empty, so the test's own display variables play no part, and only
    // non-empty columns are inserted.
    QProcessEnvironment environment;
    if (!wayland.isEmpty())
        environment.insert(u"WAYLAND_DISPLAY"_s, wayland);
    if (!x11.isEmpty())
        environment.insert(u"DISPLAY"_s, x11);
    QTemporaryDir runtime;
    // The socket directory comes from the process's XDG_RUNTIME_DIR, set here to a fresh temporary
    // directory.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCOMPARE(SingleInstance::socketPathFor(environment), runtime.path() + u'/' + name);
}

// Runs with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
