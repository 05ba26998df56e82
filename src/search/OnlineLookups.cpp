/*
 * Builds the addresses and request bodies of three online lookups and reads their XML answers.
 * OnlineLookups then sends these requests through WebClient. Each public lookup starts with
 * begin(), which sets one deadline and a new generation. send() gives every request only the time
 * that is left and counts it as pending. A request's callback passes the answer on only while its
 * generation is still current, then calls end(), which emits idle when the count reaches zero.
 * idCode chains up to three order-code requests through sendOrderCode and orderCodeAnswered, and
 * they all share one IdCodeRun.
 */
#include "OnlineLookups.h"

#include "catalogue/ProductRecord.h"
#include "catalogue/ResourceTable.h"
#include "search/QueryText.h"
#include "web/WebClient.h"
#include "web/XmlAnswer.h"

#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

namespace IdentificationCodes {

namespace {

// Holds the path prefix that every answer field is read under. parseProductKey appends to it as it
// stands, and parseOrderNumber puts a leading "/" in front of it.
const QString kDocument = QStringLiteral("xQVR:Document/xQVR:ApplicationParameter/xQVRDocument/");

// The text after the first `start` up to the next "</"; empty when `start` is not there.
QString textAfter(const QString &answer, QStringView start)
{
    const qsizetype from = answer.indexOf(start);
    if (from < 0)
        return {};
    // For example, in "<Optimal>0042</Optimal>" with start "Optimal>" the result is "0042". When
    // no "</" follows, everything up to the end of the answer is taken.
    const qsizetype begin = from + start.size();
    const qsizetype end = answer.indexOf(u"</", begin);
    return answer.mid(begin, end < 0 ? -1 : end - begin);
}

bool isInteger(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok && !text.isEmpty();
}

} // namespace

QString productKeyAddress(const LinkBases &bases, const QString &key)
{
    return bases.siteBase + QStringLiteral("spc/de_de/spare-parts-catalogue-backend/v1/partsLegacyXml?item1=") + key;
}

ProductKeyAnswer parseProductKey(const QString &answerText)
{
    QString text = answerText;
    // Removes CR LF pairs and apostrophes from the answer before it is parsed as XML.
    text.remove(QStringLiteral("\r\n")).remove(u'\'');
    const XmlAnswer answer = XmlAnswer::parse(text);
    ProductKeyAnswer result;
    if (!answer.isValid())
        return result;
    const QString partNo =
        answer.textAt(kDocument + QStringLiteral("xQVRDataset[@Name=\"Parts\"]/DATAPACKET/ROWDATA/ROW/@PARTNO_"));
    // An answer without a part number in its first Parts row leaves known false and both edit
    // texts empty.
    if (partNo.isEmpty())
        return result;
    result.known = true;
    result.editId1 = answer.textAt(kDocument + QStringLiteral("Main_InputProductKey/@Value"));
    result.editId2 = answer.textAt(kDocument + QStringLiteral("Main_Input2ProductKey/@Value"));
    return result;
}

QString orderNumberAddress(const LinkBases &bases, const QString &orderNumber)
{
    return bases.siteBase + QStringLiteral("cat/de_de/xqvr.asp?xR=QVR3DatOrderId&orderId=") + orderNumber;
}

QString parseOrderNumber(const QString &answerText)
{
    const XmlAnswer answer = XmlAnswer::parse(answerText);
    if (!answer.isValid())
        return {};
    // Only a validity of "0" rejects the number; an answer without one names its part number too.
    if (answer.textAt(u'/' + kDocument + QStringLiteral("OrderIdValid/@Value")) == u"0")
        return {};
    return answer.textAt(u'/' + kDocument + QStringLiteral("PartNo/@Value"));
}

bool mayLookUp(const QString &text, const ResourceTable &startCodes, bool onlineAtStart)
{
    // For example, "AB-12" is looked up only when "AB" is in the start-code table. A single
    // character is never looked up, and nothing is looked up when the program started offline.
    if (!onlineAtStart || text.size() < 2)
        return false;
    return startCodes.indexOf(text.left(2)) >= 0; // the table compares without regard to case
}

std::pair<QString, QString> split(const QString &text)
{
    // For example, "A-1\tB" gives ("A-1", "B"), and "X\r\n\r\nY" gives ("X", "Y"). When the text
    // has none of these separators, the whole trimmed text becomes part 1 and part 2 stays empty.
    const QString trimmed = text.trimmed();
    QString first = trimmed;
    QString second;
    if (const qsizetype tab = trimmed.indexOf(u'\t'); tab >= 0) {
        first = trimmed.left(tab);
        second = trimmed.mid(tab + 1);
    } else if (trimmed.contains(u'\n') || trimmed.contains(u'\r')) {
        // Programs put LF, CR LF or CR between the lines they copy.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
        const QStringList lines = trimmed.split(lineBreak);
        first = lines.value(0);
        second = lines.value(1).trimmed().isEmpty() ? lines.value(2) : lines.value(1);
    } else if (const qsizetype bar = trimmed.indexOf(u'|'); bar >= 0) {
        first = trimmed.left(bar);
        second = trimmed.mid(bar + 1);
    } else if (const qsizetype semicolon = trimmed.indexOf(u';'); semicolon >= 0) {
        first = trimmed.left(semicolon);
        second = trimmed.mid(semicolon + 1);
    }
    return {first.trimmed(), second.trimmed()};
}

QString lengthOf(const QString &code)
{
    const QStringList fields = code.split(u'-');
    // For example, "AB-12-300-X" gives "300" because field 1, "12", is an integer. "AB-CD-12-300"
    // skips to field 3 and also gives "300".
    const QString length = isInteger(fields.value(1)) ? fields.value(2) : fields.value(3);
    return isInteger(length) ? length : QString();
}

QString orderCodeAddress(const LinkBases &bases)
{
    return bases.siteBase + QStringLiteral("cfp/NorixMIS/NorixMIS");
}

QByteArray orderCodeBody(const QString &part1, const QString &part2)
{
    // The request asks for materials, characteristics and the order code of the two parts.
    return "<Envelope><Request><Value>Materials</Value><Value>Characteristics</Value><Value>Ordercode</Value>"
           "</Request><Data><Ordercode><Part1>"
        + part1.toHtmlEscaped().toUtf8() + "</Part1><Part2>" + part2.toHtmlEscaped().toUtf8()
        + "</Part2></Ordercode></Data><Message/></Envelope>";
}

OrderCodeAnswer parseOrderCode(const QString &answerText)
{
    OrderCodeAnswer answer;
    // Any "ERROR" anywhere in the answer marks it as an error, but the other fields are still
    // read.
    answer.error = answerText.contains(u"ERROR");
    answer.optimal = trimLeadingZeros(textAfter(answerText, u"Optimal>"));
    answer.variant = trimLeadingZeros(textAfter(answerText, u"Variant>"));
    answer.part1 = textAfter(answerText, u"Part1>");
    answer.part2 = textAfter(answerText, u"Part2>");
    return answer;
}

} // namespace IdentificationCodes

