// zelquist-partslist: a parts-list file as text and back, without the window.
// dump prints what the program reads from a ".ZL+" file; build writes the
// file the program would write for the lines of such text; basket writes the
// page that puts the list into the online shop's basket; export writes the
// files the window hands to the engineering programs.
#include "catalogue/Catalogue.h"
#include "catalogue/ProductTexts.h"
#include "catalogue/TableSource.h"
#include "desktop/InterfaceTexts.h"
#include "desktop/platform/SystemInfo.h"
#include "partslist/LineBuilder.h"
#include "partslist/ListHandovers.h"
#include "partslist/PartsListStream.h"
#include "partslist/PartsLists.h"
#include "product/BasketPage.h"
#include "product/ConfigurationService.h"
#include "search/ProductListBuilder.h"
#include "search/ResultList.h"
#include "session/CommandLine.h"
#include "settings/ConfigFolders.h"
#include "settings/Deployment.h"
#include "settings/Identity.h"
#include "settings/Version.h"
#include "web/LinkBases.h"
#include "web/WebClient.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextStream>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// The exit status for any file that cannot be read, converted or written; usage errors get theirs
// from answerUsageError.
constexpr int kFailed = 1;

struct Column
{
    const char16_t *header;
    PartsListLine::SubCell cell;
};

// The stored sub-cells, in the order of the file's records.
constexpr Column kCellColumns[] = {
    {u"PartNo", PartsListLine::PartNo},
    {u"Type", PartsListLine::Type},
    {u"Designation", PartsListLine::Designation},
    {u"ID1", PartsListLine::Id1},
    {u"ID2", PartsListLine::Id2},
    {u"Stroke", PartsListLine::Stroke},
    {u"Remarks", PartsListLine::Remarks},
    {u"CustPartNo", PartsListLine::CustomerPartNo},
    {u"PU", PartsListLine::PackingUnit},
};
// The quantity, the cells, link, use-link flag and row colour.
constexpr qsizetype kFieldCount = 1 + std::size(kCellColumns) + 3;

void printUsage(QTextStream &out)
{
    out << "Usage: zelquist-partslist dump FILE.ZL+\n"
           "  or:  zelquist-partslist build TSV OUT.ZL+\n"
           "  or:  zelquist-partslist basket [--round-up] FILE.ZL+ OUT.html\n"
           "  or:  zelquist-partslist export --format draftix|cad-job FILE.ZL+ OUT\n"
           "  or:  zelquist-partslist --help | --version\n"
           "Convert Zelquist parts-list files (.ZL+) to tab-separated text and back, and write their\n"
           "online-basket pages and the files handed to the engineering programs.\n"
           "\n"
           "dump prints the parts list FILE as the program reads it, as tab-separated UTF-8 text: a\n"
           "header line, then a line per parts-list line with the quantity, the stored cells, the\n"
           "link, UseLink (0 or 1) and the row colour. A tab, line feed, carriage return or\n"
           "backslash in a cell is written \\t, \\n, \\r, \\\\.\n"
           "\n"
           "build reads such text from TSV (- for standard input), header line included, and writes\n"
           "the parts list OUT.ZL+ with the initial column widths; OUT is replaced only when the\n"
           "whole text was read and the whole file written.\n"
           "\n"
           "basket writes the online-basket page of the list FILE to OUT.html (UTF-8): one form\n"
           "that puts every line, with its quantity, ID codes and stroke, into the public online\n"
           "shop's basket; English texts, the shop and campaign code of the deployment file the\n"
           "program reads. OUT is replaced only when the whole page was written.\n"
           "\n"
           "export writes the file the parts-list window hands to an engineering program for the\n"
           "list FILE, byte for byte:\n"
           "  --format draftix  the parts list for Draftix (UTF-8 XML, CR LF): an item per line\n"
           "                    with quantity, part number, type, the stroke of ID1's third field,\n"
           "                    ID1, ID2 and the customer part number, all XML-escaped;\n"
           "  --format cad-job  the job of the CAD basket tool (Latin-1, CR LF): a block per line\n"
           "                    whose part number is a product of the catalogue (user products are\n"
           "                    not read); a configurable product's block only when the\n"
           "                    configuration service of the deployment file has its CAD\n"
           "                    parameters. A failed request to the service writes nothing.\n"
           "OUT is replaced only when the whole file was written.\n"
           "\n"
           "Options:\n"
           "  --round-up   (basket) round quantities up to packing units: a whole quantity and a\n"
           "               whole positive packing unit give the smallest multiple of the unit\n"
           "               not below the quantity\n"
           "  --format F   (export, required) draftix or cad-job\n"
           "  -h, --help   print this help and exit\n"
           "  --version    print the version and exit\n"
           "\n"
           "Exit status: 0 done, 1 a file could not be read, converted or written, is no parts list,\n"
           "or is damaged (dump then prints the whole lines that could be read), or the\n"
           "configuration service could not be asked (export), 2 usage error.\n";
}

