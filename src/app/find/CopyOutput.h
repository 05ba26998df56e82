#pragma once

#include "PlainOutput.h"

// --copy: what a copy entry of the window puts on the clipboard right after
// the search, as text or as its HTML fragment.
class CopyOutput final : public PlainOutput
{
public:
    CopyOutput(QTextStream &out, const FindContext &context, const QString &layout, bool html)
        : PlainOutput(out)
        , m_context(context)
        , m_layout(layout)
        , m_html(html)
    {
    }

    void printFound(const QString &code, const QString &query, const ProductRecord &record) override;

private:
    const FindContext &m_context;
    const QString m_layout;
    const bool m_html;
};
