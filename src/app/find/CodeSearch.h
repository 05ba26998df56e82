#pragma once

#include <QString>

class FindContext;
class QTextStream;
struct ProductRecord;

// What the search prints for each code; every output form of the search is
// one of these.
class SearchOutput
{
public:
    explicit SearchOutput(QTextStream &out)
        : m_out(out)
    {
    }
    virtual ~SearchOutput() = default;

    // The search for `query`, the code in capitals, selected the record.
    virtual void printFound(const QString &code, const QString &query, const ProductRecord &record) = 0;
    // A code that names no product: the code and why.
    virtual void printMissing(const QString &code, const QString &status) = 0;

    void flush();

protected:
    QTextStream &m_out;
};

// Searches each code of the options as if typed into the search field and
// confirmed with Enter. The exit status: 0 every code found, 1 some not, a
// usage error when standard input gives no code.
int searchCodes(const FindContext &context, SearchOutput &output);
