#include "TestSupport.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestSupport {

QString dataPath(const QString &relative)
{
    return QString::fromUtf8(kTestDataDir) + u'/' + relative;
}

TableSource fixtureCatalogue()
{
    return TableSource::fromDirectory(dataPath(QStringLiteral("catalogue")));
}

TemporaryStartup::TemporaryStartup()
{
    const QString root = m_dir.path();
    for (const char *folder : {"program", "profile", "config", "tmp"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    environment.programFolder = root + QStringLiteral("/program/");
    environment.profileFolder = root + QStringLiteral("/profile/Norix/Zelquist/");
    environment.tempFolder = root + QStringLiteral("/tmp/");
    environment.settingsFile = root + QStringLiteral("/config/Norix/Zelquor.ini");
    environment.userName = QStringLiteral("tester");
    environment.localeAbbreviation = QStringLiteral("ENG");
    environment.today = QDate(2026, 12, 12);
    environment.versionText = QStringLiteral("2026.12");
    environment.catalogue = fixtureCatalogue();
    // No test reaches outside this machine: every host is a closed local port
    // unless a test writes its own deployment file.
    QByteArray hosts = "[Hosts]\n";
    for (const char *name : {"Web", "WebChina", "Files", "App", "Documents", "Configurator", "Collaboration", "SAP",
                             "EPLAN", "OrderingPlatform", "AirSpring", "FlowRate", "ServoPneumatics"})
        hosts += QByteArray(name) + "=http://127.0.0.1:9\n";
    writeProgramFile(QStringLiteral("deployment.ini"), hosts);
}

void TemporaryStartup::writeProgramFile(const QString &name, const QByteArray &content) const
{
    QFile file(environment.programFolder + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

void TemporaryStartup::writeSettings(const QByteArray &content) const
{
    QDir().mkpath(QFileInfo(environment.settingsFile).absolutePath());
    QFile file(environment.settingsFile);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

TableSource withoutTable(const TableSource &source, QStringView name)
{
    TableSource result;
    for (const QString &table : source.names()) {
        if (table.compare(name, Qt::CaseInsensitive) != 0)
            result.addBytes(table, *source.read(table));
    }
    return result;
}

bool RecordingLauncher::startProgram(const QString &program, const QStringList &arguments)
{
    started.append((QStringList{program} + arguments).join(u'|'));
    return true;
}

bool RecordingLauncher::openUrl(const QUrl &url)
{
    opened.append(url);
    return true;
}

} // namespace TestSupport
