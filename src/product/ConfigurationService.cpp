/*
 * Asks the configuration service about an ID code over HTTP and reads its XML answer into a
 * Result. ask builds the request address, makes a blocking GET and sorts the outcome into Failed,
 * Refused or Answered. An answered text goes to read, which takes the part number, both codes, the
 * completeness mark and the CAD parameters from fixed paths below the document's root.
 */
#include "ConfigurationService.h"

#include "product/WebLinks.h"
#include "web/WebClient.h"
#include "web/XmlAnswer.h"

#include <QUrl>

namespace ConfigurationService {

namespace {

const QString kDocument = QStringLiteral("/xQVR:Document/xQVR:ApplicationParameter/xQVRDocument/");

// The service writes quotes inside codes as character references of its own.
QString withQuotes(QString code)
{
    // For example, A&#x22;B becomes A"B.
    return code.replace(QStringLiteral("&#x22;"), QStringLiteral("\""));
}

} // namespace

QString address(const QString &siteBase, const QString &idCode1, const QString &idCode2, const QString &partNo)
{
    // The codes and the part number are URL-encoded, so an "&", "=" or blank inside them stays
    // part of its value.
    return siteBase + QStringLiteral("cat/xqvr/xqvr.asp?xR=QVR3WebCadenasV2&uY=Rogcggv&tC=Gbczjop") + QStringLiteral("&IDCODE1=")
           + UrlEncoding::query(idCode1) + QStringLiteral("&IDCODE2=") + UrlEncoding::query(idCode2)
           + QStringLiteral("&PartNo=") + UrlEncoding::query(partNo) + QStringLiteral("&XMLOnly=X");
}

Result read(const QString &text)
{
    const XmlAnswer xml = XmlAnswer::parse(text);
    Result result;
    // A text that parses but lacks the root element is still Failed, so a well-formed document of
    // another kind is not taken for an answer.
    if (!xml.isValid() || xml.textsAt(QStringLiteral("/xQVR:Document")).isEmpty()) {
        result.error = QStringLiteral("The configuration service's answer is not its document.");
        return result;
    }
    // From here on the result counts as Answered, whatever the fields below read.
    result.status = Result::Status::Answered;
    Answer &a = result.answer;
    a.partNo = xml.textAt(kDocument + QStringLiteral("PartNo/@Value"));
    a.idCode1 = withQuotes(xml.textAt(kDocument + QStringLiteral("IDCODE1")));
    a.idCode2 = withQuotes(xml.textAt(kDocument + QStringLiteral("IDCODE2")));
    a.configured = xml.textAt(kDocument + QStringLiteral("CADIsConfigured"));
    a.parameters = xml.textAt(kDocument + QStringLiteral("CADParameters"));
    return result;
}

Result ask(WebClient &client, const QString &siteBase, const QString &idCode1, const QString &idCode2,
           const QString &partNo)
{
    const WebResponse response = client.get(QUrl(address(siteBase, idCode1, idCode2, partNo)));
    // Status 0 with no error text means no HTTP answer arrived, and the fixed message then becomes
    // the error.
    if (!response.error.isEmpty() || response.status == 0) {
        Result failed;
        failed.error = response.error.isEmpty() ? QStringLiteral("The configuration service did not answer.")
                                                : response.error;
        return failed;
    }
    if (response.status != 200) {
        Result refused;
        // Refused carries no error text; callers tell it from Failed by its status alone.
        refused.status = Result::Status::Refused;
        return refused;
    }
    return read(response.text());
}

} // namespace ConfigurationService
