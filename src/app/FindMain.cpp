// zelquist-find: the program's local search without its window. Each code is
// searched as if typed into the search field and confirmed with Enter.
#include "session/LanguageChoice.h"
#include "catalogue/Catalogue.h"
#include "search/ProductListBuilder.h"
#include "catalogue/ProductTexts.h"
#include "desktop/InterfaceTexts.h"
#include "desktop/platform/SystemInfo.h"
#include "product/CopyFormats.h"
#include "product/ProductDetails.h"
#include "search/CatalogueTree.h"
#include "search/ProductFilters.h"
#include "search/ProductMatcher.h"
#include "search/SalesRegion.h"
#include "search/QueryText.h"
#include "search/ResultList.h"
#include "settings/AdditionalSettings.h"
#include "settings/ConfigFolders.h"
#include "settings/DealerStrings.h"
#include "settings/Deployment.h"
#include "settings/Identity.h"
#include "session/CommandLine.h"
#include "userdata/UserData.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kUsage = 2;

void printUsage(QTextStream &out)
{
    out << "Usage: zelquist-find [OPTION]... CODE...\n"
           "  or:  zelquist-find [OPTION]... -\n"
           "  or:  zelquist-find --links [--internal] [OPTION]... CODE...\n"
           "  or:  zelquist-find --copy LAYOUT [--html] [OPTION]... CODE...\n"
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
           "With --tree, the catalogue tree is printed as the window builds it: a line per node in\n"
           "display order, a tab per level of depth, the caption, the node number and how many\n"
           "products a click on the node shows, tab-separated. With --node, the products a click on\n"
           "node N shows are printed in list order: part number, part number, type code, description\n"
           "and kind. Both apply the window's filters.\n"
           "\n"
           "The user data files of the program's data folder take part as in the window: customer\n"
           "keys, user products, information texts, PartNumbers.txt, tree nodes and filter lists.\n"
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
           "Exit status: 0 every code was found, 1 some were not (or not UTF-8), 2 usage error, no\n"
           "code given, or a deployment file that cannot be read.\n";
}

int usage(const QString &problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "zelquist-find: " << problem << '\n';
    printUsage(err);
    return kUsage;
}

// One JSON object a line: compact JSON escapes every line break inside it.
void printJson(QTextStream &out, const QJsonObject &object)
{
    out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
}

