/*
 * Turns the finder's command-line arguments into a FindOptions, prints its usage text, and turns a
 * problem into the usage-error answer. parseFindOptions first sets the range from the locale. It
 * then lets readArguments walk the arguments once, so an explicit --range replaces that default,
 * and finally derives the region index from whatever language row the arguments left.
 * readArguments fills the options as it goes and stops at the first bad argument, so options
 * returned together with a problem are only partly filled. Once every argument is read, it checks
 * the combinations of output forms that cannot go together.
 */
#include "FindOptions.h"

#include "LinksOutput.h"
#include "desktop/platform/SystemInfo.h"
#include "product/CopyFormats.h"
#include "search/SalesRegion.h"
#include "session/CommandLine.h"

#include <QProcessEnvironment>
#include <QTextStream>

namespace {

// The problem of the first argument that makes no sense, or empty.
QString readArguments(const QStringList &arguments, FindOptions &options)
{
    // A reference into the options, so the filter switches below write straight into
    // options.filters.
    FilterState &filters = options.filters;
    // Options that take values advance the index inside the loop, so each value is consumed once
    // and never read again as a code or an option.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--matchcode") {
            options.matchcode = true;
        } else if (argument == u"--tree") {
            options.tree = true;
        } else if (argument == u"--core-range") {
            filters.coreRange = true;
        } else if (argument == u"--key-filter") {
            filters.customerKeys = true;
        } else if (argument == u"--node" || argument == u"--filter" || argument == u"--type" ||
                   argument == u"--designation" || argument == u"--info") {
            // The value is simply the next argument, whatever it looks like: `--type --tree` takes
            // "--tree" as the type text.
            if (++i >= arguments.size())
                return argument + QStringLiteral(" needs a value");
            const QString &value = arguments[i];
            bool ok = false;
            // Parsed for every option of this group, but only --node, --filter and --info look at
            // ok and number; --type and --designation keep the text as given.
            const int number = value.toInt(&ok);
            if (argument == u"--node") {
                if (!ok)
                    return QStringLiteral("--node takes a node number");
                // Any integer passes here, 0 and negatives included; whether such a node exists
                // only shows when the tree is built.
                options.node = number;
            } else if (argument == u"--filter") {
                if (!ok || number < 1 || number > 9)
                    return QStringLiteral("--filter takes a list from 1 to 9");
                // Lists count from 1 on the command line and from 0 in the array, so `--filter 3`
                // sets lists[2]. Repeating --filter with other numbers sets more lists, and the
                // same number twice sets it once.
                filters.lists[size_t(number - 1)] = true;
            } else if (argument == u"--type") {
                filters.typeText = value;
            } else if (argument == u"--designation") {
                filters.descriptionText = value;
            } else {
                // --info takes two values: the column number, already consumed above, and the
                // text, which the ++i here consumes. `--info 2 abc` stores "abc" in
                // addInfoTexts[1], and a later --info for the same column replaces it.
                if (!ok || number < 1 || number > 9 || ++i >= arguments.size())
                    return QStringLiteral("--info takes a column from 1 to 9 and a text");
                filters.addInfoTexts[size_t(number - 1)] = arguments[i];
            }
        } else if (argument == u"--links") {
            options.links = true;
        } else if (argument == u"--json") {
            options.json = true;
        } else if (argument == u"--internal") {
            options.internalUser = true;
        } else if (argument == u"--html") {
            options.copyHtml = true;
        } else if (argument == u"--copy") {
            if (++i >= arguments.size())
                return QStringLiteral("--copy needs a layout");
            options.copyLayout = arguments[i];
            // BtnCopyAll is accepted besides the names of the plain-text copy entries; any other
            // layout stops the parse with its name in the problem.
            if (options.copyLayout != u"BtnCopyAll" &&
                !CopyFormats::plainTextEntries().contains(options.copyLayout))
                return QStringLiteral("unknown copy layout ") + options.copyLayout;
        } else if (argument == u"--qr") {
            if (++i >= arguments.size())
                return QStringLiteral("--qr needs a link kind");
            options.qrKind = arguments[i];
            // Only the kinds --links prints are accepted, so the QR output looks for a kind that
            // productLinks yields.
            if (!linkKinds().contains(options.qrKind))
                return QStringLiteral("unknown link kind ") + options.qrKind;
        } else if (argument == u"--no-user-data") {
            options.userData = false;
        } else if (argument == u"--data-folder") {
            if (++i >= arguments.size())
                return QStringLiteral("--data-folder needs a folder");
            options.dataFolder = arguments[i];
        } else if (argument == u"--discontinued") {
            options.list.discontinued = true;
        } else if (argument == u"--range" || argument == u"--lang" || argument == u"--row") {
            if (++i >= arguments.size())
                return argument + QStringLiteral(" needs a value");
            const QString &value = arguments[i];
            if (argument == u"--range") {
                // Only the lowercase words eu, us and ww are accepted, and each replaces the
                // locale's default set in parseFindOptions.
                if (value == u"eu")
                    options.list.productRange = ProductListOptions::Europe;
                else if (value == u"us")
                    options.list.productRange = ProductListOptions::Usa;
                else if (value == u"ww")
                    options.list.productRange = ProductListOptions::Worldwide;
                else
                    return QStringLiteral("--range takes eu, us or ww");
            } else {
                bool ok = false;
                // --lang and --row are the same option. Both bounds are inclusive, so 0 and 64
                // pass and 65 fails; a later occurrence replaces an earlier one.
                options.languageRow = value.toInt(&ok);
                if (!ok || options.languageRow < 0 || options.languageRow > 64)
                    return argument + QStringLiteral(" takes a language row from 0 to 64");
            }
        } else if (argument.startsWith(u"--")) {
            // Tested only after every known option, so anything else starting with two dashes is
            // an error rather than a code. A lone "-" does not start with "--" and falls through
            // to the codes.
            return QStringLiteral("unknown option ") + argument;
        } else {
            // Codes keep their command-line order.
            options.codes << argument;
        }
    }
    // These checks run only after the whole line is read, so the order of the options does not
    // matter. A std::optional in a condition is true when it holds a value, so `--node 0` counts
    // as a node here.
    if (options.json && (!options.copyLayout.isEmpty() || options.tree || options.node))
        return QStringLiteral("--json goes with the search and --links, not with --copy, --tree or --node");
    // --qr excludes every other output form and wants exactly one code. A lone "-" would also be
    // one code, so codesFromInput() is tested to rule out reading codes from standard input.
    if (!options.qrKind.isEmpty()) {
        if (options.json || options.links || !options.copyLayout.isEmpty() || options.tree || options.node)
            return QStringLiteral("--qr goes alone, not with --json, --links, --copy, --tree or --node");
        if (options.codes.size() != 1 || options.codesFromInput())
            return QStringLiteral("--qr takes one code");
    }
    // A tree listing and a node listing need separate runs.
    if (options.tree && options.node)
        return QStringLiteral("--tree and --node go separately");
    // --tree and --node need no codes; every other form needs at least one, and "-" counts as one.
    if (options.codes.isEmpty() && !options.tree && !options.node)
        return QStringLiteral("no code given");
    return {};
}

} // namespace

