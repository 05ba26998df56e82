#pragma once

#include <QString>

// What the CAD launcher is given through its environment: the language of
// its interface and the query naming the part, as the catalogue viewer's
// assistant script reads them.
namespace CadHandover {

// CADENAS_LANGUAGE for a link language ("de", "zhcn", …); "english" for any other.
QString language(const QString &linkLanguage);

// QUERY_STRING for a product without configuration: `singlePart` unless the
// part number is among those whose CAD data is outdated.
QString catalogueQuery(const QString &partNo, const QString &typeCode, bool singlePart, const QString &customer);

// QUERY_STRING for a configured product from the parameters the configuration
// service gave, with their escapes undone; `drillTemplate` adds the drill template.
QString configuredQuery(QString parameters, bool drillTemplate, const QString &customer);

// The customer's part number as the query names it; empty without one.
QString customerParameter(const QString &customerNo);

} // namespace CadHandover
