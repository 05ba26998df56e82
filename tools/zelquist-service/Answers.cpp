/*
 * Builds the answers to the program's web requests from the embedded catalogue and from hashes of
 * the request text, so a repeated request gets the same answer. Data holds the catalogue, product
 * texts, product list and two row indexes. They are loaded once in Answers' constructor and only
 * read afterwards, which lets several threads share them. answer() matches the lower-cased path,
 * and sometimes the method or a query value, and hands the request to one Data method, ending with
 * a PDF or an HTML page for anything else. writeSamplePackages reuses the picture and PDF builders
 * to write three packages through writePackage and padToChecksum.
 */
#include "Answers.h"

#include "PackageWriter.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductTexts.h"
#include "search/ProductListBuilder.h"
#include "search/QueryText.h"
#include "search/ResultList.h"
#include "settings/Version.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QString>

#include <cstdio>

namespace {

const char *const kXml = "text/xml; charset=utf-8";
// Every answer of the xqvr.asp and product-key requests is wrapped in this prefix and
// kDocumentEnd.
const std::string kDocumentStart = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                   "<xQVR:Document xmlns:xQVR=\"urn:norix:xqvr\">\n"
                                   "  <xQVR:ApplicationParameter>\n    <xQVRDocument>\n";
const std::string kDocumentEnd = "    </xQVRDocument>\n  </xQVR:ApplicationParameter>\n</xQVR:Document>\n";

std::string lower(std::string text)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 0x7F.
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// For XML text and attribute values.
std::string escape(const QString &text)
{
    // toHtmlEscaped turns <, >, & and " into entities, which covers element text and double-quoted
    // attributes.
    return text.toHtmlEscaped().toStdString();
}

std::string escape(const std::string &text)
{
    return escape(QString::fromStdString(text));
}

// For a JSON string's content.
std::string jsonEscape(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

quint64 mix(quint64 z)
{
    // A bit mixer: nearby inputs such as seed+1 and seed+2 give unrelated outputs, which the
    // product and accessory picks rely on.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

quint64 hashOf(const std::string &text)
{
    // XOR-and-multiply over each byte, finished by mix; the result depends only on the bytes, so
    // answers repeat across runs.
    quint64 hash = 1469598103934665603ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return mix(hash);
}

std::string value(const std::map<std::string, std::string> &query, const char *key)
{
    // Keys as the program writes them, but any letter case is accepted.
    for (const auto &[name, content] : query)
        if (lower(name) == lower(key))
            return content;
    // A missing key and a key with an empty value both give the empty string. With keys differing
    // only in case, the first in the map's order wins.
    return {};
}

// Text between the first "<tag>" and the next "</" of a body that may be malformed.
std::string between(const std::string &body, const std::string &tag)
{
    // Example: body "<Part1> 10P-1234-</Part1>" with tag "Part1" gives " 10P-1234-". The +2 skips
    // the '<' and '>' around the tag, and without any "</" the rest of the body is returned.
    const size_t start = body.find("<" + tag + ">");
    if (start == std::string::npos)
        return {};
    const size_t from = start + tag.size() + 2;
    const size_t end = body.find("</", from);
    return body.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

Answer xml(std::string body)
{
    return {200, {}, kXml, std::move(body)};
}

Answer notFound()
{
    return {404, {}, "text/html; charset=utf-8", "<html><body><h1>Not found</h1></body></html>"};
}

} // namespace

struct Answers::Data
{
    // texts is built from catalogue, so catalogue must stay declared first: members are
    // initialised in declaration order.
    Catalogue catalogue{embeddedCatalogue()};
    ProductTexts texts{catalogue};
    ResultList list;
    // Rows of other kinds, such as "O", are in neither list.
    std::vector<int> configurable; // rows of kind F
    std::vector<int> ordinary;     // rows of catalogue products without a kind

    Data()
    {
        // The tables are loaded before buildProductList, which reads the catalogue.
        catalogue.loadCreateTables();
        catalogue.loadProgramStrings();
        catalogue.loadActivationTables();
        ProductListOptions options;
        options.productRange = ProductListOptions::Worldwide;
        buildProductList(catalogue, texts, options, list);
        for (int row = 0; row < list.count(); ++row) {
            if (list.record(row).kind == u"F")
                configurable.push_back(row);
            else if (list.record(row).kind.isEmpty())
                ordinary.push_back(row);
        }
        // Requests are answered on several threads at once: every index the
        // lookups would build lazily is built now, before the data is shared.
        catalogue.prepareLookups();
        texts.prepareLookups();
        list.prepareLookups();
    }

    const ProductRecord *product(const std::string &partNo) const
    {
        // Null for a part number the list does not know; every caller checks for that.
        return list.findProductRecord(QString::fromStdString(partNo));
    }

    // The identification code of a configurable product: its two-character
    // code start, "P-", its part number and a few option fields.
    static std::string idCodeOf(const ProductRecord &record)
    {
        // The middle field is a hash of the type code reduced to 10..99; example: part "1234567"
        // gives "10P-1234567-57-MP" when the hash leaves 47 mod 90. productOfIdCode reads this
        // form back only for part numbers of 4 to 7 digits.
        return "10P-" + record.partNo.toStdString() + "-" + std::to_string(hashOf(record.typeCode.toStdString()) % 90 + 10) + "-MP";
    }

    // The part number an identification code names, when it names a configurable product.
    const ProductRecord *productOfIdCode(const std::string &code) const
    {
        // The code is trimmed and upper-cased first, and the "P" is optional. Only kind-F products
        // count, so a well-formed code naming an ordinary part gives null.
        static const QRegularExpression form(QStringLiteral("^[0-9A-Z]{2}P?-([0-9]{4,7})-"));
        const QRegularExpressionMatch match = form.match(QString::fromStdString(code).trimmed().toUpper());
        if (!match.hasMatch())
            return nullptr;
        const ProductRecord *record = list.findProductRecord(match.captured(1));
        return record && record->kind == u"F" ? record : nullptr;
    }

    Answer productKey(const std::string &key) const;
    Answer orderId(const std::string &orderId) const;
    Answer orderCode(const std::string &body) const;
    Answer accessories(const std::string &partNo) const;
    Answer cadParameters(const std::map<std::string, std::string> &query) const;
    Answer deliveryDate(const std::map<std::string, std::string> &query) const;
    Answer sapDeliveryDate(const std::string &body) const;
    Answer partDocuments(const std::string &locale, const std::string &xmlQuery) const;
    Answer topFeatures(const std::string &parts) const;
    Answer picture(const std::string &folder, const std::string &file) const;
    static Answer pdf(const std::string &title);
    static Answer version();
    static Answer page(const std::string &path);
};

// All loading and index building happens here, so it is paid once and not per request.
Answers::Answers()
    : m_data(std::make_unique<Data>())
{
}

Answers::~Answers() = default;

Answer Answers::answer(const std::string &method, const std::string &path,
                       const std::map<std::string, std::string> &query, const std::string &body) const
{
    const Data &d = *m_data;
    // Paths are matched in lower case, but substrings such as the locale and the picture file are
    // cut from the original path, keeping their case. The order of the tests matters: a ".pdf"
    // path under the picture prefix is served as a picture first.
    const std::string p = lower(path);
    if (p.find("/spare-parts-catalogue-backend/v1/partslegacyxml") != std::string::npos)
        return d.productKey(value(query, "item1"));
    if (p.ends_with("/xqvr.asp")) {
        const std::string request = value(query, "xR");
        if (request == "QVR3DatOrderId")
            return d.orderId(value(query, "orderId"));
        if (request == "QVR3DatAccessoriesV1")
            return d.accessories(value(query, "PartNo"));
        if (request == "QVR3WebCadenasV2")
            return d.cadParameters(query);
        if (request == "QVR3DatDeliveryDateV1")
            return d.deliveryDate(query);
        // An unknown xR value still gets an empty, well-formed document.
        return xml(kDocumentStart + kDocumentEnd);
    }
    if (p.ends_with("/cfp/norixmis/norixmis") && method == "POST")
        return d.orderCode(body);
    if (p.ends_with("/ebiz/json/gen/de") && method == "POST")
        return d.sapDeliveryDate(body);
    if (p.ends_with("/qvr3datpartinfo.asp")) {
        // Assumes the "/cat/" prefix of five characters; example: "/cat/de/QVR3DatPartInfo.asp"
        // gives "de".
        const std::string locale = path.substr(5, path.find('/', 5) - 5); // "/cat/{locale}/..."
        return d.partDocuments(locale, value(query, "xml"));
    }
    if (p.ends_with("/qvr3dattopfeatures.asp"))
        return d.topFeatures(value(query, "parts"));
    static const std::string kPictures = "/cat/xqvr/data/";
    // Example: "/cat/xqvr/data/SI1/abc.png" gives folder "si1" and file "abc.png". Without a
    // second slash the request falls through to the later tests.
    if (p.starts_with(kPictures)) {
        const std::string rest = path.substr(kPictures.size());
        const size_t slash = rest.find('/');
        if (slash != std::string::npos)
            return d.picture(lower(rest.substr(0, slash)), rest.substr(slash + 1));
    }
    if (p.find("/swd/") != std::string::npos && p.ends_with("/version/"))
        return Data::version();
    // Data sheets asked for as PDF, in either web-site layout.
    const bool pdfDataSheet = p.find("/download-document/datasheet/") != std::string::npos
        || p.find("/x/pdf-reliability-datasheet/") != std::string::npos
        || (p.ends_with("/qvr3webdatasheet.asp") && value(query, "pdf") == "true")
        || (p.ends_with("/datasheet.do") && value(query, "outputformat") == "pdf");
    if (p.ends_with(".pdf") || pdfDataSheet)
        return Data::pdf(path);
    return Data::page(path);
}

Answer Answers::Data::productKey(const std::string &key) const
{
    // Every valid key is known but one in five.
    const QString upper = QString::fromStdString(key).trimmed().toUpper();
    std::string rowData, first, second;
    // A key that fails the check, or is hashed into the unknown fifth, gets empty ROWDATA and
    // empty values.
    if (QueryText::isProductKey(upper) && hashOf(upper.toStdString()) % 5 != 0) {
        const quint64 pick = hashOf("key" + upper.toStdString());
        // A second hash picks a configurable product for one in three keys. pick/3 chooses the
        // row, so the bits that picked the branch do not also fix the row. Only configurable
        // answers carry "+PRS".
        if (pick % 3 == 0 && !configurable.empty()) {
            const ProductRecord &record = list.record(configurable[pick / 3 % configurable.size()]);
            rowData = "<ROW PARTNO_=\"" + record.partNo.toStdString() + "\"/>";
            first = idCodeOf(record);
            second = "+PRS";
        } else {
            const ProductRecord &record = list.record(ordinary[pick % ordinary.size()]);
            rowData = "<ROW PARTNO_=\"" + record.partNo.toStdString() + "\"/>";
            first = record.partNo.toStdString();
        }
    }
    return xml(kDocumentStart + "      <xQVRDataset Name=\"Parts\">\n        <DATAPACKET><ROWDATA>" + rowData
               + "</ROWDATA></DATAPACKET>\n      </xQVRDataset>\n      <Main_InputProductKey Value=\"" + escape(QString::fromStdString(first))
               + "\"/>\n      <Main_Input2ProductKey Value=\"" + second + "\"/>\n" + kDocumentEnd);
}

Answer Answers::Data::orderId(const std::string &orderId) const
{
    // The first character is dropped and a trailing "-1" to "-4" removed; example: "A123456-2"
    // leaves 123456, divisible by 3, so it is invalid, while "A123457" is valid.
    QString number = QString::fromStdString(orderId).mid(1);
    static const QRegularExpression suffix(QStringLiteral("-[1-4]$"));
    number.remove(suffix);
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    // Two in three order numbers are known, each to one configurable product.
    std::string valid = "0", partNo;
    if (ok && value % 3 != 0 && !configurable.empty()) {
        valid = "1";
        // The product depends on the mixed number alone, so the same order number always names the
        // same product.
        partNo = list.record(configurable[std::size_t(mix(quint64(value)) % configurable.size())]).partNo.toStdString();
    }
    return xml(kDocumentStart + "      <OrderIdValid Value=\"" + valid + "\"/>\n      <PartNo Value=\"" + partNo + "\"/>\n" + kDocumentEnd);
}

Answer Answers::Data::orderCode(const std::string &body) const
{
    const std::string part1 = between(body, "Part1");
    const std::string part2 = between(body, "Part2");
    // A decimal point is not a valid separator of a code; the program then
    // asks again with commas.
    const ProductRecord *record = part1.find('.') == std::string::npos ? productOfIdCode(part1) : nullptr;
    if (!record)
        return xml("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Envelope><Data/><Message><Type>ERROR</Type>"
                   "<Text>Order code not valid</Text></Message></Envelope>\n");
    // Part numbers are left-padded with zeros to 18 characters; example: "1234567" gets 11 zeros.
    // A part number of 18 or more characters is left as it is.
    const std::string padded = std::string(18 - std::min<size_t>(18, record->partNo.size()), '0') + record->partNo.toStdString();
    const QString normalised = QString::fromStdString(part1).trimmed().toUpper();
    return xml("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Envelope>\n  <Response><Status>S</Status></Response>\n  <Data>\n"
               "    <Materials><Optimal>" + padded + "</Optimal><Variant>" + padded + "</Variant></Materials>\n"
               "    <Characteristics><Characteristic Name=\"TYPE\" Value=\"" + escape(record->typeCode) + "\"/></Characteristics>\n"
               "    <Ordercode><Part1>" + escape(normalised) + "</Part1><Part2>" + escape(QString::fromStdString(part2).trimmed())
               + "</Part2></Ordercode>\n  </Data>\n  <Message/>\n</Envelope>\n");
}

Answer Answers::Data::accessories(const std::string &partNo) const
{
    const ProductRecord *record = product(partNo);
    std::string groups;
    if (record && record->hasAccessories) {
        // Accessories come from the ordinary rows, so configurable products are never offered; two
        // picks can land on the same part.
        const auto part = [this](quint64 seed) {
            const ProductRecord &accessory = list.record(ordinary[seed % ordinary.size()]);
            return "<p><pn>" + accessory.partNo.toStdString() + "</pn><pt>" + escape(accessory.typeCode) + "</pt></p>";
        };
        const quint64 seed = hashOf(partNo);
        // Six picks from one seed: the seed itself, then mix of seed+1 to seed+5, so each part
        // number gets a fixed set.
        groups += "      <g>\n        <n>Mounting</n>\n        " + part(seed) + part(mix(seed + 1)) + "\n      </g>\n";
        groups += "      <g>\n        <n>Fittings</n>\n        " + part(mix(seed + 2)) + "\n      </g>\n";
        groups += "      <g>\n        <n>Recommended accessories</n>\n        <g><n>Sensors</n>" + part(mix(seed + 3))
                  + "</g>\n        <g><n>Cables</n>" + part(mix(seed + 4)) + part(mix(seed + 5)) + "</g>\n      </g>\n";
    }
    return xml(kDocumentStart + groups + kDocumentEnd);
}

Answer Answers::Data::cadParameters(const std::map<std::string, std::string> &query) const
{
    const std::string partNo = value(query, "PartNo");
    const std::string id1 = value(query, "IDCODE1");
    const std::string id2 = value(query, "IDCODE2");
    const ProductRecord *record = product(partNo);
    std::string owner = partNo, configured, parameters, code1 = id1;
    // Three cases. A configurable part needs an IDCODE1 naming a configurable product. A
    // variable-length part needs a filled-in code. Any other known part counts as configured. An
    // unknown part stays unconfigured and is echoed as asked.
    if (record && record->kind == u"F") {
        if (const ProductRecord *named = productOfIdCode(id1)) {
            owner = named->partNo.toStdString(); // may differ: the code belongs to another product
            configured = "X";
            code1 = QString::fromStdString(id1).trimmed().toUpper().toStdString();
        } else {
            owner.clear(); // a code that configures nothing names no part
        }
    } else if (record && record->isVariableLength()) {
        // A variable-length code is complete once the length is in.
        if (!id1.empty() && id1.find("    ") == std::string::npos && id1.find("- -") == std::string::npos
            && id1.find("\u2026") == std::string::npos)
            configured = "X";
    } else if (record) {
        configured = "X";
    }
    if (!configured.empty())
        parameters = "M_GROUP=01&amp;M_PARTNO=" + escape(owner) + "&amp;IDCODE1=" + escape(QString::fromStdString(code1))
                     + "&amp;IDCODE2=" + escape(QString::fromStdString(id2)) + "&amp;LOD=HI&amp;LOCKERP=0&amp;MATES=1";
    return xml(kDocumentStart + "      <PartNo Value=\"" + escape(owner) + "\"/>\n      <IDCODE1>" + escape(QString::fromStdString(code1))
               + "</IDCODE1>\n      <IDCODE2>" + escape(QString::fromStdString(id2)) + "</IDCODE2>\n      <CADIsConfigured>"
               + configured + "</CADIsConfigured>\n      <CADParameters>" + parameters + "</CADParameters>\n" + kDocumentEnd);
}

namespace {

// Seconds since 1970 of the shipping date of a part: a day within the next weeks, two weeks
// later for quantities over 100.
qint64 shippingSeconds(const std::string &partNo, double quantity)
{
    // Days 0 to 39 come from the part number's hash; example: a hash leaving 3 mod 40 and quantity
    // 150 gives kBase plus 17 days, 1,468,800 seconds.
    constexpr qint64 kBase = 1'798'761'600; // 2027-01-01
    return kBase + qint64(hashOf(partNo) % 40) * 86'400 + (quantity > 100 ? 14 * 86'400 : 0);
}

double quantityOf(const std::string &text)
{
    bool ok = false;
    const double quantity = QString::fromStdString(text).trimmed().toDouble(&ok);
    // Text that is not a number counts as one piece.
    return ok ? quantity : 1;
}

// A member anywhere in a JSON object, depth first.
QJsonValue member(const QJsonObject &object, const QString &name)
{
    // The object's own members are checked before any nested object; arrays are not searched.
    if (object.contains(name))
        return object.value(name);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isObject()) {
            const QJsonValue found = member(it.value().toObject(), name);
            if (!found.isUndefined())
                return found;
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}

const char *const kJson = "application/json; charset=utf-8";

} // namespace

// Unknown parts are not found; discontinued ones are answered without a date.
Answer Answers::Data::deliveryDate(const std::map<std::string, std::string> &query) const
{
    const std::string partNo = value(query, "PartNoList");
    const ProductRecord *record = product(partNo);
    // Unknown parts get 404 with a JSON error body, not an empty date.
    if (!record)
        return {404, {}, kJson, "{\"outputparam\":{\"error\":\"unknown part\"}}"};
    const std::string quantity = value(query, "QuantityList");
    // The appended "000" turns seconds into milliseconds; kind "O" gets an empty date string.
    const std::string date = record->kind == u"O" ? std::string() : std::to_string(shippingSeconds(partNo, quantityOf(quantity))) + "000";
    return {200, "OK", kJson,
            "{\"outputparam\":{\"deliv_DATE\":\"" + date + "\",\"PartNo\":\"" + jsonEscape(partNo)
                + "\",\"Quantity\":\"" + jsonEscape(quantity) + "\"}}"};
}

// The net price of a piece follows from the part number; every seventh part has its price on
// request (0). Unknown parts and requests without a customer get neither price nor date.
Answer Answers::Data::sapDeliveryDate(const std::string &body) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    // Anything but a JSON object is refused with 400.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {400, {}, kJson, "{\"error\":\"the body is no JSON object\"}"};
    const QJsonObject request = document.object();
    const std::string partNo = member(request, QStringLiteral("material")).toString().toStdString();
    const QJsonValue customer = member(request, QStringLiteral("customer"));
    // Only a customer given as a blank string counts as missing; a request with no customer member
    // at all is priced.
    const bool noCustomer = customer.isString() && customer.toString().trimmed().isEmpty();
    const QJsonValue amount = member(request, QStringLiteral("req_QTY"));
    // A missing or non-numeric quantity counts as one piece.
    const double quantity = amount.isDouble() ? amount.toDouble() : 1;
    if (!product(partNo) || noCustomer)
        return {200, {}, kJson, "{\"outputparam\":{\"net_PRICE\":0,\"currency\":\"EUR\"}}"};
    const quint64 pick = hashOf("price" + partNo);
    // Example: a pick leaving 12345 mod 50000 (and not divisible by 7) gives 123.45 + 5 = 128.45.
    // Prices therefore run from 5.00 to 504.99.
    const double price = pick % 7 == 0 ? 0.0 : double(pick % 50000) / 100.0 + 5.0;
    return {200, {}, kJson,
            "{\"outputparam\":{\"net_PRICE\":" + QString::number(price, 'f', 2).toStdString()
                + ",\"currency\":\"EUR\",\"deliv_DATE\":" + std::to_string(shippingSeconds(partNo, quantity)) + "000}}"};
}

Answer Answers::Data::partDocuments(const std::string &locale, const std::string &xmlQuery) const
{
    // Only the first no="..." attribute of the query is used.
    static const QRegularExpression partNumber(QStringLiteral("no=\"([^\"]*)\""));
    const QRegularExpressionMatch match = partNumber.match(QString::fromStdString(xmlQuery));
    std::string docs;
    std::string partNo;
    if (match.hasMatch() && product(match.captured(1).toStdString())) {
        partNo = match.captured(1).toStdString();
        // Five language documents plus an assembly document; the list does not depend on the
        // locale.
        for (const char *language : {"de", "engb", "fr", "es", "zhcn"})
            docs += "          <doc lngid=\"" + std::string(language) + "\" name=\"pdf/" + partNo + "_" + language + ".pdf\"/>\n";
        docs += "          <doc lngid=\"ENGB\" name=\"pdf/" + partNo + "_engb_assembly.pdf\"/>\n";
    }
    (void)locale;
    return xml("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<xQVR:Document xmlns:xQVR=\"urn:norix:xqvr\">\n  <response>\n"
               "    <parts>\n      <part no=\"" + partNo + "\">\n        <docs>\n" + docs
               + "        </docs>\n      </part>\n    </parts>\n  </response>\n</xQVR:Document>\n");
}

Answer Answers::Data::topFeatures(const std::string &parts) const
{
    const ProductRecord *record = product(parts);
    std::string features;
    if (record) {
        // Features read off the type code: series, size, stroke and the rest.
        const QStringList fields = record->typeCode.split(u'-');
        const std::pair<const char *, QString> pairs[] = {
            {"Series", fields.value(0)},
            {"Size", fields.value(1)},
            {"Stroke / length", fields.value(2).trimmed().isEmpty() ? QStringLiteral("variable") : fields.value(2) + QStringLiteral(" mm")},
            {"Design", fields.mid(3).join(u'-')},
            {"Packing unit", record->packingUnit},
        };
        int number = 1;
        for (const auto &[name, text] : pairs)
            features += "      <f no=\"" + std::to_string(number++) + "\"><n>" + name + "</n><v>" + escape(text) + "</v></f>\n";
    }
    return xml("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<topFeatures>\n  <p no=\"" + escape(parts) + "\">\n    <n>\n" + features
               + "    </n>\n  </p>\n</topFeatures>\n");
}

Answer Answers::Data::picture(const std::string &folder, const std::string &file) const
{
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos)
        return notFound();
    const std::string id = file.substr(0, dot);
    const std::string extension = lower(file.substr(dot + 1));
    const bool symbol = folder == "sym" || folder == "sy1";
    // Drawing is in units of a 100-wide canvas scaled by u; example: si0 is 48 pixels, so u =
    // 0.48. The seed comes from the id without its extension, so the PNG and JPEG of one id share
    // a shape.
    const int size = folder == "si0" ? 48 : (folder == "sym" ? 96 : 300);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const quint64 seed = hashOf(id);
    const double u = size / 100.0;
    if (symbol) {
        // A circuit symbol: a valve of two or three squares with its ports and arrows.
        painter.setPen(QPen(Qt::black, std::max(1.0, 1.5 * u)));
        // Two or three boxes, each with a diagonal, share 80 units of width.
        const int squares = 2 + int(seed % 2);
        const double w = 80.0 * u / squares;
        for (int i = 0; i < squares; ++i) {
            const QRectF box(10 * u + i * w, 30 * u, w, 40 * u);
            painter.drawRect(box);
            painter.drawLine(box.bottomLeft() + QPointF(w * 0.2, 0), box.topRight() - QPointF(w * 0.2, 0));
        }
        painter.drawLine(QPointF(30 * u, 70 * u), QPointF(30 * u, 90 * u));
        painter.drawLine(QPointF(70 * u, 70 * u), QPointF(70 * u, 90 * u));
    } else {
        // A product silhouette: a cylinder body with end caps and a piston rod.
        const QColor body = folder == "pic" ? QColor::fromHsv(int(seed % 360), 30, 200) : QColor(0xB0, 0xB8, 0xC0);
        painter.setPen(QPen(QColor(0x37, 0x37, 0x37), std::max(1.0, u)));
        painter.setBrush(body);
        // Body length is 45 to 74 units. The rod starts after the right cap and ends at 92 units
        // whatever the length.
        const double length = 45 + double(seed % 30);
        painter.drawRect(QRectF(10 * u, 35 * u, length * u, 30 * u));
        painter.setBrush(body.darker(130));
        painter.drawRect(QRectF(8 * u, 32 * u, 6 * u, 36 * u));
        painter.drawRect(QRectF((6 + length) * u, 32 * u, 6 * u, 36 * u));
        painter.setBrush(QColor(0xD8, 0xD8, 0xD8));
        painter.drawRect(QRectF((12 + length) * u, 46 * u, (80 - length) * u, 8 * u));
    }
    // The painter must finish before the image is encoded, or the saved picture may lack the
    // drawing.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool jpeg = extension == "jpg" || extension == "jpeg";
    image.save(&buffer, jpeg ? "JPG" : "PNG");
    // A failed encoding leaves the buffer empty and is answered as not found.
    if (bytes.isEmpty())
        return notFound();
    return {200, {}, jpeg ? "image/jpeg" : "image/png", bytes.toStdString()};
}

