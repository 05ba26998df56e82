// zelquist-find: the program's local search without its window. Each code is
// searched as if typed into the search field and confirmed with Enter.
#include "catalogue/Catalogue.h"
#include "catalogue/ProductListBuilder.h"
#include "catalogue/ProductTexts.h"
#include "desktop/platform/SystemInfo.h"
#include "search/ProductMatcher.h"
#include "search/QueryText.h"
#include "search/ResultList.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kUsage = 2;

int usage(const QString &problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "zelquist-find: " << problem << '\n';
    err << "usage: zelquist-find [--range eu|us|ww] [--matchcode] [--discontinued] [--lang ROW] CODE...\n"
           "       zelquist-find [options] -    (codes from standard input, one a line)\n"
           "Prints a line per code: code, part number, type code, description and kind,\n"
           "tab-separated, or the code and \"not found\" (\"product key\" for product keys).\n"
           "Exit status: 0 all codes found, 1 some not, 2 usage error.\n";
    return kUsage;
}

QString clean(QString text)
{
    // Keep one result a line whatever the catalogue holds.
    return text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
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
    int languageRow = 10;
    QStringList codes;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--help" || argument == u"-h") {
            usage({});
            return 0;
        }
        if (argument == u"--matchcode") {
            matchcode = true;
        } else if (argument == u"--discontinued") {
            options.discontinued = true;
        } else if (argument == u"--range" || argument == u"--lang") {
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
                    return usage(QStringLiteral("--lang takes a language row from 0 to 64"));
            }
        } else if (argument.startsWith(u"--")) {
            return usage(QStringLiteral("unknown option ") + argument);
        } else {
            codes << argument;
        }
    }
    if (codes.isEmpty())
        return usage(QStringLiteral("no code given"));

    Catalogue catalogue(embeddedCatalogue());
    if (!catalogue.loadCreateTables() || !catalogue.loadProgramStrings() || !catalogue.loadActivationTables()) {
        std::fprintf(stderr, "zelquist-find: %s\n", qPrintable(catalogue.errorString()));
        return 1;
    }
    const ProductTexts texts(catalogue);
    options.descriptionLanguage = ProductTexts::descriptionLanguage(catalogue, languageRow);
    ResultList list;
    buildProductList(catalogue, texts, options, list);
    const ProductMatcher matcher(list);

    QTextStream in(stdin);
    QTextStream out(stdout);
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
        out << clean(code) << '\t' << record.partNo << '\t' << clean(record.typeCode) << '\t'
            << clean(record.description) << '\t' << record.kind << '\n';
    };
    if (fromInput) {
        QString line;
        while (in.readLineInto(&line)) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            search(line);
            out.flush();
        }
    } else {
        for (const QString &code : std::as_const(codes))
            search(code);
    }
    out.flush();
    return allFound ? 0 : 1;
}