namespace IC = IdentificationCodes;

// Holds what the up to three order-code requests of one identification-code lookup share. part1
// and part2 may be rewritten between attempts.
struct OnlineLookups::IdCodeRun
{
    quint64 generation = 0;
    QString text;
    QString editId2;
    QString part1;
    QString part2;
    std::function<bool(const QString &)> select;
    std::function<void(const IdCodeResult &)> done;
};

OnlineLookups::OnlineLookups(WebClient &client, const LinkBases &bases, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_bases(bases)
{
}

void OnlineLookups::cancel()
{
    ++m_generation;
    // Aborting runs each request's callback, which ends it as pending.
    const QList<QPointer<QNetworkReply>> inFlight = std::exchange(m_inFlight, {});
    for (const QPointer<QNetworkReply> &reply : inFlight) {
        if (reply)
            reply->abort();
    }
}

quint64 OnlineLookups::begin()
{
    // The deadline is set once per lookup, so every retry of that lookup draws on the same time
    // budget.
    m_deadline = std::chrono::steady_clock::now() + m_client.defaultTimeout();
    return ++m_generation;
}

std::chrono::milliseconds OnlineLookups::remaining() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(m_deadline - steady_clock::now());
}

void OnlineLookups::end()
{
    // Each call here pairs with the ++m_pending in send().
    if (--m_pending == 0)
        emit idle();
}

