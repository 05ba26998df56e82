#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QObject;
class QUrl;

// A program to start, with what it is given besides its arguments.
struct ProgramStart
{
    QString program;
    QStringList arguments;
    // Set on top of this program's environment.
    QList<std::pair<QString, QString>> environment;
    // Empty: this program's working folder.
    QString workingFolder;
    // Told, later, when the program started but ended with an error; the text says how.
    std::function<void(const QString &problem)> endedWithError;
};

// Starts programs and opens addresses and documents with the desktop's
// default handlers. Tests substitute a recorder.
class Launcher
{
public:
    virtual ~Launcher() = default;
    // False when the program could not be started. It runs on on its own: nothing waits for it.
    virtual bool start(const ProgramStart &program) = 0;
    virtual bool openUrl(const QUrl &url) = 0;

    bool startProgram(const QString &program, const QStringList &arguments);
    // Starts the program; `tell` hears `failure` when it cannot start, and later how it ended
    // when it ends with an error, as long as `owner` is there to hear it.
    bool start(ProgramStart program, const QString &failure, QObject *owner,
               const std::function<void(const QString &text)> &tell);
};

class DesktopLauncher final : public Launcher
{
public:
    bool start(const ProgramStart &program) override;
    bool openUrl(const QUrl &url) override;
};
