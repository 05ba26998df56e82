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
#include "userdata/UserData.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

constexpr int kUsage = 2;

int usage(const QString &problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "zelquist-find: " << problem << '\n';
    err << "usage: zelquist-find [--range eu|us|ww] [--matchcode] [--discontinued] [--lang ROW]\n"
           "                     [--data-folder DIR | --no-user-data] CODE...\n"
           "       zelquist-find --links [--row ROW] [--internal] [options] CODE...\n"
           "       zelquist-find --copy LAYOUT [--html] [--row ROW] [options] CODE...\n"
           "       zelquist-find [options] -    (codes from standard input: UTF-8, one a line)\n"
           "       zelquist-find --tree [filters] [options]\n"
           "       zelquist-find --node N [filters] [options]\n"
           "filters: [--core-range] [--filter K]... [--key-filter] [--type TEXT] [--designation TEXT]\n"
           "         [--info K TEXT]...\n"
           "Prints a line per code: code, part number, type code, description and kind,\n"
           "tab-separated, or the code and \"not found\" (\"product key\" for product keys).\n"
           "With --links, prints for each product found one line per link kind: the kind, a tab\n"
           "and the address the detail view gives that link right after the search (the CAD\n"
           "address of internal users with --internal). --row is the language row (default 10).\n"
           "With --copy, prints for each product found what the copy entry LAYOUT (its menu\n"
           "name, e.g. CopyPartNoandTypeToClipboard, CopyIDforSAP, or BtnCopyAll for the full\n"
           "product information) puts on the clipboard right after the search; --html prints\n"
           "the HTML fragment instead of the text.\n"
           "The user data files of the program's data folder (or of --data-folder DIR) take part as\n"
           "in the window: customer keys, user products, information texts, PartNumbers.txt;\n"
           "--no-user-data leaves them out.\n"
           "With --tree, prints the catalogue tree as the window builds it: a line per node in display\n"
           "order, a tab per level of depth, the caption, the node number and how many products a\n"
           "click on the node shows, tab-separated. With --node, prints the products a click on node N\n"
           "shows, in list order, as part number, part number, type code, description and kind.\n"
           "The filters are the window's: the core-range button, filter list K (1 ... 9), the\n"
           "customer-key button, and the text filters on the type, the description and information\n"
           "column K (\"*\" any run of characters, \"?\" one). --lang also chooses the core range.\n"
           "A line of standard input that is not UTF-8 prints the line and \"not UTF-8\"; blank lines are\n"
           "skipped. Exit status: 0 all codes found, 1 some not (or not UTF-8), 2 usage error or no code.\n";
    return kUsage;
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

    ProductListOptions options;
    const QProcessEnvironment environment = SystemInfo::environment();
    options.productRange = SystemInfo::localeAbbreviation(environment) == u"ENU" ? ProductListOptions::Usa
                                                                                   : ProductListOptions::Europe;
    bool matchcode = false;
    bool printLinks = false;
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
        if (argument == u"--help" || argument == u"-h") {
            usage({});
            return 0;
        }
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
    const auto printLinksOf = [&](QTextStream &out, const ProductRecord &record, const QString &typed) {
        const ProductDetails view = viewOf(record, typed);
        static const std::pair<const char *, const char *> kLinks[] = {
            {"documentation", "LnkLabelDocumentation"}, {"datasheet", "LnkLabelDatasheet"},
            {"reliability-datasheet", "LnkLabelRelDatasheet"}, {"manual", "LnkLabelManual"},
            {"accessories", "LnkLabelAccessories"}, {"reverse-accessories", "LnkLabelRevAccessories"},
            {"spare-parts", "LnkLabelSpareParts"}, {"cad", "LnkLabelCAD"}, {"eplan", "LnkLabelEPLAN"},
            {"photo", "LabelPhoto"}, {"drawing", "LabelDrawing"}, {"symbol", "LabelSymbol"},
            {"online-search", "LabelSearchSP"}, {"basket", "LabelAdd2OnlineBasket"}};
        for (const auto &[kind, label] : kLinks) {
            QString address = view.link(QString::fromLatin1(label));
            if (internalUser && qstrcmp(kind, "cad") == 0)
                address = WebLinks(bases).cad(view.linkInput, true);
            out << kind << '\t' << address << '\n';
        }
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
    const auto search = [&](const QString &code) {
        const QString query = code.toUpper();
        if (QueryText::isProductKey(query)) {
            out << clean(code) << "\tproduct key\n";
            allFound = false;
            return;
        }
        ProductMatcher::Match match = matcher.select(query, false, matchcode);
        if (!match && matchcode)
            match = matcher.select(QueryText::stripSeparators(query), false, matchcode);
        if (!match) {
            out << clean(code) << "\tnot found\n";
            allFound = false;
            return;
        }
        const ProductRecord &record = list.record(match.row);
        if (printLinks)
            return printLinksOf(out, record, query);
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
                out << clean(line) << "\tnot UTF-8\n";
                allFound = false;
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