int usage(const QString &problem)
{
    return answerUsageError(u"zelquist-partslist", problem, printUsage);
}

// Prefixes the program name, ends the line and hands back kFailed, so callers can return fail(...)
// directly.
int fail(const QString &message)
{
    QTextStream(stderr) << "zelquist-partslist: " << message << '\n';
    return kFailed;
}

// Builds the 13-field header: no., the nine cell headers in kCellColumns order, then Link, UseLink
// and RowColour. dump writes it, and parseText requires the first line to equal it exactly.
QString headerLine()
{
    QStringList fields{QStringLiteral("no.")};
    for (const Column &column : kCellColumns)
        fields << QString::fromUtf16(column.header);
    fields << QStringLiteral("Link") << QStringLiteral("UseLink") << QStringLiteral("RowColour");
    return fields.join(u'\t');
}

// The characters a cell may hold that the text form writes as a backslash and a letter.
constexpr std::pair<char16_t, char16_t> kEscapes[] = {{u'\t', u't'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\\', u'\\'}};

// Each character found in kEscapes becomes a backslash and its letter, and all others pass
// through. For example, a cell a<TAB>b comes out as a, backslash, t, b, so no cell can break the
// tab-separated line.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [c](const auto &pair) { return pair.first == c.unicode(); });
        if (escape == std::end(kEscapes)) {
            out += c;
            continue;
        }
        out += u'\\';
        out += QChar(escape->second);
    }
    return out;
}

// None for a backslash that starts no escape the dump writes.
std::optional<QString> unescaped(QStringView text)
{
    // Reverses escaped: a backslash must be followed by t, n, r or another backslash. A lone
    // trailing backslash or any other letter gives none, which parseText reports as a field error.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        const char16_t letter = text[i].unicode();
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [letter](const auto &pair) { return pair.second == letter; });
        if (escape == std::end(kEscapes))
            return std::nullopt;
        out += QChar(escape->first);
    }
    return out;
}

// Reads the whole file and prints the lines the stream reader returned, even when it stopped
// early. The damage is reported only after those lines are out, and the status is then kFailed.
int dump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const PartsListStream::ReadResult read = PartsListStream::read(file.readAll());
    // A file that is not a parts list at all prints nothing, not even the header.
    if (!read.isList)
        return fail(QStringLiteral("%1: %2").arg(path, read.problem));
    {
        // The stream lives in this block so its destructor flushes standard output before fail
        // writes the damage message to standard error.
        QTextStream out(stdout);
        out << headerLine() << '\n';
        for (const PartsListLine &line : read.lines) {
            // Field order matches headerLine: the quantity, the cells in kCellColumns order, the
            // link, the flag as 1 or 0, and the colour text.
            QStringList fields{escaped(line.quantity)};
            for (const Column &column : kCellColumns)
                fields << escaped(line[column.cell]);
            fields << escaped(line.links.link) << QString(line.links.useLink ? u'1' : u'0')
                   << escaped(PartsListStream::colourText(line.links.rowColour));
            out << fields.join(u'\t') << '\n';
        }
    }
    // complete is false when reading stopped partway; the lines printed above are the whole ones
    // read before that point.
    if (!read.complete)
        return fail(QStringLiteral("%1 is damaged: %2").arg(path, read.problem));
    return 0;
}

// The lines of a text form, or the first problem found in it; build uses the lines only when error
// is empty.
struct Parsed
{
    std::vector<PartsListLine> lines;
    QString error;
};