Answer Answers::Data::pdf(const std::string &title)
{
    // A minimal valid PDF of one page that names what was asked for.
    std::string text;
    // Parentheses and backslashes are dropped so the title can sit in a PDF literal string without
    // escapes.
    for (const char c : title)
        if (c != '(' && c != ')' && c != '\\')
            text += c;
    const std::string stream = "BT /F1 14 Tf 72 720 Td (" + text + ") Tj ET";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Each object's byte offset is recorded for the cross-reference table, whose entries are
        // numbered 1 to 5 like the objects.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[24];
        // Each cross-reference line is exactly 20 bytes: ten digits, a space, five digits, a
        // space, 'n', a space and a newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    // Size counts the free entry 0 as well, so it is one more than the number of objects.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + std::to_string(xref) + "\n%%EOF\n";
    return {200, {}, "application/pdf", pdf};
}

Answer Answers::Data::version()
{
    // The version the build carries, on line 4: this service offers no newer release.
    const QString running = programVersionText();
    return xml("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<version>\n  <product>Zelquist</product>\n  <versionId>"
               + running.toStdString() + "</versionId>\n</version>\n");
}

Answer Answers::Data::page(const std::string &path)
{
    // The path is escaped because it is echoed into HTML.
    const std::string safe = escape(QString::fromStdString(path));
    return {200, {}, "text/html; charset=utf-8",
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Norix</title></head><body>"
            "<h1>Norix</h1><p>This page stands in for <code>" + safe + "</code>.</p></body></html>\n"};
}

