/*
 * Starts external programs that run on their own: each gets a ToolProcess owned by the
 * application, with its input and output on the null device, and reports only a crash or a
 * non-zero exit afterwards. The overload with a failure text routes those reports to the caller
 * only while the owner object still exists.
 */
#include "Launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QUrl>

namespace {

// A started program outlives this one: when the object goes, at the latest
// with the application, the program is left running instead of killed.
class ToolProcess final : public QProcess
{
public:
    using QProcess::QProcess;
    // Setting the state to NotRunning first keeps QProcess's destructor from killing the program.
    ~ToolProcess() override { setProcessState(QProcess::NotRunning); }
};

} // namespace

bool Launcher::startProgram(const QString &program, const QStringList &arguments)
{
    ProgramStart start;
    start.program = program;
    start.arguments = arguments;
    return this->start(start);
}

bool Launcher::start(ProgramStart program, const QString &failure, QObject *owner,
                     const std::function<void(const QString &text)> &tell)
{
    // Any endedWithError already set is replaced; the QPointer turns null once owner is destroyed,
    // which silences later reports.
    program.endedWithError = [owner = QPointer<QObject>(owner), tell](const QString &problem) {
        if (owner)
            tell(problem);
    };
    if (!program.program.isEmpty() && start(program))
        return true;
    // This failure is told at once, whether or not the owner still exists.
    tell(failure);
    return false;
}

bool DesktopLauncher::start(const ProgramStart &program)
{
    auto *process = new ToolProcess(QCoreApplication::instance());
    process->setProgram(program.program);
    process->setArguments(program.arguments);
    if (!program.workingFolder.isEmpty())
        process->setWorkingDirectory(program.workingFolder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : program.environment)
        environment.insert(name, value);
    process->setProcessEnvironment(environment);
    // Nothing reads its output, and nothing it writes must block it once this program has gone.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QString name = QFileInfo(program.program).fileName();
    const auto report = program.endedWithError;
    // The process is the context object, so the connection goes when it is deleted; a normal exit
    // with code 0 reports nothing.
    QObject::connect(process, &QProcess::finished, process, [process, name, report](int code, QProcess::ExitStatus status) {
        if (report && status == QProcess::CrashExit)
            report(name + QStringLiteral(" stopped unexpectedly."));
        else if (report && code != 0)
            report(name + QStringLiteral(" ended with error code %1.").arg(code));
        process->deleteLater();
    });
    process->start();
    // Blocks for up to QProcess's default timeout; on failure the process is deleted at once, so
    // the finished handler never runs.
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

bool DesktopLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