// Takes the bytes by value so a leading byte-order mark can be cut off in place. Parsing stops at
// the first bad line and names it by its one-based number; the header counts as the first, so the
// first parts-list line is reported as 2.
Parsed parseText(QByteArray bytes)
{
    Parsed parsed;
    // Records the message in parsed and returns a copy of it, so every failure path is a single
    // return.
    const auto lineError = [&parsed](qsizetype number, const QString &what) {
        parsed.error = QStringLiteral("line %1: %2").arg(number).arg(what);
        return parsed;
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Empty input splits into one empty line, which fails the header check; a text holding only
    // the header gives a list with no lines.
    QList<QByteArray> rawLines = bytes.split('\n');
    // The line feed that ends the last line starts no line of its own.
    if (rawLines.size() > 1 && rawLines.last().isEmpty())
        rawLines.removeLast();
    const QString header = headerLine();
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        const qsizetype number = i + 1;
        QByteArray raw = rawLines[i];
        if (raw.endsWith('\r'))
            raw.chop(1); // text saved with CR LF; a carriage return in a cell is escaped
        // A fresh decoder per line keeps one line's error from carrying into the next.
        // ConvertInitialBom keeps a byte-order mark at the start of a line as a character of the
        // cell instead of dropping it.
        QStringDecoder fromUtf8(QStringDecoder::Utf8,
                                QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = fromUtf8(raw);
        if (fromUtf8.hasError())
            return lineError(number, QStringLiteral("not UTF-8"));
        if (i == 0) {
            // The comparison is exact, so a header with extra spaces or another column order is
            // rejected.
            if (text != header)
                return lineError(number, QStringLiteral("the header must read \"%1\"").arg(escaped(header)));
            continue;
        }
        // Splitting happens before unescaping, which is why an escaped tab never splits a cell.
        const QStringList fields = text.split(u'\t');
        // Exactly kFieldCount, that is 13: a line with twelve tabs passes, one with eleven or
        // thirteen fails.
        if (fields.size() != kFieldCount)
            return lineError(number,
                             QStringLiteral("%1 fields, %2 expected").arg(fields.size()).arg(kFieldCount));
        std::vector<QString> cells;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            std::optional<QString> cell = unescaped(fields[f]);
            if (!cell)
                return lineError(
                    number,
                    QStringLiteral("field %1: a backslash that is not \\t, \\n, \\r or \\\\").arg(f + 1));
            cells.push_back(std::move(*cell));
        }
        PartsListLine line;
        // Consumes the cells in the order dump wrote them; the count check above keeps the
        // iterator from running past the end.
        auto next = cells.begin();
        line.quantity = *next++;
        for (const Column &column : kCellColumns)
            line[column.cell] = *next++;
        line.links.link = *next++;
        const QString &useLink = *next++;
        // Only the exact strings 0 and 1 are accepted; true, yes or an empty field fail the line.
        if (useLink != u"0" && useLink != u"1")
            return lineError(number,
                             QStringLiteral("UseLink must be 0 or 1, not \"%1\"").arg(escaped(useLink)));
        line.links.useLink = useLink == u"1";
        const QString &colour = *next++;
        // The colour text is parsed by the same stream class whose colourText dump writes it with.
        const std::optional<BgrColour> rowColour = PartsListStream::parseColour(colour);
        if (!rowColour)
            return lineError(number, QStringLiteral("\"%1\" is no colour").arg(escaped(colour)));
        line.links.rowColour = *rowColour;
        parsed.lines.push_back(std::move(line));
    }
    return parsed;
}

// Parses the whole text before touching OUT, so a text error leaves any existing OUT as it was.
int build(const QString &textPath, const QString &outPath)
{
    const bool fromStdin = textPath == u"-";
    // For -, the QFile gets no name and is opened on the already open standard input handle
    // instead.
    QFile in(fromStdin ? QString() : textPath);
    if (!(fromStdin ? in.open(stdin, QIODevice::ReadOnly) : in.open(QIODevice::ReadOnly)))
        return fail(QStringLiteral("cannot read %1: %2").arg(textPath, in.errorString()));
    const Parsed parsed = parseText(in.readAll());
    if (!parsed.error.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(fromStdin ? QStringLiteral("standard input") : textPath,
                                                 parsed.error));
    // QSaveFile writes to a temporary file and replaces OUT only on a successful commit, so a
    // failed write never leaves a half-written parts list.
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()));
    // The lines go out with the initial column widths, since the text form carries no widths of
    // its own.
    out.write(PartsListStream::write(parsed.lines, PartsListStream::initialWidths()));
    if (!out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()));
    return 0;
}

// The language the program starts in without a choice.
constexpr int kLanguageRow = 10;

// Reads the list file into the current list; the exit status when it cannot.
std::optional<int> loadList(const QString &listPath, PartsLists &lists)
{
    // Loads into the current list of the set. A read failure and a damaged file both end with
    // kFailed, unlike dump, which still prints what it could read.
    const PartsListStorage::FileResult read = PartsListStorage::loadFile(listPath, lists.current());
    if (!read.ok)
        return fail(QStringLiteral("cannot read %1: %2").arg(listPath, read.error));
    if (!read.problem.isEmpty())
        return fail(QStringLiteral("%1 is damaged: %2").arg(listPath, read.problem));
    return std::nullopt;
}