Answer Answers::basket(const std::vector<std::pair<std::string, std::string>> &fields)
{
    std::string rows;
    // Fields are echoed in the order given, with names and values escaped.
    for (const auto &[name, value] : fields)
        rows += "<tr><td>" + escape(name) + "</td><td>" + escape(value) + "</td></tr>\n";
    return {200, {}, "text/html; charset=utf-8",
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Basket</title></head><body>"
            "<h1>Basket</h1><p>" + std::to_string(fields.size()) + " fields received.</p>\n<table>\n" + rows
                + "</table></body></html>\n"};
}

bool Answers::writeSamplePackages(const std::string &folder, int products, std::string *error) const
{
    const Data &d = *m_data;
    const Catalogue::Table partNos = Catalogue::Table::PARTNO_;
    const ResourceTable &parts = d.catalogue.table(partNos);
    // Row 0 of the table is skipped; count caps how many of the following rows get files.
    const int count = std::min(products, parts.count() - 1);
    std::vector<PackageEntry> pictures, sheets, documents;
    // The list starts with "PDF" and then gains one line per table row, empty for skipped rows, so
    // line r belongs to table row r.
    QStringList documentationList{QStringLiteral("PDF")};
    for (int r = 1; r < parts.count(); ++r) {
        const ProductRecord *record = d.list.findProductRecord(parts.lineView(r));
        if (r > count || !record) {
            documentationList << QString();
            continue;
        }
        // Entry names keep the folder's mixed case, while picture() gets it lower-cased; an empty
        // id adds no picture.
        const auto picture = [&](const char *folder, const QString &id, const char *extension) {
            if (id.isEmpty())
                return;
            const Answer answer = d.picture(lower(folder), id.toStdString() + extension);
            pictures.push_back({QString::fromLatin1(folder) + u'/' + id + QString::fromLatin1(extension),
                                QByteArray::fromStdString(answer.body)});
        };
        picture("SI1", record->pictureId, ".png");
        picture("Si0", record->pictureId, ".png");
        picture("sym", record->symbolId, ".png");
        picture("Sy1", record->symbolId, ".png");
        picture("pic", record->photoId, ".jpg");
        const QString partNo = record->partNo;
        sheets.push_back({partNo + QStringLiteral(".pdf"),
                          QByteArray::fromStdString(Data::pdf("Data sheet " + partNo.toStdString()).body)});
        const QString document = QStringLiteral("pdf/") + partNo + QStringLiteral("_engb.pdf");
        documents.push_back({document, QByteArray::fromStdString(Data::pdf("Documentation " + partNo.toStdString()).body)});
        documentationList << document;
    }
    documents.push_back({QStringLiteral("PDF.txt"), documentationList.join(QStringLiteral("\r\n")).toUtf8() + "\r\n"});

    // Entries with the same name (products sharing a picture) go in once.
    const auto unique = [](std::vector<PackageEntry> &entries) {
        // After the name sort, std::unique keeps the first of equal names. Those pictures come
        // from the same folder and id, so they draw the same image.
        std::sort(entries.begin(), entries.end(), [](const PackageEntry &a, const PackageEntry &b) { return a.name < b.name; });
        entries.erase(std::unique(entries.begin(), entries.end(),
                                  [](const PackageEntry &a, const PackageEntry &b) { return a.name == b.name; }),
                      entries.end());
    };
    unique(pictures);
    unique(sheets);
    const QString base = QString::fromStdString(folder) + u'/';
    QString message;
    // The picture package carries the release checksum, so that the program
    // takes its profile copy as current.
    constexpr quint32 kReleaseChecksum = 0x74CEFAD8;
    // The writes run in order and stop at the first failure, with its message. The picture package
    // is padded before the others are written, and files already written are kept.
    const bool written = writePackage(base + QStringLiteral("202207.PIC"), pictures, {}, &message)
        && padToChecksum(base + QStringLiteral("202207.PIC"), kReleaseChecksum, &message)
        && writePackage(base + QStringLiteral("202207.DAT"), sheets, {}, &message)
        && writePackage(base + QStringLiteral("202207.CAT"), documents, {}, &message);
    if (!written && error)
        *error = message.toStdString();
    return written;
}