QString clean(QString text)
{
    // Keep one result a line whatever the catalogue holds.
    return text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

// The next line of a byte stream; LF, CR LF and CR all end a line. False at the end.
bool readLine(std::FILE *in, QByteArray &line)
{
    line.clear();
    int c = 0;
    while ((c = std::getc(in)) != EOF) {
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (const int next = std::getc(in); next != '\n' && next != EOF)
                std::ungetc(next, in);
            return true;
        }
        line.append(char(c));
    }
    return !line.isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (const std::optional<int> answered = answerInformationRequest(arguments, u"zelquist-find", printUsage))
        return *answered;

    ProductListOptions options;
    const QProcessEnvironment environment = SystemInfo::environment();
    options.productRange = SystemInfo::localeAbbreviation(environment) == u"ENU" ? ProductListOptions::Usa
                                                                                   : ProductListOptions::Europe;
    bool matchcode = false;
    bool printLinks = false;
    bool json = false;
    QString copyLayout;
    bool copyHtml = false;
    bool internalUser = false;
    int languageRow = 10;
    bool userData = true;
    QString dataFolder;
    QStringList codes;
    bool printTree = false;
    std::optional<qint32> clickedNode;
    FilterState filters;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--matchcode") {
            matchcode = true;
        } else if (argument == u"--tree") {
            printTree = true;
        } else if (argument == u"--core-range") {
            filters.coreRange = true;
        } else if (argument == u"--key-filter") {
            filters.customerKeys = true;
        } else if (argument == u"--node" || argument == u"--filter" || argument == u"--type" || argument == u"--designation"
                   || argument == u"--info") {
            if (++i >= arguments.size())
                return usage(argument + QStringLiteral(" needs a value"));
            const QString value = arguments[i];
            bool ok = false;
            const int number = value.toInt(&ok);
            if (argument == u"--node") {
                if (!ok)
                    return usage(QStringLiteral("--node takes a node number"));
                clickedNode = number;
            } else if (argument == u"--filter") {
                if (!ok || number < 1 || number > 9)
                    return usage(QStringLiteral("--filter takes a list from 1 to 9"));
                filters.lists[size_t(number - 1)] = true;
            } else if (argument == u"--type") {
                filters.typeText = value;
            } else if (argument == u"--designation") {
                filters.descriptionText = value;
            } else {
                if (!ok || number < 1 || number > 9 || ++i >= arguments.size())
                    return usage(QStringLiteral("--info takes a column from 1 to 9 and a text"));
                filters.addInfoTexts[size_t(number - 1)] = arguments[i];
            }
        } else if (argument == u"--links") {
            printLinks = true;
        } else if (argument == u"--json") {
            json = true;
        } else if (argument == u"--internal") {
            internalUser = true;
        } else if (argument == u"--html") {
            copyHtml = true;
        } else if (argument == u"--copy") {
            if (++i >= arguments.size())
                return usage(QStringLiteral("--copy needs a layout"));
            copyLayout = arguments[i];
            if (copyLayout != u"BtnCopyAll" && !CopyFormats::plainTextEntries().contains(copyLayout))
                return usage(QStringLiteral("unknown copy layout ") + copyLayout);
        } else if (argument == u"--no-user-data") {
            userData = false;
        } else if (argument == u"--data-folder") {
            if (++i >= arguments.size())
                return usage(QStringLiteral("--data-folder needs a folder"));
            dataFolder = arguments[i];
        } else if (argument == u"--discontinued") {
            options.discontinued = true;
        } else if (argument == u"--range" || argument == u"--lang" || argument == u"--row") {
            if (++i >= arguments.size())
                return usage(argument + QStringLiteral(" needs a value"));
            const QString value = arguments[i];
            if (argument == u"--range") {
                if (value == u"eu")
                    options.productRange = ProductListOptions::Europe;
                else if (value == u"us")
                    options.productRange = ProductListOptions::Usa;
                else if (value == u"ww")
                    options.productRange = ProductListOptions::Worldwide;
                else
                    return usage(QStringLiteral("--range takes eu, us or ww"));
            } else {
                bool ok = false;
                languageRow = value.toInt(&ok);
                if (!ok || languageRow < 0 || languageRow > 64)
                    return usage(argument + QStringLiteral(" takes a language row from 0 to 64"));
            }
        } else if (argument.startsWith(u"--")) {
            return usage(QStringLiteral("unknown option ") + argument);
        } else {
            codes << argument;
        }
    }
    if (json && (!copyLayout.isEmpty() || printTree || clickedNode))
        return usage(QStringLiteral("--json goes with the search and --links, not with --copy, --tree or --node"));
    if (codes.isEmpty() && !printTree && !clickedNode)
        return usage(QStringLiteral("no code given"));
    options.regionIndex = regionIndexForLanguage(languageRow);

    Catalogue catalogue(embeddedCatalogue());
    if (!catalogue.loadCreateTables() || !catalogue.loadProgramStrings() || !catalogue.loadActivationTables()) {
        std::fprintf(stderr, "zelquist-find: %s\n", qPrintable(catalogue.errorString()));
        return 1;
    }
    const ProductTexts texts(catalogue);
    options.descriptionLanguage = ProductTexts::descriptionLanguage(catalogue, languageRow);

    // The deployment the program reads: link bases and the user data files' keys.
    const QString programFolder = QCoreApplication::applicationDirPath() + u'/';
    const QStringList configFolders = ConfigFolders::searchOrder(programFolder, environment);
    const Deployment deployment = Deployment::load(programFolder, ConfigFolders::deploymentFile(configFolders, environment));
    if (!deployment.error().isEmpty()) {
        std::fprintf(stderr, "zelquist-find: %s\n", qPrintable(deployment.error()));
        return kUsage;
    }
    // The user data the program reads, from the same folder.
    UserData::Files files;
    if (userData) {
        if (dataFolder.isEmpty())
            dataFolder = AdditionalSettings::load(programFolder, configFolders).dataFolder();
        const QString domain = environment.value(QStringLiteral("USERDOMAIN"));
        UserData::Options userOptions;
        userOptions.reader = FileEncryption::readerFor(
            deployment, DealerStrings::embedded(),
            quint16(Identity::userIdFromName(SystemInfo::userName()).value_or(deployment.fallbackUserId())),
            quint16(Identity::domainIdFromName(domain).value_or(deployment.fallbackDomainId())), internalUser);
        userOptions.today = QDate::currentDate();
        files = UserData::load(dataFolder, userOptions);
        for (const UserData::Notice &notice : std::as_const(files.notices))
            std::fprintf(stderr, "zelquist-find: %s\n", qPrintable(QString(notice.text).replace(u'\n', u' ')));
        UserData::applyTo(files, options);
    }
    ProductFilterLists filterLists;
    if (userData) {
        filterLists = ProductFilters::load(catalogue, dataFolder);
        ProductFilters::applyTo(filterLists, options);
    }
    ResultList list;
    buildProductList(catalogue, texts, options, list);
    std::optional<AdditionalTreeNodes> additionalNodes;
    if (userData && (additionalNodes = AdditionalTreeNodes::read(dataFolder)))
        additionalNodes->assignTo(list);
    ProductMatcher matcher(list);
    matcher.setCustomerKeys(UserData::fastTypeKeys(files));

    const InterfaceTexts interfaceTexts(catalogue);
    LinkBases bases = LinkBases::forRow(languageRow, interfaceTexts.header(languageRow), true, deployment);
    bases.newShopLive = LanguageChoice::newShopLive(languageRow, QDate::currentDate());
    bases.setRunValues(deployment.campaignCode(languageRow), options.productRange, deployment);
    const auto viewOf = [&](const ProductRecord &record, const QString &typed) {
        DetailContext context;
        context.catalogue = &catalogue;
        context.bases = &bases;
        context.text = [&interfaceTexts, languageRow](int line) { return interfaceTexts.text(languageRow, line); };
        context.editId1 = typed;
        context.internalMode = internalUser;
        context.addInfo = UserData::addInfoColumns(files);
        context.referenceType = [&](const QString &code) { return reliabilityReference(list, catalogue, code); };
        return buildProductDetails(&record, context);
    };
    const auto printCopyOf = [&](QTextStream &out, const ProductRecord &record, const QString &typed) {
        const ProductDetails view = viewOf(record, typed);
        CopySource source;
        source.view = &view;
        source.editId1 = view.editId1.value_or(typed);
        source.editId2Visible = view.editId2Visible;
        source.editX = view.editX.value_or(QString());
        source.packingUnit = view.editNo;
        source.text = [&interfaceTexts, languageRow](int line) { return interfaceTexts.text(languageRow, line); };
        source.bases = &bases;
        source.relDataSheetShown = view.isVisible(QStringLiteral("ToolBarRelDataSheet"));
        source.basketShown = InterfaceTexts::onlineBasketAvailable(languageRow);
        if (copyLayout == u"BtnCopyAll") {
            // The copy-all dialog opens with type and description ticked.
            CopyFormats::ExportChoices choices;
            const CopyFormats::Buffers buffers = CopyFormats::fullProductInformation(source, choices);
            out << (copyHtml ? QString::fromUtf8(buffers.html) + u'\n' : buffers.text);
            return;
        }
        const std::optional<PlainCopy> copy = CopyFormats::plainText(copyLayout, source);
        // A plain copy has no HTML: --html prints nothing for it.
        if (copy && !copyHtml)
            out << copy->text << '\n';
    };
    const auto linksOf = [&](const ProductRecord &record, const QString &typed) {
        const ProductDetails view = viewOf(record, typed);
        static const std::pair<const char *, const char *> kLinks[] = {
            {"documentation", "LnkLabelDocumentation"}, {"datasheet", "LnkLabelDatasheet"},
            {"reliability-datasheet", "LnkLabelRelDatasheet"}, {"manual", "LnkLabelManual"},
            {"accessories", "LnkLabelAccessories"}, {"reverse-accessories", "LnkLabelRevAccessories"},
            {"spare-parts", "LnkLabelSpareParts"}, {"cad", "LnkLabelCAD"}, {"eplan", "LnkLabelEPLAN"},
            {"photo", "LabelPhoto"}, {"drawing", "LabelDrawing"}, {"symbol", "LabelSymbol"},
            {"online-search", "LabelSearchSP"}, {"basket", "LabelAdd2OnlineBasket"}};
        std::vector<std::pair<QString, QString>> links;
        for (const auto &[kind, label] : kLinks) {
            QString address = view.link(QString::fromLatin1(label));
            if (internalUser && qstrcmp(kind, "cad") == 0)
                address = WebLinks(bases).cad(view.linkInput, true);
            links.emplace_back(QString::fromLatin1(kind), address);
        }
        return links;
    };

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    if (printTree || clickedNode) {
        CatalogueTree::Extras extras;
        extras.captionColumn = CatalogueTree::captionColumn(options.descriptionLanguage, false);
        extras.additional = additionalNodes ? &*additionalNodes : nullptr;
        constexpr int kDiscontinuedCaption = 120;
        extras.discontinuedCaption = interfaceTexts.text(languageRow, kDiscontinuedCaption);
        extras.discontinuedShown = options.discontinued;
        UserData::addTreeExtras(files, filterLists, extras);
        const CatalogueTree tree = CatalogueTree::build(catalogue, extras);
        const std::function<bool(const ProductRecord &)> customerKey = UserData::customerKeyRule(files);
        const RowFilter filter(filters, customerKey);
        if (printTree) {
            const std::vector<int> counts = tree.rowCounts(list, filter, customerKey);
            for (const int index : tree.displayOrder()) {
                out << QString(tree.depth(index), u'\t') << clean(tree.node(index).data.caption) << '\t'
                    << tree.node(index).data.number << '\t' << counts[size_t(index)] << '\n';
            }
            return 0;
        }
        const int index = tree.find(*clickedNode);
        if (index < 0 || tree.node(index).hidden) {
            std::fprintf(stderr, "zelquist-find: the tree has no node %d\n", *clickedNode);
            return 1;
        }
        const std::vector<int> rows = tree.rowsOf(index, list, filter, customerKey);
        std::vector<bool> shown(size_t(list.count()), false);
        for (const int id : rows)
            shown[size_t(id)] = true;
        for (const int id : list.order()) {
            if (!shown[size_t(id)])
                continue;
            const ProductRecord &record = list.record(id);
            out << record.partNo << '\t' << record.partNo << '\t' << clean(record.typeCode) << '\t'
                << clean(record.description) << '\t' << record.kind << '\n';
        }
        return 0;
    }
    const bool fromInput = codes.size() == 1 && codes.first() == u"-";
    bool allFound = true;
    // A code that names no product: the code and why.
    const auto printMiss = [&](const QString &code, const QString &status) {
        allFound = false;
        if (json)
            printJson(out, {{QStringLiteral("code"), code}, {QStringLiteral("status"), status}});
        else
            out << clean(code) << '\t' << status << '\n';
    };
    const auto search = [&](const QString &code) {
        const QString query = code.toUpper();
        if (QueryText::isProductKey(query))
            return printMiss(code, QStringLiteral("product key"));
        ProductMatcher::Match match = matcher.select(query, false, matchcode);
        if (!match && matchcode)
            match = matcher.select(QueryText::stripSeparators(query), false, matchcode);
        if (!match)
            return printMiss(code, QStringLiteral("not found"));
        const ProductRecord &record = list.record(match.row);
        if (json) {
            QJsonObject object{{QStringLiteral("code"), code},
                               {QStringLiteral("status"), QStringLiteral("found")},
                               {QStringLiteral("partNo"), record.partNo},
                               {QStringLiteral("typeCode"), record.typeCode},
                               {QStringLiteral("description"), record.description},
                               {QStringLiteral("kind"), record.kind}};
            if (printLinks) {
                QJsonObject links;
                for (const auto &[kind, address] : linksOf(record, query))
                    links.insert(kind, address);
                object.insert(QStringLiteral("links"), links);
            }
            return printJson(out, object);
        }
        if (printLinks) {
            for (const auto &[kind, address] : linksOf(record, query))
                out << kind << '\t' << address << '\n';
            return;
        }
        if (!copyLayout.isEmpty())
            return printCopyOf(out, record, query);
        out << clean(code) << '\t' << record.partNo << '\t' << clean(record.typeCode) << '\t'
            << clean(record.description) << '\t' << record.kind << '\n';
    };
    if (fromInput) {
        // Standard input is UTF-8 whatever the locale says; a byte-order mark is skipped.
        QByteArray bytes;
        bool first = true;
        int given = 0;
        while (readLine(stdin, bytes)) {
            if (std::exchange(first, false) && bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString line = utf8(bytes);
            if (utf8.hasError()) {
                printMiss(line, QStringLiteral("not UTF-8"));
            } else if (line.trimmed().isEmpty()) {
                continue;
            } else {
                search(line);
            }
            ++given;
            out.flush();
        }
        if (given == 0)
            return usage(QStringLiteral("no code given on standard input"));
    } else {
        for (const QString &code : std::as_const(codes))
            search(code);
    }
    out.flush();
    return allFound ? 0 : 1;
}