// The deployment file the program reads; its error, if any, goes to standard error.
std::optional<Deployment> loadDeployment()
{
    // Finds the deployment file through ConfigFolders from the program folder, with a trailing
    // slash, and the environment, as FindContext::load does.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString programFolder = QCoreApplication::applicationDirPath() + u'/';
    Deployment deployment = Deployment::load(
        programFolder, ConfigFolders::deploymentFile(ConfigFolders::searchOrder(programFolder, environment), environment));
    // The error is printed here; callers only see none and return kFailed.
    if (!deployment.error().isEmpty()) {
        fail(deployment.error());
        return std::nullopt;
    }
    return deployment;
}

// Shared by basket and export: the bytes replace OUT only after QSaveFile commits.
int writeFile(const QString &outPath, const QByteArray &bytes)
{
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()));
    out.write(bytes);
    if (!out.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString()));
    return 0;
}

int basket(const QString &listPath, const QString &outPath, bool roundUp)
{
    // The public shop, as for every user who is not an internal one.
    constexpr bool kPublicShop = true;
    // The list is read first, so a bad list fails before the catalogue or deployment is loaded.
    PartsLists lists;
    if (const std::optional<int> failed = loadList(listPath, lists))
        return *failed;

    Catalogue catalogue(embeddedCatalogue());
    // Only the program strings are loaded; the basket page needs interface texts but no product
    // tables.
    if (!catalogue.loadProgramStrings())
        return fail(catalogue.errorString());
    const InterfaceTexts interfaceTexts(catalogue);
    const std::optional<Deployment> deployment = loadDeployment();
    if (!deployment)
        return kFailed;
    // The link bases are built for the fixed language row, then given that row's campaign code
    // from the deployment.
    LinkBases bases = LinkBases::forRow(kLanguageRow, interfaceTexts.header(kLanguageRow), true, *deployment);
    bases.setRunValues(deployment->campaignCode(kLanguageRow), 0, *deployment);

    const auto text = [&interfaceTexts](int line) { return interfaceTexts.text(kLanguageRow, line); };
    // The page takes the current list's lines and its caption; roundUp comes straight from
    // --round-up.
    const QString page = BasketPage::partsListPage(lists.current().lines, lists.caption(lists.currentNumber()), roundUp,
                                                   BasketPage::texts(text, kPublicShop), bases, kPublicShop);
    return writeFile(outPath, BasketPage::fileBytes(page));
}

int exportFile(const QString &format, const QString &listPath, const QString &outPath)
{
    // The format is checked before any file is read, so a wrong --format is a usage error, not a
    // file failure.
    if (format != u"draftix" && format != u"cad-job")
        return usage(QStringLiteral("export takes --format draftix or --format cad-job"));
    PartsLists lists;
    if (const std::optional<int> failed = loadList(listPath, lists))
        return *failed;
    const std::vector<PartsListLine> &lines = lists.current().lines;
    // The Draftix file is built from the lines alone and needs no catalogue, deployment or
    // network.
    if (format == u"draftix")
        return writeFile(outPath, ListHandovers::draftixFile(lines));

    // The catalogue's products as the window's result list holds them at the start.
    Catalogue catalogue(embeddedCatalogue());
    // The product tables, strings and activation tables all load before the list is built; the
    // first failure stops the export.
    if (!catalogue.loadCreateTables() || !catalogue.loadProgramStrings() || !catalogue.loadActivationTables())
        return fail(catalogue.errorString());
    const ProductTexts texts(catalogue);
    ProductListOptions options;
    options.descriptionLanguage = ProductTexts::descriptionLanguage(catalogue, kLanguageRow);
    ResultList list;
    // The list is built from the catalogue alone, with no user data loaded, so only catalogue
    // products are found by part number.
    buildProductList(catalogue, texts, options, list);
    const InterfaceTexts interfaceTexts(catalogue);
    const std::optional<Deployment> deployment = loadDeployment();
    if (!deployment)
        return kFailed;
    // Only siteBase is kept; the configuration service is asked relative to it.
    const QString siteBase =
        LinkBases::forRow(kLanguageRow, interfaceTexts.header(kLanguageRow), true, *deployment).siteBase;
    // No installation of this user: the agent names the program, its version and the locale only.
    WebClient client(Identity::userAgentText(programVersionText(),
                                             SystemInfo::localeAbbreviation(SystemInfo::environment()), QString()),
                     deployment->requestTimeout());
    // cadBasketJob gets two callbacks: one finds a part number's row in the product list, and the
    // other asks the configuration service through client with ID1, ID2 and the part number. Both
    // borrow locals that must outlive the call.
    const ListHandovers::CadJob job = ListHandovers::cadBasketJob(
        lines, [&list](const QString &partNo) { return LineBuilder::findCatalogueRow(list, partNo); },
        [&client, &siteBase](const QString &id1, const QString &id2, const QString &partNo) {
            return ConfigurationService::ask(client, siteBase, id1, id2, partNo);
        });
    // A service error writes no file at all, not a partial job.
    if (!job.error.isEmpty())
        return fail(QStringLiteral("the configuration service: %1").arg(job.error));
    return writeFile(outPath, job.bytes);
}

