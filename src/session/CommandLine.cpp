/*
 * Reads the program's command line and carries the request that a second start hands to the
 * running copy. StartRequest writes its files and search code as compact JSON, and fromJson
 * accepts only that shape. parse first looks for help or version anywhere on the line, then walks
 * the arguments in order, taking values for the options that need one, skipping the program's own
 * switches and, when the caller says they are present, the window system's options, and turning
 * every other word into a cleaned absolute path. answerInformationRequest and answerUsageError
 * print to standard output or standard error and return the exit status.
 */
#include "CommandLine.h"

#include "settings/Version.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace Qt::StringLiterals;

QByteArray StartRequest::toJson() const
{
    const QJsonObject object{{QStringLiteral("files"), QJsonArray::fromStringList(files)},
                             {QStringLiteral("search"), search}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<StartRequest> StartRequest::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Text that does not parse, or parses to an array or a scalar, gives no request.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue files = object.value(QStringLiteral("files"));
    const QJsonValue search = object.value(QStringLiteral("search"));
    // A missing key reads as undefined, so both keys must be present; an empty search string is
    // still accepted.
    if (!files.isArray() || !search.isString())
        return std::nullopt;
    StartRequest request;
    for (const QJsonValue &file : files.toArray()) {
        // A single entry that is not a string or not absolute rejects the whole request rather
        // than only that entry; parse itself writes only absolute paths.
        if (!file.isString() || !QDir::isAbsolutePath(file.toString()))
            return std::nullopt;
        request.files << file.toString();
    }
    request.search = search.toString();
    return request;
}

namespace {

// /S, /N, /1 ... /9, or with "-"; StartupSwitches reads them.
bool isProgramSwitch(const QString &argument)
{
    // "/s" and "-9" pass; "/0", "-x" and "/SN" do not, since exactly one character must follow the
    // slash or dash.
    return argument.size() == 2 && (argument[0] == u'/' || argument[0] == u'-')
        && QStringView(u"SsNn123456789").contains(argument[1]);
}

// The options Qt takes for itself, with one dash or two.
bool isWindowSystemOption(QStringView argument)
{
    static const QStringList kNames{
        u"platform"_s, u"platformpluginpath"_s, u"platformtheme"_s, u"plugin"_s, u"qwindowgeometry"_s,
        u"qwindowicon"_s, u"qwindowtitle"_s, u"reverse"_s, u"session"_s, u"style"_s, u"stylesheet"_s,
        u"widgetcount"_s, u"display"_s, u"geometry"_s, u"title"_s, u"name"_s, u"visual"_s, u"ncols"_s, u"cmap"_s,
        u"nograb"_s, u"dograb"_s, u"qmljsdebugger"_s, u"testability"_s, u"fn"_s, u"font"_s, u"bg"_s,
        u"background"_s, u"fg"_s, u"foreground"_s, u"btn"_s, u"button"_s, u"im"_s, u"inputstyle"_s, u"sync"_s};
    // One or two dashes come off, then everything from '=' on: "--style=fusion" and "-style" both
    // give "style".
    QStringView name = argument.sliced(argument.startsWith(u"--") ? 2 : 1);
    if (const qsizetype equals = name.indexOf(u'='); equals >= 0)
        name = name.first(equals);
    return kNames.contains(name);
}

} // namespace

std::optional<CommandLine::Action> CommandLine::informationRequest(const QStringList &arguments)
{
    // Checked before any other argument, so "--help" wins even after "--" or as the value of
    // "--search".
    for (const QString &argument : arguments) {
        if (argument == u"--help" || argument == u"-h")
            return Action::Help;
        if (argument == u"--version")
            return Action::Version;
    }
    return std::nullopt;
}

CommandLine CommandLine::parse(const QStringList &arguments, const QString &workingFolder,
                               WindowSystemOptions windowSystemOptions)
{
    CommandLine line;
    if (const std::optional<Action> information = informationRequest(arguments)) {
        line.action = *information;
        return line;
    }
    // Records the error and hands back the line as parsed so far, which parse then returns.
    const auto fail = [&line](const QString &error) {
        line.action = Action::Error;
        line.error = error;
        return line;
    };
    const QDir here(workingFolder);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Consumes the next argument only when it exists and is not empty; advancing i makes the
        // loop skip it.
        const auto value = [&](QString *into) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return false;
            *into = arguments[++i];
            return true;
        };
        if (argument == u"--search") {
            if (!value(&line.request.search))
                return fail(QStringLiteral("--search needs a code"));
            // Surrounding spaces are dropped from the code.
            line.request.search = line.request.search.trimmed();
        } else if (argument.startsWith(u"--search=")) {
            // Nine is the length of "--search=".
            line.request.search = argument.sliced(9).trimmed();
            if (line.request.search.isEmpty())
                return fail(QStringLiteral("--search needs a code"));
        } else if (argument == u"--screenshot") {
            if (!value(&line.screenshotFile))
                return fail(QStringLiteral("--screenshot needs a file name"));
        } else if (argument == u"--startup-timing") {
            line.startupTiming = true;
        } else if (isProgramSwitch(argument)) {
            continue;
        } else if (argument == u"--") {
            // Every argument after "--" is a file, even one starting with a dash, and the outer
            // loop ends with it.
            for (++i; i < arguments.size(); ++i)
                line.request.files << QDir::cleanPath(here.absoluteFilePath(arguments[i]));
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            if (windowSystemOptions == WindowSystemOptions::Present && isWindowSystemOption(argument))
                continue;
            // Without window-system options present, even a name Qt knows is an error here.
            return fail(QStringLiteral("unknown option %1").arg(argument));
        } else if (!argument.isEmpty()) {
            // Relative names resolve against the working folder; empty arguments are ignored.
            line.request.files << QDir::cleanPath(here.absoluteFilePath(argument));
        }
    }
    return line;
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Usage: zelquist [OPTION]... [FILE.ZL+]...\n"
        "Finds Norix products by part number, type code, identification code or product key,\n"
        "shows them with their documents, and collects them in parts lists.\n"
        "\n"
        "The parts-list files named on the command line are loaded into the current parts list,\n"
        "as if they were dropped on the window. One copy of the program runs per desktop session:\n"
        "a second start hands its files and its code to the running copy, brings that copy to the\n"
        "front and ends.\n"
        "\n"
        "Options:\n"
        "  --search CODE      start with CODE searched, as if typed and confirmed with Return\n"
        "  /S, -S             behave as for a user outside the maker's domain\n"
        "  /N, -N             load no additional-information files\n"
        "  /1 ... /9          leave out additional-information file 1 ... 9 (also -1 ... -9)\n"
        "  --screenshot FILE  save a picture of the main window as FILE once start-up has\n"
        "                     completed, then close; runs beside a copy already running\n"
        "  --startup-timing   print how long start-up took, then close; runs beside a copy\n"
        "                     already running\n"
        "  -h, --help         show this help and exit\n"
        "  --version          show the version, the configuration files and the user data\n"
        "                     folders in use, and exit\n"
        "\n"
        "Configuration:\n"
        "  The deployment values (deployment.ini) and the administrator's settings\n"
        "  (AdditionalSettings.txt) are read from the first of these folders that holds the file:\n"
        "  the program's own folder; Norix/Zelquist/ in each folder of $XDG_CONFIG_DIRS, in order\n"
        "  (/etc/xdg when unset); Norix/Zelquist/ in the installation's configuration folder.\n"
        "  ZELQUIST_DEPLOYMENT names a deployment file that comes before all of them.\n"
        "  The user's settings are kept in $XDG_CONFIG_HOME/Norix/Zelquor.ini.\n"
        "  User data files (AdditionalSearchkey*.txt, ProductFilter*.txt, ...) are read from\n"
        "  $XDG_DATA_HOME/Norix/Zelquist/ (~/.local/share/...), where they are also written, then\n"
        "  from Norix/Zelquist/ in each folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share);\n"
        "  a user's file wins over a site's of the same name. FolderLocation in\n"
        "  AdditionalSettings.txt, or deployment.ini beside the program (a portable copy),\n"
        "  names the one folder instead.\n"
        "\n"
        "Exit status: 0 when the program ran or handed its request to the running copy,\n"
        "1 when it could not start or the running copy did not answer, 2 for a usage error.\n");
}

std::optional<int> answerInformationRequest(const QStringList &arguments, QStringView program,
                                            void (*printUsage)(QTextStream &))
{
    // Uses the same test as parse, so help and version are answered before any other argument is
    // checked.
    const std::optional<CommandLine::Action> asked = CommandLine::informationRequest(arguments);
    if (!asked)
        return std::nullopt;
    QTextStream out(stdout);
    if (*asked == CommandLine::Action::Help)
        printUsage(out);
    else
        out << program << ' ' << programVersionText() << '\n';
    return 0;
}

int answerUsageError(QStringView program, const QString &problem, void (*printUsage)(QTextStream &))
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << program << ": " << problem << '\n';
    printUsage(err);
    // Two is the usage-error status the help text names.
    return 2;
}
