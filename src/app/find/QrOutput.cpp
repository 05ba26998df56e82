/*
 * Writes the QR code of one link kind of the found product as a PNG on standard output. Every
 * failure goes to standard error and sets the status to 1.
 */
#include "QrOutput.h"

#include "LinksOutput.h"
#include "product/QRBarcode.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

void QrOutput::printFound(const QString &code, const QString &query, const ProductRecord &record)
{
    QString address;
    // The kinds are unique, so at most one entry matches.
    for (const auto &[kind, linkAddress] : productLinks(m_context, record, query)) {
        if (kind == m_kind)
            address = linkAddress;
    }
    if (address.isEmpty())
        return fail(code + QStringLiteral(": the product has no ") + m_kind + QStringLiteral(" link"));
    QRBarcode qr;
    qr.setText(address);
    if (qr.image().isNull())
        return fail(code + QStringLiteral(": ") + qr.notice());
    QFile out;
    // A QFile over the C stdout stream takes the PNG bytes, and the flush pushes them out before
    // returning; a failure at any of the three steps is reported as a write failure.
    if (!out.open(stdout, QIODevice::WriteOnly) || !qr.image().save(&out, "PNG") || !out.flush())
        fail(code + QStringLiteral(": the image could not be written"));
}

void QrOutput::printMissing(const QString &code, const QString &status)
{
    fail(code + QStringLiteral(": ") + status);
}

void QrOutput::fail(const QString &message)
{
    QTextStream(stderr) << message << '\n';
    // Once set, the status stays 1 for the rest of the run.
    m_status = 1;
}