// A command: its name, the one switch it may take, the one option with a
// value it needs, how many arguments it takes, the problem a usage error
// names when it gets another number of them, and what it does.
struct Command
{
    const char16_t *name;
    // Null for a command that takes none; any such switch then stays among the positional
    // arguments and fails the count check.
    const char16_t *option;
    // Null when none is needed; when set, main treats its absence as a usage error.
    const char16_t *valueOption;
    // Counted after the switch and the valued option are removed.
    qsizetype argumentCount;
    const char16_t *argumentProblem;
    int (*run)(const QStringList &arguments, bool option, const QString &value);
};

// Captureless lambdas convert to plain function pointers, which lets the table be constexpr.
constexpr Command kCommands[] = {
    {u"dump", nullptr, nullptr, 1, u"dump takes one file",
     [](const QStringList &arguments, bool, const QString &) { return dump(arguments[0]); }},
    {u"build", nullptr, nullptr, 2, u"build takes the text and the parts-list file",
     [](const QStringList &arguments, bool, const QString &) { return build(arguments[0], arguments[1]); }},
    {u"basket", u"--round-up", nullptr, 2, u"basket takes the parts-list file and the page to write",
     [](const QStringList &arguments, bool roundUp, const QString &) {
         return basket(arguments[0], arguments[1], roundUp);
     }},
    {u"export", nullptr, u"--format", 2, u"export takes --format, the parts-list file and the file to write",
     [](const QStringList &arguments, bool, const QString &format) {
         return exportFile(format, arguments[0], arguments[1]);
     }},
};

// Takes "--name VALUE" or "--name=VALUE" out of the arguments; none when it is missing or has no value.
std::optional<QString> takeValue(QStringList &arguments, const QString &name)
{
    // Takes the value from every occurrence, so the last one wins, and removes each occurrence
    // from the arguments. For example, a, --format=cad-job, b gives cad-job and leaves a, b.
    std::optional<QString> value;
    for (qsizetype i = 0; i < arguments.size();) {
        // A bare name as the last argument has no value and stays in the list, so the call returns
        // none.
        if (arguments[i] == name && i + 1 < arguments.size()) {
            value = arguments[i + 1];
            // i is not advanced after a removal, because the next argument has moved into position
            // i.
            arguments.remove(i, 2);
        } else if (arguments[i].startsWith(name + u'=')) {
            value = arguments[i].mid(name.size() + 1);
            arguments.remove(i);
        } else {
            ++i;
        }
    }
    return value;
}

} // namespace

// Dispatches on the first argument through kCommands. The switch and the valued option may stand
// anywhere after the command name, and what remains must be exactly the command's positional
// arguments.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (const std::optional<int> answered = answerInformationRequest(arguments, u"zelquist-partslist", printUsage))
        return *answered;
    // No command at all is a usage error with no problem text.
    if (arguments.isEmpty())
        return usage({});
    const QString name = arguments.takeFirst();
    const auto command =
        std::find_if(std::begin(kCommands), std::end(kCommands),
                     [&name](const Command &entry) { return name == QStringView(entry.name); });
    if (command == std::end(kCommands))
        return usage(QStringLiteral("unknown command %1").arg(name));
    // removeAll drops every copy of the switch, so --round-up given twice counts once.
    const bool option = command->option && arguments.removeAll(QString::fromUtf16(command->option)) > 0;
    std::optional<QString> value;
    // A missing or valueless --format reports the command's argument problem, the same text as a
    // wrong argument count.
    if (command->valueOption && !(value = takeValue(arguments, QString::fromUtf16(command->valueOption))))
        return usage(QString::fromUtf16(command->argumentProblem));
    if (arguments.size() != command->argumentCount)
        return usage(QString::fromUtf16(command->argumentProblem));
    // Example: basket --round-up in.ZL+ out.html runs basket(in.ZL+, out.html, true), and a
    // command without a valued option gets an empty value.
    return command->run(arguments, option, value.value_or(QString()));
}