void OnlineLookups::send(quint64 generation, const QString &address, const QByteArray &body,
                         std::function<void(const WebResponse &)> done)
{
    const std::chrono::milliseconds left = remaining();
    // In this branch done runs at once, before send returns. The pending count is never raised, so
    // end() is not called.
    if (left.count() <= 0) {
        // The lookup has used up its time: it ends as a failure.
        WebResponse timedOut;
        timedOut.error = QStringLiteral("time-out");
        timedOut.timedOut = true;
        done(timedOut);
        return;
    }
    WebRequest request;
    request.url = QUrl(address);
    request.timeout = left;
    // A null body sends a GET request. The order-code lookup always passes a body, so it is sent
    // as a POST.
    if (!body.isNull()) {
        request.method = "POST";
        request.body = body;
        request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/xml")));
    }
    ++m_pending;
    // If this object is destroyed before the answer arrives, the callback returns without touching
    // it.
    QPointer<OnlineLookups> self(this);
    // Replies that no longer exist are dropped before the new one is added, which stops the list
    // from growing across lookups.
    m_inFlight.removeIf([](const QPointer<QNetworkReply> &reply) { return reply.isNull(); });
    m_inFlight.append(m_client.sendAsync(request, [self, generation, done = std::move(done)](const WebResponse &response) {
        if (!self)
            return;
        // An answer from an earlier generation skips done but still calls end(), so the pending
        // count can return to zero.
        if (self->current(generation))
            done(response);
        self->end();
    }));
}

void OnlineLookups::productKey(const QString &key, std::function<void(const IC::ProductKeyAnswer &)> done)
{
    const quint64 generation = begin();
    send(generation, IC::productKeyAddress(m_bases, key), {}, [done = std::move(done)](const WebResponse &response) {
        // A failed response reports a default answer, with known set to false.
        done(response.ok() ? IC::parseProductKey(response.text()) : IC::ProductKeyAnswer{});
    });
}

void OnlineLookups::orderNumber(const QString &orderNumber, std::function<void(const QString &)> done)
{
    const quint64 generation = begin();
    send(generation, IC::orderNumberAddress(m_bases, orderNumber), {},
         [done = std::move(done)](const WebResponse &response) {
             done(response.ok() ? IC::parseOrderNumber(response.text()) : QString());
         });
}

void OnlineLookups::idCode(const QString &text, const QString &editId2, std::function<bool(const QString &)> select,
                           std::function<void(const IdCodeResult &)> done)
{
    // The shared run keeps the state alive from one chained callback to the next.
    auto run = std::make_shared<IdCodeRun>();
    run->generation = begin();
    run->text = text;
    run->editId2 = editId2;
    std::tie(run->part1, run->part2) = IC::split(text);
    run->select = std::move(select);
    run->done = std::move(done);
    sendOrderCode(run, 0);
}

// Attempt 0 sends the code as given, 1 with the decimal separator swapped,
// 2 with the second search line as part 2.
void OnlineLookups::sendOrderCode(const std::shared_ptr<IdCodeRun> &run, int attempt)
{
    send(run->generation, IC::orderCodeAddress(m_bases), IC::orderCodeBody(run->part1, run->part2),
         [this, run, attempt](const WebResponse &response) {
             // A failed or timed-out request ends the whole lookup with an unselected result and
             // no further attempts.
             if (!response.ok()) {
                 run->done({});
                 return;
             }
             orderCodeAnswered(run, attempt, response.text());
         });
}

void OnlineLookups::orderCodeAnswered(const std::shared_ptr<IdCodeRun> &run, int attempt, const QString &answerText)
{
    const IC::OrderCodeAnswer answer = IC::parseOrderCode(answerText);
    if (!answer.error) {
        // The optimal part number is tried first and the variant only when that selects nothing.
        // The reported length comes from part 1 as it was last sent.
        const bool selected = (!answer.optimal.isEmpty() && run->select(answer.optimal))
            || (!answer.variant.isEmpty() && run->select(answer.variant));
        if (selected) {
            run->done({true, answer.part1, answer.part2, IC::lengthOf(run->part1)});
            return;
        }
        // When the first attempt gets a clean answer that selects no row, the lookup ends without
        // any retries.
        if (attempt == 0) {
            run->done({});
            return;
        }
    }
    if (attempt == 0 && answer.error) {
        // On an error from the first attempt, the decimal separator of part 1 is swapped and the
        // request is sent again. For example, "12.5" is resent as "12,5".
        if (run->part1.contains(u'.')) {
            run->part1.replace(u'.', u',');
            return sendOrderCode(run, 1);
        }
        if (run->text.contains(u',')) {
            run->part1.replace(u',', u'.');
            return sendOrderCode(run, 1);
        }
    }
    // If attempt 0 or 1 has not ended the lookup, it is tried once more with the second search
    // line as part 2. A failure on attempt 2 ends the lookup unselected.
    if (attempt < 2 && !run->editId2.isEmpty()) {
        run->part2 = run->editId2;
        return sendOrderCode(run, 2);
    }
    run->done({});
}
