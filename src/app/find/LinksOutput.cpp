/*
 * Maps each link kind named on the command line to the detail-view label that holds its address,
 * and reads a product's addresses from a detail view built for the record and the typed text.
 * linkKinds feeds the --qr check in option parsing. productLinks feeds --links, --json and --qr
 * alike, so all three see the same addresses.
 */
#include "LinksOutput.h"

#include "FindContext.h"
#include "product/WebLinks.h"

#include <QTextStream>

namespace {

// Each link kind and the label whose address it is.
const std::pair<const char *, const char *> kLinks[] = {
    {"documentation", "LnkLabelDocumentation"}, {"datasheet", "LnkLabelDatasheet"},
    {"reliability-datasheet", "LnkLabelRelDatasheet"}, {"manual", "LnkLabelManual"},
    {"accessories", "LnkLabelAccessories"}, {"reverse-accessories", "LnkLabelRevAccessories"},
    {"spare-parts", "LnkLabelSpareParts"}, {"cad", "LnkLabelCAD"}, {"eplan", "LnkLabelEPLAN"},
    {"photo", "LabelPhoto"}, {"drawing", "LabelDrawing"}, {"symbol", "LabelSymbol"},
    {"online-search", "LabelSearchSP"}, {"basket", "LabelAdd2OnlineBasket"}};

} // namespace

QStringList linkKinds()
{
    QStringList kinds;
    for (const auto &link : kLinks)
        kinds << QString::fromLatin1(link.first);
    return kinds;
}

std::vector<std::pair<QString, QString>> productLinks(const FindContext &context, const ProductRecord &record,
                                                      const QString &typed)
{
    // The detail view is built once per record, and every label is read from it.
    const ProductDetails view = context.detailsOf(record, typed);
    std::vector<std::pair<QString, QString>> links;
    for (const auto &[kind, label] : kLinks) {
        QString address = view.link(QString::fromLatin1(label));
        // For internal users the cad address is rebuilt from the view's link input through
        // WebLinks, replacing the one the view gives.
        if (context.options().internalUser && qstrcmp(kind, "cad") == 0)
            address = WebLinks(context.bases()).cad(view.linkInput, true);
        links.emplace_back(QString::fromLatin1(kind), address);
    }
    return links;
}

void LinksOutput::printFound(const QString &, const QString &query, const ProductRecord &record)
{
    // The code itself is not printed; each kind and address pair takes a line, with nothing after
    // the tab when the product has no such link.
    for (const auto &[kind, address] : productLinks(m_context, record, query))
        m_out << kind << '\t' << address << '\n';
}
