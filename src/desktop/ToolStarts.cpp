/*
 * Builds ProgramStart descriptions for the external engineering tools without starting anything; a
 * caller hands the result to a Launcher. Each function takes the program from ExternalTools or a
 * given path and puts each argument in its own list element, so values with spaces need no
 * quoting. writeTemporaryFile prepares files that such a program is then given by name.
 */
#include "ToolStarts.h"

#include "desktop/ExternalTools.h"

#include <QDir>
#include <QTemporaryFile>

namespace ToolStarts {

// The query goes in as a GET request through the environment, and the language likewise; no
// arguments are set.
ProgramStart cadLauncher(const ExternalTools &tools, const QString &language, const QString &query)
{
    ProgramStart start;
    start.program = tools.cadLauncher();
    start.environment = {{QStringLiteral("CADENAS_LANGUAGE"), language},
                         {QStringLiteral("QUERY_STRING"), query},
                         {QStringLiteral("REQUEST_METHOD"), QStringLiteral("GET")}};
    // The launcher was started without a window on the other platform; X11 and Wayland leave that to the program.
    return start;
}

ProgramStart cadComparison(const ExternalTools &tools, const QString &firstPartNo, const QString &secondPartNo)
{
    ProgramStart start;
    // The path is the install folder with a fixed relative path appended; an empty install folder
    // leaves a path from the root.
    start.program = tools.cadInstallDir() + QStringLiteral("/software/bin/x86/32/pdatamgr.exe");
    start.arguments = {QStringLiteral("-script"), tools.cadCompareScript(), QStringLiteral("-TNR1"), firstPartNo,
                       QStringLiteral("-TNR2"), secondPartNo};
    return start;
}

ProgramStart cadBasket(const ExternalTools &tools, const QString &jobFile)
{
    ProgramStart start;
    start.program = tools.zudEvevevTool();
    // The job file path is joined to its switch in one argument, e.g. -job=/tmp/~ab12cd.tmp.
    start.arguments = {QStringLiteral("-job=") + jobFile};
    return start;
}

ProgramStart draftix(const ExternalTools &tools, const QString &partsListFile)
{
    ProgramStart start;
    start.program = tools.draftixExe();
    start.arguments = {partsListFile};
    return start;
}

ProgramStart eplan(const ExternalTools &tools, const QString &user, const QString &password, const QString &method,
                   const QStringList &partNos)
{
    // Each value gets a leading hyphen as its own argument; parts {"A1","B2"} become "-A1;B2;" and
    // an empty list gives just "-".
    QString parts;
    for (const QString &partNo : partNos)
        parts += partNo + u';';
    ProgramStart start;
    start.program = tools.eplanClient();
    start.arguments = {QStringLiteral("/LoginName"), u'-' + user,   QStringLiteral("/Password"), u'-' + password,
                       QStringLiteral("/Methode"),   u'-' + method, QStringLiteral("/Parts"),    u'-' + parts};
    return start;
}

QString eplanDownloadFolder()
{
    return QDir::tempPath();
}

ProgramStart sapMaterial(const QString &shortcutProgram, const QString &partNo, const QString &sapLanguage,
                         const QString &secureNetworkName)
{
    ProgramStart start;
    start.program = shortcutProgram;
    start.arguments = {QStringLiteral("-client=001"),
                       QStringLiteral("-cmd=*YXMATINFO MATNR=") + partNo,
                       QStringLiteral("-sid=P15"),
                       QStringLiteral("-Client=001"),
                       QStringLiteral("-language=") + sapLanguage,
                       QStringLiteral("-reuse=1"),
                       QStringLiteral("-snc_name=") + secureNetworkName,
                       QStringLiteral("-snc_qop=9")};
    return start;
}

ProgramStart identCodeTool(const ExternalTools &tools, const QString &idCode1, const QString &idCode2)
{
    ProgramStart start;
    start.program = tools.identCodeTool();
    start.arguments = {QStringLiteral("bom"), QStringLiteral("ic1:") + idCode1, QStringLiteral("ic2:") + idCode2};
    return start;
}

QString writeTemporaryFile(const QByteArray &content)
{
    // QTemporaryFile replaces the X's with a unique random part, so two calls do not clash over a
    // name.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/~XXXXXX.tmp"));
    // The program it is handed to reads it after this one has moved on.
    file.setAutoRemove(false);
    // A file that was created but not fully written or flushed is deleted here, since auto-removal
    // is off.
    if (!file.open() || file.write(content) != content.size() || !file.flush()) {
        file.remove();
        return {};
    }
    return file.fileName();
}

} // namespace ToolStarts
