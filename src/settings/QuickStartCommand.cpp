#include "QuickStartCommand.h"

#include <QProcess>
#include <QRegularExpression>

QString QuickStartCommand::expandEnvironment(const QString &text, const QProcessEnvironment &environment)
{
    static const QRegularExpression reference(QStringLiteral("%([A-Za-z_][A-Za-z0-9_()]*)%"));
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        out += QStringView(text).sliced(last, match.capturedStart() - last);
        if (environment.contains(name))
            out += environment.value(name);
        else
            out += match.captured(0); // unknown references stay, as on Windows
        last = match.capturedEnd();
    }
    out += QStringView(text).sliced(last);
    return out;
}

QString QuickStartCommand::expandPlaceholders(QString text, const Values &values)
{
    const QString typeShort = values.typeCode.section(u'-', 0, 0);
    QString exeDir = values.programFolder;
    if (exeDir.endsWith(u'/') || exeDir.endsWith(u'\\'))
        exeDir.chop(1);
    text.replace(QStringLiteral("%partno%"), values.partNo);
    text.replace(QStringLiteral("%typeshort%"), typeShort);
    text.replace(QStringLiteral("%type%"), values.typeCode);
    text.replace(QStringLiteral("%edit1%"), values.edit1);
    text.replace(QStringLiteral("%edit2%"), values.edit2);
    text.replace(QStringLiteral("%exedir%"), exeDir, Qt::CaseInsensitive);
    return text;
}

QuickStartCommand QuickStartCommand::resolve(const QString &commandTemplate, const Values &values,
                                             const QProcessEnvironment &environment)
{
    QString expanded = expandEnvironment(commandTemplate, environment);
    while (!expanded.isEmpty() && expanded.back().isSpace())
        expanded.chop(1);

    QuickStartCommand command;
    if (expanded.contains(u"IdentCodeTool")) {
        QStringList parts = QProcess::splitCommand(expanded);
        for (QString &part : parts)
            part = expandPlaceholders(part, values);
        command.kind = Kind::StartProgram;
        if (!parts.isEmpty())
            command.program = parts.takeFirst();
        command.arguments = parts;
        return command;
    }
    command.target = expandPlaceholders(expanded, values);
    command.kind = command.target.startsWith(u"http") ? Kind::OpenAddress : Kind::OpenLink;
    return command;
}
