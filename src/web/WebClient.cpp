/*
 * Sends HTTP requests through one QNetworkAccessManager and turns each reply into a WebResponse.
 * start builds the request with the user agent, the redirect policy and the caller's headers. send
 * waits in a local event loop until the reply finishes or a single-shot timer aborts it, while
 * sendAsync sets up the same timer on the reply and hands the result to a callback. Both paths end
 * in collect, which reads status and body and sets the error text, with a time-out taking
 * precedence over every other outcome.
 */
#include "WebClient.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

Q_LOGGING_CATEGORY(lcWeb, "zelquist.web")

QString WebResponse::text() const
{
    // The search runs on a lowered copy with the same offsets; 8 is the length of "charset=". For
    // "text/xml; Charset=\"ISO-8859-1\"; q=1" the steps leave "\"ISO-8859-1\"", then cut at ';',
    // then drop the quotes, giving ISO-8859-1.
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray charset = contentType.mid(at + 8).trimmed();
        if (const qsizetype end = charset.indexOf(';'); end >= 0)
            charset.truncate(end);
        charset.replace('"', "");
        QStringDecoder decoder(charset.constData());
        // An unknown charset name gives an invalid decoder, so such answers fall through to UTF-8.
        if (decoder.isValid())
            return decoder(body);
    }
    return QString::fromUtf8(body);
}

WebClient::WebClient(QString userAgent, std::chrono::milliseconds defaultTimeout, QObject *parent)
    : QObject(parent)
    , m_userAgent(std::move(userAgent))
    , m_defaultTimeout(defaultTimeout)
    , m_manager(new QNetworkAccessManager(this))
{
}

WebClient::~WebClient() = default;

QNetworkReply *WebClient::start(const WebRequest &request)
{
    QNetworkRequest networkRequest(request.url);
    // Qt refuses an empty agent with a warning; the raw header takes any.
    if (!m_userAgent.isEmpty())
        networkRequest.setRawHeader("User-Agent", m_userAgent.toUtf8());
    // Redirects are followed, except from https down to http.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // A custom request lets any method through, with an empty body for GET.
    return m_manager->sendCustomRequest(networkRequest, request.method, request.body);
}

WebResponse WebClient::collect(QNetworkReply *reply, bool timedOut)
{
    WebResponse response;
    // With no HTTP answer at all, the attribute is missing and toInt gives 0.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.statusText = QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    response.body = reply->readAll();
    response.timedOut = timedOut;
    // The time-out check comes first: the abort it causes also sets a network error, and any
    // status already received is cleared to 0. An HTTP error status such as 404 leaves error
    // empty; ok() then fails on the status alone.
    if (timedOut) {
        response.error = QStringLiteral("no answer within the time limit");
        response.status = 0;
    } else if (reply->error() != QNetworkReply::NoError && response.status == 0) {
        response.error = reply->errorString();
    } else if (reply->error() == QNetworkReply::RemoteHostClosedError || reply->error() == QNetworkReply::UnknownNetworkError) {
        // The connection broke after the status line: the body is not whole.
        response.error = reply->errorString();
    } else if (const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
               length.isValid() && !reply->hasRawHeader("Content-Encoding") && response.body.size() < length.toLongLong()) {
        // Depending on when the close arrives, a connection that breaks off after
        // the headers may end without an error: the length tells.
        response.error = QStringLiteral("the answer broke off after %1 of %2 bytes").arg(response.body.size()).arg(length.toLongLong());
    }
    if (!response.error.isEmpty())
        qCInfo(lcWeb).noquote() << reply->url().toString(QUrl::RemoveQuery) << response.error;
    return response;
}

WebResponse WebClient::send(const WebRequest &request)
{
    QNetworkReply *reply = start(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    // The timer's abort makes the reply emit finished, which quits the loop in both outcomes.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // Zero or a negative time-out means the client's default.
    timer.start(request.timeout.count() > 0 ? request.timeout : m_defaultTimeout);
    // A reply that has already finished will not emit finished again, so the loop would otherwise
    // wait for the full time-out.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    WebResponse response = collect(reply, timedOut);
    // The reply is freed once control returns to the event loop, after collect has read it.
    reply->deleteLater();
    return response;
}

WebResponse WebClient::get(const QUrl &url, std::chrono::milliseconds timeout)
{
    return send({url, "GET", {}, {}, timeout});
}

WebResponse WebClient::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                            std::chrono::milliseconds timeout)
{
    return send({url, "POST", {{"Content-Type", contentType}}, body, timeout});
}

QPointer<QNetworkReply> WebClient::sendAsync(const WebRequest &request, std::function<void(const WebResponse &)> done)
{
    QNetworkReply *reply = start(request);
    // Because the timer is a child of the reply, it dies with the reply and cannot fire
    // afterwards.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    // The flag is shared by both lambdas and outlives this function, which returns at once.
    auto timedOut = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    // With this client as the context, the callback is not run once the client is destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, timedOut, done = std::move(done)] {
        done(collect(reply, *timedOut));
        reply->deleteLater();
    });
    timer->start(request.timeout.count() > 0 ? request.timeout : m_defaultTimeout);
    // The pointer becomes null after the reply is deleted following the callback.
    return reply;
}
