/*
 * Builds the catalogue part-information request for one part number and reads its XML answer. It
 * collects document addresses in the link language, with a second set in a fallback language that
 * is used when the link language yields none.
 */
#include "PartDocuments.h"

#include <pugixml.hpp>

namespace PartDocuments {

QString requestAddress(const LinkBases &bases, const QString &partNo)
{
    return bases.siteBase + QStringLiteral("cat/") + bases.siteLocale
        + QStringLiteral("/QVR3DatPartInfo.asp?xml=<query><defaults PD=\"X\" /><parts><part no=\"") + partNo
        + QStringLiteral("\"/></parts></query>&lang=engb");
}

Documents choose(const LinkBases &bases, const QString &answerText)
{
    const QString fallback = bases.languageRow >= 62 && bases.languageRow <= 64 ? QStringLiteral("zhcn")
                                                                                 : QStringLiteral("engb");
    pugi::xml_document document;
    const QByteArray utf8 = answerText.toUtf8();
    // An answer that does not parse gives two empty addresses.
    if (!document.load_buffer(utf8.constData(), size_t(utf8.size())))
        return {};
    Documents own;
    Documents other;
    const auto take = [](Documents &documents, const QString &address) {
        if (documents.first.isEmpty())
            documents.first = address;
        else
            documents.second = address;
    };
    const pugi::xpath_node_set docs = document.select_nodes("/xQVR:Document/response/parts/part/docs/doc");
    for (const pugi::xpath_node &node : docs) {
        // Languages are compared in lower case, so "ENGB" matches "engb".
        const QString language = QString::fromUtf8(node.node().attribute("lngid").value()).toLower();
        const QString address = bases.siteBase + QStringLiteral("cat/") + bases.siteLocale + u'/'
            + QString::fromUtf8(node.node().attribute("name").value());
        // A document may count for both languages.
        if (language == bases.linkLanguage)
            take(own, address);
        if (language == fallback)
            take(other, address);
    }
    // The fallback is used only when no link-language document was found; own.second is then empty
    // too, so both fallback addresses are taken.
    if (own.first.isEmpty()) {
        own.first = other.first;
        if (own.second.isEmpty())
            own.second = other.second;
    }
    return own;
}

} // namespace PartDocuments
