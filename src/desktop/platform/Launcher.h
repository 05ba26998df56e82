#pragma once

#include <QString>
#include <QStringList>

class QUrl;

// Starts programs and opens addresses and documents with the desktop's
// default handlers. Tests substitute a recorder.
class Launcher
{
public:
    virtual ~Launcher() = default;
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
};

class DesktopLauncher final : public Launcher
{
public:
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
};
