#pragma once

#include "PlainOutput.h"

#include <QStringList>

#include <utility>
#include <vector>

// The link kinds, in the order --links prints them.
QStringList linkKinds();

// Each link kind and the address the detail view gives it right after the
// search for `typed`; empty when the product has none.
std::vector<std::pair<QString, QString>> productLinks(const FindContext &context, const ProductRecord &record,
                                                      const QString &typed);

// --links: a line per link kind of each product found.
class LinksOutput final : public PlainOutput
{
public:
    LinksOutput(QTextStream &out, const FindContext &context)
        : PlainOutput(out)
        , m_context(context)
    {
    }

    void printFound(const QString &code, const QString &query, const ProductRecord &record) override;

private:
    const FindContext &m_context;
};
