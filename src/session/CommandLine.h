#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// What a start of the program asks of it besides its switches: parts-list
// files to open and a code to search. A second start hands it to the running
// program instead of running itself.
struct StartRequest
{
    QStringList files; // absolute paths
    QString search;

    bool isEmpty() const { return files.isEmpty() && search.isEmpty(); }
    bool operator==(const StartRequest &) const = default;

    // One line of compact JSON, as it travels between two starts.
    QByteArray toJson() const;
    // Empty for anything that is not such a line.
    static std::optional<StartRequest> fromJson(const QByteArray &json);
};

// The program's command line. The switches /S, /N and /1 ... /9 are read by
// StartupSwitches; here they are only recognised.
struct CommandLine
{
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString error; // for Action::Error
    StartRequest request;
    QString screenshotFile;
    bool startupTiming = false;

    // Runs that close themselves (a screenshot, the start-up timing) run
    // beside a copy the user has open instead of handing over to it.
    bool runsAlone() const { return !screenshotFile.isEmpty() || startupTiming; }

    // arguments without the program name; relative file names are taken
    // relative to workingFolder. Before the window system has taken its own
    // options out (-platform, -style ...), windowSystemOptions leaves them be.
    enum class WindowSystemOptions { Removed, Present };
    static CommandLine parse(const QStringList &arguments, const QString &workingFolder,
                             WindowSystemOptions windowSystemOptions = WindowSystemOptions::Removed);
    // Only --help and --version, so that they answer before anything needs a display.
    static std::optional<Action> informationRequest(const QStringList &arguments);
    static QString helpText();
};

// The command-line tools' --help and --version, answered before anything else
// runs: the usage or "program version" on standard output. The exit status,
// or nothing when neither was asked for.
std::optional<int> answerInformationRequest(const QStringList &arguments, QStringView program,
                                            void (*printUsage)(QTextStream &));
// A command-line tool's usage error: "program: problem" (when there is a problem) and the
// usage on standard error. The exit status for it, 2.
int answerUsageError(QStringView program, const QString &problem, void (*printUsage)(QTextStream &));
