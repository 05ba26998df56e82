// xpac-pack: writes xPAC packages from a folder, and lists and extracts
// packages through the program's own reader.
//
//   xpac-pack [--base DIR] [--volume-size BYTES] [--close-volumes] [--checksum N] PACKAGE FOLDER
//   xpac-pack --list PACKAGE
//   xpac-pack --extract PACKAGE NAME OUTFILE
#include "PackageWriter.h"
#include "packages/PackageReader.h"
#include "session/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The stream is a parameter so usage() can print the text to standard error and
// answerInformationRequest can be handed the same printer.
void printUsage(QTextStream &out)
{
    out << "Usage: xpac-pack [--base DIR] [--volume-size BYTES] [--close-volumes] [--checksum N] PACKAGE FOLDER\n"
           "  or:  xpac-pack --list PACKAGE\n"
           "  or:  xpac-pack --extract PACKAGE NAME OUTFILE\n"
           "Write, list and extract the xPAC data packages (pictures, data sheets, catalogue\n"
           "documents) that Zelquist reads instead of the web.\n"
           "\n"
           "PACKAGE FOLDER writes every file below FOLDER into PACKAGE, named by its path relative to\n"
           "FOLDER. --list prints a line per entry: its name, size and volume, tab-separated.\n"
           "--extract writes the entry NAME (found as the program finds it: \"\\\" or \"/\" between\n"
           "folders, any case) to OUTFILE. Both read through the program's own package reader.\n"
           "\n"
           "Options:\n"
           "  --base DIR            the base folder the package header names\n"
           "  --volume-size BYTES   spread the entries over volumes PACKAGE.001, PACKAGE.002, ... of\n"
           "                        about this size\n"
           "  --close-volumes       mark the package so that readers close a volume after each read\n"
           "  --checksum N          pad the package so that its checksum becomes N (at least 10000,\n"
           "                        decimal or 0x hexadecimal), the release checksum the program\n"
           "                        checks of its picture package\n"
           "  --list                list the entries of PACKAGE\n"
           "  --extract             extract one entry of PACKAGE\n"
           "  -h, --help            print this help and exit\n"
           "  --version             print the version and exit\n"
           "\n"
           "Exit status: 0 done, 1 a package that cannot be read or written or an entry that is not\n"
           "there, 2 usage error.\n";
}

// Exit status 2 is the usage-error status the help text lists; the problem line comes before the
// full usage text.
int usage(const QString &problem)
{
    QTextStream err(stderr);
    err << "xpac-pack: " << problem << "\n";
    printUsage(err);
    return 2;
}

// Used when the reader cannot open or parse a package; the reader's own error text is appended in
// brackets, and the exit status is 1.
int damaged(const PackageReader &reader)
{
    QTextStream(stderr) << "xpac-pack: " << reader.path() << " is not a readable package (" << reader.error() << ")\n";
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program's own name, so args holds only the user's arguments.
    QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    // An information request such as help or version ends the program with the status returned
    // here before any other argument is looked at.
    if (const std::optional<int> answered = answerInformationRequest(args, u"xpac-pack", printUsage))
        return *answered;

    // --list and --extract are recognised only as the first argument and need a fixed argument
    // count, so write options such as --base cannot be combined with them.
    if (!args.isEmpty() && args.first() == u"--list") {
        if (args.size() != 2)
            return usage(QStringLiteral("--list takes one package"));
        PackageReader reader(args[1], QDir::currentPath());
        if (!reader.isValid())
            return damaged(reader);
        for (const PackageReader::Entry &entry : reader.entries())
            out << entry.name << '\t' << entry.size << '\t' << entry.volume << '\n';
        return 0;
    }
    if (!args.isEmpty() && args.first() == u"--extract") {
        if (args.size() != 4)
            return usage(QStringLiteral("--extract takes a package, an entry name and a file"));
        PackageReader reader(args[1], QDir::currentPath());
        if (!reader.isValid())
            return damaged(reader);
        // Name matching is left to the reader's find; a null result means no entry matched.
        const PackageReader::Entry *entry = reader.find(args[2]);
        if (!entry) {
            QTextStream(stderr) << "xpac-pack: " << args[2] << " is not in " << args[1] << '\n';
            return 1;
        }
        // An empty optional means the entry's bytes could not be read back, which is reported
        // apart from a missing entry.
        const std::optional<QByteArray> bytes = reader.read(*entry);
        if (!bytes) {
            QTextStream(stderr) << "xpac-pack: " << args[2] << " is damaged in " << args[1] << '\n';
            return 1;
        }
        QFile file(args[3]);
        // A short write counts as failure, the same as a file that cannot be opened.
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
            QTextStream(stderr) << "xpac-pack: cannot write " << args[3] << '\n';
            return 1;
        }
        return 0;
    }

    PackageOptions options;
    // 0 means no padding. --checksum rejects values below 10000, so 0 cannot be asked for, and the
    // later checksum != 0 test is enough.
    quint32 checksum = 0;
    // Options end at the first argument without "--". An option that takes a value but comes last
    // falls through to the unknown-option branch; example: a lone "--base" reports "unknown option
    // --base".
    while (!args.isEmpty() && args.first().startsWith(u"--")) {
        const QString option = args.takeFirst();
        if (option == u"--close-volumes") {
            options.volumeMode = 1;
        } else if (option == u"--checksum" && !args.isEmpty()) {
            bool ok = false;
            // Base 0 lets toUInt read C-style prefixes such as 0x as well as decimal.
            checksum = args.takeFirst().toUInt(&ok, 0);
            if (!ok || checksum < 10000)
                return usage(QStringLiteral("--checksum takes a number of at least 10000"));
        } else if ((option == u"--base" || option == u"--volume-size") && !args.isEmpty()) {
            const QString value = args.takeFirst();
            if (option == u"--base") {
                options.baseDirectory = value;
            } else {
                bool ok = false;
                // Only a decimal byte count is read here, and zero or negative sizes are rejected,
                // since writePackage treats 0 as no volumes.
                options.volumeSize = value.toLongLong(&ok);
                if (!ok || options.volumeSize <= 0)
                    return usage(QStringLiteral("--volume-size takes a number of bytes"));
            }
        } else {
            return usage(QStringLiteral("unknown option ") + option);
        }
    }
    // After the options, exactly the package path and the source folder must remain.
    if (args.size() != 2)
        return usage(QStringLiteral("a package and a folder are needed"));
    const QDir folder(args[1]);
    if (!folder.exists())
        return usage(args[1] + QStringLiteral(" is not a folder"));
    std::vector<PackageEntry> entries;
    // Walks every file below the folder, subfolders included; directories are not listed as
    // entries.
    QDirIterator it(folder.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly))
            return usage(QStringLiteral("cannot read ") + file);
        // relativeFilePath gives '/'-separated names relative to the folder; example:
        // FOLDER/img/a.png becomes "img/a.png".
        entries.push_back({folder.relativeFilePath(file), input.readAll()});
    }
    // Sorting by name makes the package layout independent of the order in which the directory
    // iterator returns files.
    std::sort(entries.begin(), entries.end(), [](const PackageEntry &a, const PackageEntry &b) { return a.name < b.name; });
    QString error;
    // Padding runs only after a successful write, because of the short-circuit; error holds the
    // text of whichever step failed.
    if (!writePackage(args[0], entries, options, &error) || (checksum != 0 && !padToChecksum(args[0], checksum, &error))) {
        QTextStream(stderr) << "xpac-pack: " << error << '\n';
        return 1;
    }
    out << entries.size() << " entries written to " << args[0] << '\n';
    return 0;
}