// A locale abbreviation of ENU gives the USA range and any other gives Europe; it is set before
// the arguments are read so that --range can replace it.
ParsedFindOptions parseFindOptions(const QStringList &arguments, const QProcessEnvironment &environment)
{
    ParsedFindOptions parsed;
    FindOptions &options = parsed.options;
    options.list.productRange = SystemInfo::localeAbbreviation(environment) == u"ENU"
                                    ? ProductListOptions::Usa
                                    : ProductListOptions::Europe;
    // The problem is only stored here; the caller decides what to do with the partly filled
    // options.
    parsed.problem = readArguments(arguments, options);
    // Derived after the parse so that it follows --lang or --row, or the default row 10 without
    // them. It is set even when the parse reported a problem.
    options.list.regionIndex = regionIndexForLanguage(options.languageRow);
    return parsed;
}

void printFindUsage(QTextStream &out)
{
    // This text describes the output forms, filters, defaults and exit statuses. Nothing ties it
    // to readArguments, so any change to an option or a rule there has to be made here as well.
    out << "Usage: zelquist-find [OPTION]... CODE...\n"
           "  or:  zelquist-find [OPTION]... -\n"
           "  or:  zelquist-find --links [--internal] [OPTION]... CODE...\n"
           "  or:  zelquist-find --copy LAYOUT [--html] [OPTION]... CODE...\n"
           "  or:  zelquist-find --qr KIND [OPTION]... CODE\n"
           "  or:  zelquist-find --tree [FILTER]... [OPTION]...\n"
           "  or:  zelquist-find --node N [FILTER]... [OPTION]...\n"
           "Look up Norix products by part number, type code, identification code or product key\n"
           "with the local search of Zelquist, without its window.\n"
           "\n"
           "Each CODE is searched as if typed into the search field and confirmed with Enter. A line\n"
           "per code gives the code, part number, type code, description and kind, tab-separated,\n"
           "or the code and \"not found\" (\"product key\" for product keys, which only the web\n"
           "services resolve). With - the codes come from standard input: UTF-8 whatever the locale,\n"
           "one a line (LF, CR LF or CR line ends), a byte-order mark skipped, blank lines skipped;\n"
           "a line that is not UTF-8 prints the line and \"not UTF-8\".\n"
           "\n"
           "With --json each code gives one JSON object on a line of its own (JSON Lines): \"code\"\n"
           "and \"status\", which is \"found\", \"not found\", \"product key\" or \"not UTF-8\"; a\n"
           "product found adds \"partNo\", \"typeCode\", \"description\" and \"kind\", and with\n"
           "--links \"links\", an object of the addresses by link kind. Texts are given whole: a tab\n"
           "or line break in them is not replaced by a space as in the tab-separated lines.\n"
           "\n"
           "With --links, each product found gives a line per link kind (documentation, datasheet,\n"
           "reliability-datasheet, manual, accessories, reverse-accessories, spare-parts, cad, eplan,\n"
           "photo, drawing, symbol, online-search, basket): the kind, a tab and the address the\n"
           "detail view gives that link right after the search, empty when the product has none.\n"
           "The hosts come from the deployment values (deployment.ini).\n"
           "\n"
           "With --copy, each product found prints what the copy entry LAYOUT (its menu name, e.g.\n"
           "CopyPartNoandTypeToClipboard, CopyIDforSAP, or BtnCopyAll for the full product\n"
           "information) puts on the clipboard right after the search.\n"
           "\n"
           "With --qr, the product found gives the QR code of its link KIND (one of the kinds of\n"
           "--links) as a PNG image on standard output: the address --links prints for KIND, the\n"
           "code as the window's QR-Code entries show it. Without a product, or when the product has\n"
           "no such link, nothing is written and the exit status is 1.\n"
           "\n"
           "With --tree, the catalogue tree is printed as the window builds it: a line per node in\n"
           "display order, a tab per level of depth, the caption, the node number and how many\n"
           "products a click on the node shows, tab-separated. With --node, the products a click on\n"
           "node N shows are printed in list order: part number, part number, type code, description\n"
           "and kind. Both apply the window's filters.\n"
           "\n"
           "The user data files take part as in the window, from the same folders (zelquist\n"
           "--version names them): customer keys, user products, information texts,\n"
           "PartNumbers.txt, tree nodes and filter lists.\n"
           "\n"
           "Options:\n"
           "  --range eu|us|ww     products of Europe, the USA or worldwide (default: by the locale)\n"
           "  --matchcode          compare type codes without their separators first\n"
           "  --discontinued       include the discontinued products\n"
           "  --lang ROW, --row ROW\n"
           "                       language row 0 ... 64 of the texts, links and copies and of the\n"
           "                       core range's sales region (default 10)\n"
           "  --data-folder DIR    read the user data files from DIR\n"
           "  --no-user-data       leave the user data files out\n"
           "  --json               print a JSON object per code; with the search and --links only\n"
           "  --links              print the link addresses of each product found\n"
           "  --internal           the addresses internal users get\n"
           "  --copy LAYOUT        print what the copy entry LAYOUT puts on the clipboard\n"
           "  --html               with --copy, the HTML fragment instead of the text (plain\n"
           "                       layouts have none and print nothing)\n"
           "  --qr KIND            write the QR code of the link KIND as a PNG image\n"
           "  --tree               print the catalogue tree\n"
           "  --node N             print the products a click on tree node N shows\n"
           "  -h, --help           print this help and exit\n"
           "  --version            print the version and exit\n"
           "\n"
           "Filters (--tree and --node):\n"
           "  --core-range         the core range of the language row's sales region only\n"
           "  --filter K           the products of filter list K (1 ... 9); repeatable\n"
           "  --key-filter         the products with a customer key only\n"
           "  --type TEXT          type codes matching TEXT (\"*\" any run of characters, \"?\" one)\n"
           "  --designation TEXT   descriptions matching TEXT\n"
           "  --info K TEXT        information column K (1 ... 9) matching TEXT; repeatable\n"
           "\n"
           "Exit status: 0 every code was found, 1 some were not (or not UTF-8, or with --qr the\n"
           "product has no such link), 2 usage error, no code given, or a deployment file that\n"
           "cannot be read.\n";
}

// Passes the program name, the problem and this file's usage printer to answerUsageError and
// returns its result as the exit status.
int findUsageError(const QString &problem)
{
    return answerUsageError(u"zelquist-find", problem, printFindUsage);
}
