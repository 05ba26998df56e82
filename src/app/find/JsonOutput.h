#pragma once

#include "CodeSearch.h"

// --json: one JSON object a line (JSON Lines), with the link addresses under --links.
class JsonOutput final : public SearchOutput
{
public:
    JsonOutput(QTextStream &out, const FindContext &context, bool withLinks)
        : SearchOutput(out)
        , m_context(context)
        , m_withLinks(withLinks)
    {
    }

    void printFound(const QString &code, const QString &query, const ProductRecord &record) override;
    void printMissing(const QString &code, const QString &status) override;

private:
    const FindContext &m_context;
    const bool m_withLinks;
};
