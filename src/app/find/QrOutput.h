#pragma once

#include "CodeSearch.h"

// --qr: the QR code of one link of the product found, as a PNG on standard
// output; what goes wrong on standard error, so that the output stays an image.
class QrOutput final : public SearchOutput
{
public:
    QrOutput(QTextStream &out, const FindContext &context, const QString &kind)
        : SearchOutput(out)
        , m_context(context)
        , m_kind(kind)
    {
    }

    void printFound(const QString &code, const QString &query, const ProductRecord &record) override;
    void printMissing(const QString &code, const QString &status) override;

    // 1 when a product had no such link or its code could not be written.
    int status() const { return m_status; }

private:
    void fail(const QString &message);

    const FindContext &m_context;
    QString m_kind;
    int m_status = 0;
};
