// zelquist-admin: what an administrator does with user data files, without
// the window: encrypt a file for an audience, read a file as the current user
// reads it, and show the identity numbers that name a user and a domain.
#include "desktop/platform/SystemInfo.h"
#include "settings/ConfigFolders.h"
#include "settings/DealerStrings.h"
#include "settings/Deployment.h"
#include "settings/Identity.h"
#include "session/CommandLine.h"
#include "userdata/FileEncryption.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTextStream>

namespace {

// The exit status of a failed read, conversion or write, as the help text describes.
constexpr int kFailed = 1;

void printUsage(QTextStream &out)
{
    out << "Usage: zelquist-admin encrypt --audience everybody|internal|domain|user [--id NNNN] FILE\n"
           "  or:  zelquist-admin decrypt FILE\n"
           "  or:  zelquist-admin ids\n"
           "Encrypt Zelquist user data files for an audience and read them as the current user\n"
           "reads them.\n"
           "\n"
           "Commands:\n"
           "  encrypt   add the audience's marker to FILE and scramble its data section in place,\n"
           "            as the program's menu does: everybody running the program, the maker's\n"
           "            internal users, one domain or one user; domain and user need --id with the\n"
           "            four digits the settings dialog shows\n"
           "  decrypt   print FILE as the program reads it for the current user\n"
           "  ids       print the current user's UserId, DomainId and language abbreviation\n"
           "\n"
           "The file keeps its encoding and is replaced only when every line converted. The keys\n"
           "come from the deployment values (deployment.ini).\n"
           "\n"
           "Encryption keeps casual readers out; it is no protection of secrets. A reader with\n"
           "another key reads every value and product line from its seventh byte on, and the\n"
           "keys come with every installation or are four-digit numbers. The format stays as\n"
           "it is because existing files rely on it: keep passwords and other secrets out of\n"
           "these files.\n"
           "\n"
           "Options:\n"
           "  --audience WHO   everybody, internal, domain or user\n"
           "  --id NNNN        the number of the domain or the user\n"
           "  -h, --help       print this help and exit\n"
           "  --version        print the version and exit\n"
           "\n"
           "Exit status: 0 done, 1 the file could not be read, converted or written (it is then\n"
           "unchanged), 2 usage error.\n";
}

// Hands the problem to answerUsageError with this program's name and usage text; an empty problem
// is passed when no command was given.
int usage(const QString &problem)
{
    return answerUsageError(u"zelquist-admin", problem, printUsage);
}

// Prints the message to standard error with the program's name and returns exit status 1.
int fail(const QString &message)
{
    QTextStream(stderr) << "zelquist-admin: " << message << '\n';
    return kFailed;
}

// The current user's identity as the file reader needs it: user and domain numbers in 16 bits, and
// whether the domain puts the user in internal mode.
struct Identities
{
    quint16 userId;
    quint16 domainId;
    bool internalMode;
};

// The user number comes from the system user name and the domain number from USERDOMAIN; where
// Identity yields no value, the deployment's fallback numbers are used.
Identities identities(const QProcessEnvironment &environment, const Deployment &deployment)
{
    const QString domain = environment.value(QStringLiteral("USERDOMAIN"));
    return {static_cast<quint16>(Identity::userIdFromName(SystemInfo::userName()).value_or(deployment.fallbackUserId())),
            static_cast<quint16>(Identity::domainIdFromName(domain).value_or(deployment.fallbackDomainId())),
            Identity::internalMode(domain, false)};
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object is built first, as arguments() and applicationDirPath() read from it.
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program path, so arguments holds only the command and its operands.
    arguments.removeFirst();
    // Help and version are answered before the deployment is loaded, so they work even where
    // deployment.ini cannot be read.
    if (const std::optional<int> answered = answerInformationRequest(arguments, u"zelquist-admin", printUsage))
        return *answered;
    if (arguments.isEmpty())
        return usage({});
    const QString command = arguments.takeFirst();

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString programFolder = QCoreApplication::applicationDirPath() + u'/';
    // The deployment file is looked up through the search order of configuration folders for this
    // program folder and environment; any load error ends every command, ids included.
    const Deployment deployment = Deployment::load(
        programFolder, ConfigFolders::deploymentFile(ConfigFolders::searchOrder(programFolder, environment), environment));
    if (!deployment.error().isEmpty())
        return fail(deployment.error());
    const DealerStrings dealer = DealerStrings::embedded();
    // Computed once before dispatch; ids and decrypt use the numbers.
    const Identities me = identities(environment, deployment);

    if (command == u"ids") {
        if (!arguments.isEmpty())
            return usage(QStringLiteral("ids takes no arguments"));
        // Numbers are padded to four digits: a user number of 42 prints as 0042 and its domain as
        // D-0042.
        QTextStream(stdout) << "UserId\t" << QStringLiteral("%1").arg(me.userId, 4, 10, QLatin1Char('0')) << '\n'
                            << "DomainId\tD-" << QStringLiteral("%1").arg(me.domainId, 4, 10, QLatin1Char('0')) << '\n'
                            << "Language\t" << SystemInfo::localeAbbreviation(environment) << '\n';
        return 0;
    }

    if (command == u"decrypt") {
        if (arguments.size() != 1)
            return usage(QStringLiteral("decrypt takes one file"));
        QFile file(arguments[0]);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(arguments[0], file.errorString()));
        // The whole file is decoded and split into lines, and each line is passed through the
        // reader that belongs to the current user's numbers and mode.
        const QStringList lines = FileEncryption::splitLines(FileEncryption::decodeFile(file.readAll()));
        const FileEncryption::Reader reader =
            FileEncryption::readerFor(deployment, dealer, me.userId, me.domainId, me.internalMode);
        QTextStream out(stdout);
        for (const QString &line : FileEncryption::decryptLines(lines, reader))
            out << line << '\n';
        return 0;
    }

