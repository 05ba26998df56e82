// zelquist-find: the program's local search without its window. Each code is
// searched as if typed into the search field and confirmed with Enter.
#include "app/find/CodeSearch.h"
#include "app/find/CopyOutput.h"
#include "app/find/FindContext.h"
#include "app/find/FindOptions.h"
#include "app/find/JsonOutput.h"
#include "app/find/LinksOutput.h"
#include "app/find/PlainOutput.h"
#include "app/find/QrOutput.h"
#include "app/find/TreeOutput.h"
#include "desktop/platform/SystemInfo.h"
#include "session/CommandLine.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTextStream>

#include <memory>
#include <optional>

namespace {

// The output form the options ask the search for; JSON carries the links itself.
std::unique_ptr<SearchOutput> searchOutput(const FindContext &context, QTextStream &out)
{
    const FindOptions &options = context.options();
    // Precedence is fixed: --json wins over --links and the copy layout, --links wins over the
    // copy layout, and plain output is what remains when none is set.
    if (options.json)
        return std::make_unique<JsonOutput>(out, context, options.links);
    if (options.links)
        return std::make_unique<LinksOutput>(out, context);
    if (!options.copyLayout.isEmpty())
        return std::make_unique<CopyOutput>(out, context, options.copyLayout, options.copyHtml);
    return std::make_unique<PlainOutput>(out);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program's own name so that only the user's arguments reach the parsers below.
    arguments.removeFirst();
    // A status from answerInformationRequest ends the program here, before options are parsed or
    // anything is loaded.
    if (const std::optional<int> answered =
            answerInformationRequest(arguments, u"zelquist-find", printFindUsage))
        return *answered;

    const QProcessEnvironment environment = SystemInfo::environment();
    const ParsedFindOptions parsed = parseFindOptions(arguments, environment);
    if (!parsed.problem.isEmpty())
        return findUsageError(parsed.problem);
    // Every output below reads the catalogue, list, matcher and link bases from this context, so a
    // failed load ends the program with its status before anything is printed.
    FindContext context(parsed.options);
    if (const std::optional<int> failed = context.load(environment))
        return *failed;

    QTextStream out(stdout);
    // UTF-8 whatever the locale, like the codes read from standard input.
    out.setEncoding(QStringConverter::Utf8);
    // The tree and node listings replace the code search; with both set, the tree wins.
    if (parsed.options.tree)
        return printTree(context, out);
    if (parsed.options.node)
        return printNodeProducts(context, *parsed.options.node, out);
    if (!parsed.options.qrKind.isEmpty()) {
        QrOutput qr(out, context, parsed.options.qrKind);
        const int status = searchCodes(context, qr);
        // A search status other than 0 wins; only when every code was found does the QR output's
        // own status decide.
        return status != 0 ? status : qr.status();
    }
    return searchCodes(context, *searchOutput(context, out));
}
