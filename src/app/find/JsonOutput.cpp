/*
 * Writes each searched code as one compact JSON object a line. A found product carries its record
 * fields and, under --links, a links object built by the same productLinks the --links form
 * prints; a miss carries only the code and the status.
 */
#include "JsonOutput.h"

#include "LinksOutput.h"
#include "catalogue/ProductRecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Compact JSON escapes every line break inside the object.
void printJson(QTextStream &out, const QJsonObject &object)
{
    // Compact output keeps the whole object on one line, since JSON escapes line breaks inside
    // strings; the texts therefore skip tabField.
    out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
}

} // namespace

void JsonOutput::printFound(const QString &code, const QString &query, const ProductRecord &record)
{
    QJsonObject object{{QStringLiteral("code"), code},
                       {QStringLiteral("status"), QStringLiteral("found")},
                       {QStringLiteral("partNo"), record.partNo},
                       {QStringLiteral("typeCode"), record.typeCode},
                       {QStringLiteral("description"), record.description},
                       {QStringLiteral("kind"), record.kind}};
    if (m_withLinks) {
        QJsonObject links;
        // QJsonObject keeps its keys sorted, so the links come out in alphabetical kind order, not
        // in the order --links prints them.
        for (const auto &[kind, address] : productLinks(m_context, record, query))
            links.insert(kind, address);
        object.insert(QStringLiteral("links"), links);
    }
    printJson(m_out, object);
}

void JsonOutput::printMissing(const QString &code, const QString &status)
{
    printJson(m_out, {{QStringLiteral("code"), code}, {QStringLiteral("status"), status}});
}
