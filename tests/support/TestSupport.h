#pragma once

#include "session/StartupEnvironment.h"
#include "desktop/platform/Launcher.h"
#include "settings/UserOptions.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace TestSupport {

QString dataPath(const QString &relative);
// The small catalogue of tests/data/catalogue.
TableSource fixtureCatalogue();

// A start-up environment inside a temporary folder: its own program folder,
// profile, settings file and temp folder; the fixture catalogue; a fixed date.
class TemporaryStartup final
{
    QTemporaryDir m_dir; // first: the environment lies inside it

public:
    TemporaryStartup();
    // The same environment in a folder that exists already (another process's, say); a deployment file there stays.
    static StartupEnvironment environmentAt(const QString &root);

    StartupEnvironment environment;
    QString root() const { return m_dir.path(); }

    void writeProgramFile(const QString &name, const QByteArray &content) const;
    // Writes the settings file as it stands before the program starts.
    void writeSettings(const QByteArray &content) const;
};

// The same tables without one of them.
TableSource withoutTable(const TableSource &source, QStringView name);

// Every option the user sets away from its default, so that a round trip that drops one shows;
// the log-ins stay empty.
UserOptions everyOptionChanged();

// Records what would have been started or opened.
class RecordingLauncher final : public Launcher
{
public:
    bool start(const ProgramStart &program) override;
    bool openUrl(const QUrl &url) override;

    QStringList started; // program followed by its arguments, joined by "|"
    QList<ProgramStart> starts;
    QList<QUrl> opened;
};

// The stand-in web service on a free loopback port, for as long as the object lives.
class StandInService
{
public:
    explicit StandInService(const QString &program, const QStringList &arguments = {});
    virtual ~StandInService();
    Q_DISABLE_COPY_MOVE(StandInService)

    // "http://127.0.0.1:PORT", empty when the service did not start.
    QString base() const { return m_base; }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Every request answered so far, one a line: method, target and a TAB and the body.
    QStringList requests() const;
    // A deployment file's text that sends every host to this service.
    QByteArray deployment(int timeoutMs = 4000) const;

private:
    QProcess m_process;
    QString m_base;
};

// Whether zbarimg is there to read QR codes back.
bool canDecodeQr();
// The text zbarimg reads from a QR code image (PNG bytes); empty when it reads none.
QString decodeQr(const QByteArray &png);

} // namespace TestSupport
