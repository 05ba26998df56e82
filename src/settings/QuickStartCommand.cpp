#include "QuickStartCommand.h"

#include <QProcess>
#include <QRegularExpression>

QString QuickStartCommand::expand(const QString &text, const Values &values, const QProcessEnvironment &environment)
{
    // One pass over the template: what goes in is never read again, so a
    // typed "%exedir%" stays as it was typed.
    static const QRegularExpression reference(QStringLiteral("%([A-Za-z_][A-Za-z0-9_()]*)%"));
    QString exeDir = values.programFolder;
    if (exeDir.endsWith(u'/') || exeDir.endsWith(u'\\'))
        exeDir.chop(1);
    const auto valueOf = [&](const QString &name, const QString &reference) -> QString {
        if (name == u"partno")
            return values.partNo;
        if (name == u"typeshort")
            return values.typeCode.section(u'-', 0, 0);
        if (name == u"type")
            return values.typeCode;
        if (name == u"edit1")
            return values.edit1;
        if (name == u"edit2")
            return values.edit2;
        if (name.compare(u"exedir", Qt::CaseInsensitive) == 0)
            return exeDir;
        if (environment.contains(name))
            return environment.value(name);
        return reference; // unknown references stay, as on Windows
    };
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).sliced(last, match.capturedStart() - last);
        out += valueOf(match.captured(1), match.captured(0));
        last = match.capturedEnd();
    }
    out += QStringView(text).sliced(last);
    return out;
}

QuickStartCommand QuickStartCommand::resolve(const QString &commandTemplate, const Values &values,
                                             const QProcessEnvironment &environment)
{
    QuickStartCommand command;
    // What the template starts is the administrator's choice, never the product's or the user's.
    if (expand(commandTemplate, {}, environment).contains(u"IdentCodeTool")) {
        // Split before anything goes in: no value, typed or from the environment, adds an argument.
        QStringList parts = QProcess::splitCommand(commandTemplate.trimmed());
        for (QString &part : parts)
            part = expand(part, values, environment);
        command.kind = Kind::StartProgram;
        if (!parts.isEmpty())
            command.program = parts.takeFirst();
        command.arguments = parts;
        return command;
    }
    command.target = expand(commandTemplate, values, environment);
    while (!command.target.isEmpty() && command.target.back().isSpace())
        command.target.chop(1);
    command.kind = command.target.startsWith(u"http") ? Kind::OpenAddress : Kind::OpenLink;
    return command;
}
