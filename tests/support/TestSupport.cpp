#include "TestSupport.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace TestSupport {

QString dataPath(const QString &relative)
{
    // Joins relative onto the test data folder with '/', without checking or cleaning it.
    return QString::fromUtf8(kTestDataDir) + u'/' + relative;
}

TableSource fixtureCatalogue()
{
    return TableSource::fromDirectory(dataPath(QStringLiteral("catalogue")));
}

// environment is built in the initializer list from m_dir, which is only valid because members
// initialise in declaration order and m_dir comes first.
TemporaryStartup::TemporaryStartup()
    : environment(environmentAt(m_dir.path()))
{
}

StartupEnvironment TemporaryStartup::environmentAt(const QString &root)
{
    // Only these four top folders are made; the Norix subfolders named below are not.
    for (const char *folder : {"program", "profile", "config", "tmp"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    StartupEnvironment environment;
    environment.programFolder = root + QStringLiteral("/program/");
    environment.profileFolder = root + QStringLiteral("/profile/Norix/Zelquist/");
    environment.tempFolder = root + QStringLiteral("/tmp/");
    environment.settingsFile = root + QStringLiteral("/config/Norix/Zelquor.ini");
    environment.userName = QStringLiteral("tester");
    environment.localeAbbreviation = QStringLiteral("ENG");
    // A fixed user, locale, date and version keep date- and locale-dependent output the same on
    // every run.
    environment.today = QDate(2026, 12, 12);
    environment.versionText = QStringLiteral("2026.12");
    environment.catalogue = fixtureCatalogue();
    // No test reaches outside this machine: every host is a closed local port
    // unless a test writes its own deployment file.
    if (!QFile::exists(environment.programFolder + QStringLiteral("deployment.ini"))) {
        QByteArray hosts = "[Hosts]\n";
        for (const char *name : {"Web", "WebChina", "Files", "App", "Documents", "Configurator", "Collaboration", "SAP",
                                 "EPLAN", "OrderingPlatform", "AirSpring", "FlowRate", "ServoPneumatics",
                                 "EnergySaving", "EnergySavingChina"})
            hosts += QByteArray(name) + "=http://127.0.0.1:9\n";
        QFile file(environment.programFolder + QStringLiteral("deployment.ini"));
        // A failed open is ignored; the environment is returned either way.
        if (file.open(QIODevice::WriteOnly))
            file.write(hosts);
    }
    return environment;
}

void TemporaryStartup::writeProgramFile(const QString &name, const QByteArray &content) const
{
    QFile file(environment.programFolder + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

void TemporaryStartup::writeSettings(const QByteArray &content) const
{
    // environmentAt makes config but not the Norix folder below it, so it is created here; write
    // errors are not reported.
    QDir().mkpath(QFileInfo(environment.settingsFile).absolutePath());
    QFile file(environment.settingsFile);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

TableSource withoutTable(const TableSource &source, QStringView name)
{
    TableSource result;
    for (const QString &table : source.names()) {
        // Names compare without regard to case, so every table matching name in any spelling is
        // dropped and the rest are copied byte for byte.
        if (table.compare(name, Qt::CaseInsensitive) != 0)
            result.addBytes(table, *source.read(table));
    }
    return result;
}

UserOptions everyOptionChanged()
{
    UserOptions changed;
    changed.overwriteLanguage = true;
    changed.overwriteLanguageIndex = 38;
    changed.productRange = 2;
    changed.matchcode = true;
    changed.liveIdSearch = false;
    changed.forceHttps = false;
    changed.outdatedProducts = true;
    changed.otrs = true;
    changed.buttonsWithText = true;
    changed.stayOnTop = true;
    changed.useOls = false;
    changed.showSap = true;
    changed.sapLanguage = QStringLiteral("EN");
    changed.waitUntilReturn = QStringLiteral("7");
    changed.sapDescription = QStringLiteral("QMD (200) - SAP Easy Access");
    changed.partsListPlacement = PartsListPlacement::Bottom;
    // Zero is the low end of the history range that load keeps, so the round trip also covers the
    // bound.
    changed.maxHistoryItems = 0;
    changed.browser = 2;
    return changed;
}

bool RecordingLauncher::start(const ProgramStart &program)
{
    // Records each call in two forms and reports success, so the code under test goes on as if the
    // start worked.
    started.append((QStringList{program.program} + program.arguments).join(u'|'));
    starts.append(program);
    return true;
}

bool RecordingLauncher::openUrl(const QUrl &url)
{
    opened.append(url);
    return true;
}

StandInService::StandInService(const QString &program, const QStringList &arguments)
{
    m_process.setProgram(program);
    // --port 0 goes before the caller's arguments; the port the service takes is then read from
    // its first output line.
    m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    m_process.start();
    // Waits up to 5 s to start and 20 s for output; on either timeout m_base stays empty, which
    // base() shows as not started.
    if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(20000))
        return;
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    // Only a first line of exactly this form is accepted, and the capture leaves out the trailing
    // slash so paths such as "/zq/requests" can be appended.
    static const QRegularExpression listening(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)/$"));
    if (const QRegularExpressionMatch match = listening.match(line); match.hasMatch())
        m_base = match.captured(1);
}

StandInService::~StandInService()
{
    // Kills rather than asking to stop, then waits a bounded time so a stuck child cannot hang the
    // test.
    m_process.kill();
    m_process.waitForFinished(5000);
}

QStringList StandInService::requests() const
{
    QNetworkAccessManager manager;
    // Asks the service itself for its request log; qWaitFor keeps the event loop running so the
    // reply can finish.
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(m_base + QStringLiteral("/zq/requests"))));
    // After 5 s without a finished reply, an empty list comes back.
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
        return {};
    const QString text = QString::fromUtf8(reply->readAll());
    delete reply;
    return text.split(u'\n', Qt::SkipEmptyParts);
}

QByteArray StandInService::deployment(int timeoutMs) const
{
    QByteArray text = "[Hosts]\n";
    for (const char *name : {"Web", "WebChina", "Files", "App", "Documents", "Configurator", "Collaboration", "SAP",
                             "EPLAN", "OrderingPlatform", "AirSpring", "FlowRate", "ServoPneumatics",
                                 "EnergySaving", "EnergySavingChina"})
        text += QByteArray(name) + '=' + m_base.toUtf8() + '\n';
    // The [Web] section with the timeout in milliseconds follows the host list.
    text += "[Web]\nTimeout=" + QByteArray::number(timeoutMs) + '\n';
    return text;
}

bool canDecodeQr()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

QString decodeQr(const QByteArray &png)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("code.png"));
    QFile file(path);
    // zbarimg reads from a path, so the PNG goes to a temporary file first, closed before the tool
    // starts so all bytes are on disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
        return {};
    file.close();
    QProcess zbar;
    // --raw prints only the decoded text, and -q keeps other output quiet.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    // A 30 s timeout or any non-zero exit gives empty text.
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(zbar.readAllStandardOutput());
    // zbarimg ends each symbol with a line feed of its own.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace TestSupport
