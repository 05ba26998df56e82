/*
 * Runs the code search that every output form shares. Each code, taken from the options or read
 * line by line from standard input, is upper-cased, matched against the context's product list and
 * handed to the SearchOutput as found or missing. A single flag records whether anything went
 * missing, which gives the exit status.
 */
#include "CodeSearch.h"

#include "FindContext.h"
#include "search/QueryText.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace {

// The next line of a byte stream; LF, CR LF and CR all end a line. False at the end.
bool readLine(std::FILE *in, QByteArray &line)
{
    line.clear();
    int c = 0;
    while ((c = std::getc(in)) != EOF) {
        if (c == '\n')
            return true;
        if (c == '\r') {
            // CR LF counts as one line ending; after a lone CR the peeked byte is pushed back for
            // the next line.
            if (const int next = std::getc(in); next != '\n' && next != EOF)
                std::ungetc(next, in);
            return true;
        }
        line.append(char(c));
    }
    // A last line with no line ending still counts; an empty buffer at end of file means no more
    // lines.
    return !line.isEmpty();
}

} // namespace

void SearchOutput::flush()
{
    m_out.flush();
}

int searchCodes(const FindContext &context, SearchOutput &output)
{
    const FindOptions &options = context.options();
    bool allFound = true;
    const auto printMissing = [&](const QString &code, const QString &status) {
        allFound = false;
        output.printMissing(code, status);
    };
    const auto search = [&](const QString &code) {
        const QString query = code.toUpper();
        if (QueryText::isProductKey(query))
            return printMissing(code, QStringLiteral("product key"));
        ProductMatcher::Match match = context.matcher().select(query, false, options.matchcode);
        // With matchcode on, a failed lookup is retried once with the separators stripped from the
        // query.
        if (!match && options.matchcode)
            match = context.matcher().select(QueryText::stripSeparators(query), false, options.matchcode);
        if (!match)
            return printMissing(code, QStringLiteral("not found"));
        output.printFound(code, query, context.list().record(match.row));
    };
    if (options.codesFromInput()) {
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
                printMissing(line, QStringLiteral("not UTF-8"));
            } else if (line.trimmed().isEmpty()) {
                continue;
            } else {
                search(line);
            }
            ++given;
            // Flushing after each line lets results appear while more input is still being read.
            output.flush();
        }
        if (given == 0)
            return findUsageError(QStringLiteral("no code given on standard input"));
    } else {
        for (const QString &code : options.codes)
            search(code);
    }
    output.flush();
    return allFound ? 0 : 1;
}
