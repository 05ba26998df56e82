#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

struct WebRequest
{
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Zero: the client's default time-out.
    std::chrono::milliseconds timeout{0};
};

struct WebResponse
{
    int status = 0;        // HTTP status; 0 when no answer came
    QString statusText;    // e.g. "OK"
    QByteArray body;
    QByteArray contentType;
    QString error;         // why there was no usable answer: network error, time-out
    bool timedOut = false;

    // Answers count only with status 200.
    bool ok() const { return error.isEmpty() && status == 200; }
    // The body as text, in the charset the answer names (UTF-8 when it names none).
    QString text() const;
};

// The one carrier of every HTTP request of the program: it sends the
// program's User-Agent, bounds every call by a time-out and turns every
// failure into an answer without status, never an exception.
class WebClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebClient)

public:
    explicit WebClient(QString userAgent, std::chrono::milliseconds defaultTimeout = std::chrono::seconds(20),
                       QObject *parent = nullptr);
    ~WebClient() override;

    // Blocking: windows keep painting while it waits, but take no input.
    WebResponse send(const WebRequest &request);
    WebResponse get(const QUrl &url, std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
    WebResponse post(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

    // Returns at once; the callback runs on this object's thread when the answer is in.
    // Aborting the returned reply ends the request at once: the callback then
    // runs with an answer without status.
    QPointer<QNetworkReply> sendAsync(const WebRequest &request, std::function<void(const WebResponse &)> done);

    QString userAgent() const { return m_userAgent; }
    std::chrono::milliseconds defaultTimeout() const { return m_defaultTimeout; }

private:
    QNetworkReply *start(const WebRequest &request);
    static WebResponse collect(QNetworkReply *reply, bool timedOut);

    QString m_userAgent;
    std::chrono::milliseconds m_defaultTimeout;
    QNetworkAccessManager *m_manager = nullptr;
};