    if (command != u"encrypt")
        return usage(QStringLiteral("unknown command %1").arg(command));
    QString audienceName;
    QString id;
    QString path;
    // --audience and --id each take the next argument, and one argument not starting with -- is
    // the file; a second file, an unknown option or an option left without its value is a usage
    // error, so "--id" as the last argument fails.
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--audience" && !arguments.isEmpty())
            audienceName = arguments.takeFirst();
        else if (argument == u"--id" && !arguments.isEmpty())
            id = arguments.takeFirst();
        else if (!argument.startsWith(u"--") && path.isEmpty())
            path = argument;
        else
            return usage(QStringLiteral("unexpected %1").arg(argument));
    }
    using FileEncryption::Audience;
    const QHash<QString, Audience> audiences = {{QStringLiteral("everybody"), Audience::Everybody},
                                                {QStringLiteral("internal"), Audience::Internal},
                                                {QStringLiteral("domain"), Audience::Domain},
                                                {QStringLiteral("user"), Audience::User}};
    // An empty or unknown audience name also fails here, as contains() is false for it.
    if (path.isEmpty() || !audiences.contains(audienceName))
        return usage(QStringLiteral("encrypt needs --audience and a file"));
    const Audience audience = audiences.value(audienceName);
    const bool needsId = audience == Audience::User || audience == Audience::Domain;
    // --id must be given exactly when the audience is domain or user, and never otherwise.
    if (needsId != !id.isEmpty())
        return usage(needsId ? QStringLiteral("--id is needed for %1").arg(audienceName)
                             : QStringLiteral("--id is only for user and domain"));

    FileEncryption::Keys keys;
    if (needsId) {
        bool ok = false;
        // Read in base 10 and limited to 0xFFFF so the number fits in 16 bits: "0042" gives 42,
        // "70000" is rejected.
        const uint number = id.toUInt(&ok, 10);
        if (!ok || number > 0xFFFF)
            return usage(QStringLiteral("--id must be a decimal number"));
        // The same number serves as both keys.
        keys = {static_cast<quint16>(number), static_cast<quint16>(number)};
    } else {
        // Everybody uses CommonBaseKey and internal uses InternalBaseKey from the deployment; a
        // missing key ends with status 1.
        const auto base = FileEncryption::baseKey(
            deployment, audience == Audience::Everybody ? u"CommonBaseKey" : u"InternalBaseKey");
        if (!base)
            return fail(QStringLiteral("the deployment holds no base key for %1").arg(audienceName));
        keys = {*base, *base};
        // In dealer mode the value key of an internal file is replaced by the dealer key of a
        // reader made with numbers 0 and 0 outside internal mode.
        if (audience == Audience::Internal && dealer.dealerMode())
            keys.value = FileEncryption::readerFor(deployment, dealer, 0, 0, false).dealerKey;
    }
    // An empty message means the file was written; any other message is printed and gives exit
    // status 1.
    const QString error = FileEncryption::encryptFile(path, audience, keys);
    return error.isEmpty() ? 0 : fail(error);
}
