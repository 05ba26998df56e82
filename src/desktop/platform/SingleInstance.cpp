/*
 * Keeps one running program per user and display. start, under a lock file beside the socket,
 * either connects to a running program and sends it the request as one JSON line, or removes a
 * left-over socket and listens. The primary answers each connection in accept with "ok" or
 * "refused", queues good requests and emits requestArrived; takeRequests then empties the queue.
 */
#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcInstance, "zelquist.instance")

namespace {

// A request is a line of a few paths; anything far longer is no request.
constexpr qint64 kLongestRequest = 1 << 20;
// Both answers end in a newline, which is the end handOver's read loop waits for.
const QByteArray kTaken = QByteArrayLiteral("ok\n");
const QByteArray kRefused = QByteArrayLiteral("refused\n");

QString displayKey(const QProcessEnvironment &environment)
{
    // Example: DISPLAY ":0" becomes "-0" and then "0", while WAYLAND_DISPLAY
    // "/run/user/1000/wayland-0" gives "wayland-0"; when nothing is left the key is "nodisplay".
    QString display = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (display.isEmpty())
        display = environment.value(QStringLiteral("DISPLAY"));
    else
        display = QFileInfo(display).fileName(); // may be a path to the compositor's socket
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    display.replace(unsafe, QStringLiteral("-"));
    while (display.startsWith(u'-'))
        display.remove(0, 1);
    return display.isEmpty() ? QStringLiteral("nodisplay") : display;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent)
    , m_path(std::move(socketPath))
{
    // Only the same user may connect to the socket.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPathFor(const QProcessEnvironment &environment)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime + QStringLiteral("/zelquist-") + displayKey(environment) + QStringLiteral(".socket");
}

SingleInstance::Role SingleInstance::start(const StartRequest &request, std::chrono::milliseconds answerWait)
{
    // Two starts at once (a double click that registered twice) must not both
    // take a stale socket over: the check and the listen happen under a lock.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // The lock is held until start returns, so a second start waits until the first one listens
    // and then finds it.
    if (!lock.tryLock(5000)) {
        m_error = QStringLiteral("Another start of Zelquist holds %1.").arg(QDir::toNativeSeparators(m_path + QStringLiteral(".lock")));
        return Role::Unguarded;
    }
    {
        QLocalSocket socket;
        socket.connectToServer(m_path);
        if (socket.waitForConnected(1000))
            return handOver(socket, request, answerWait);
    }
    // Nobody answers: the socket, if any, is left over from a run that ended without closing it.
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path)) {
        m_error = QStringLiteral("Zelquist cannot listen on %1: %2")
                      .arg(QDir::toNativeSeparators(m_path), m_server.errorString());
        return Role::Unguarded;
    }
    return Role::Primary;
}

SingleInstance::Role SingleInstance::handOver(QLocalSocket &socket, const StartRequest &request,
                                              std::chrono::milliseconds answerWait)
{
    socket.write(request.toJson() + '\n');
    socket.flush();
    QByteArray answer;
    const QDeadlineTimer deadline(answerWait);
    while (!answer.contains('\n') && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break; // no answer in time, or the connection closed
        answer += socket.readAll();
    }
    // Bytes that arrived with the closing of the connection are taken as well; an empty or unknown
    // answer counts as no answer.
    answer += socket.readAll();
    if (answer.startsWith(kTaken))
        return Role::HandedOver;
    m_error = answer.startsWith(kRefused) ? QStringLiteral("The running Zelquist refused the request.")
                                          : QStringLiteral("Zelquist is already running but does not answer.");
    return Role::NotTaken;
}

void SingleInstance::accept()
{
    // Drains every pending connection; each socket deletes itself once it is disconnected.
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line waits for more data, and more than 1 MiB with no newline ends the
            // connection.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLongestRequest)
                    socket->abort();
                return;
            }
            const std::optional<StartRequest> request = StartRequest::fromJson(socket->readLine(kLongestRequest).trimmed());
            // The sender gets an answer whether or not its line parses as a request.
            socket->write(request ? kTaken : kRefused);
            socket->flush();
            socket->disconnectFromServer();
            if (!request) {
                qCWarning(lcInstance) << "A start of the program sent a request that is none";
                return;
            }
            // The request is queued first and then announced, so a slot that calls takeRequests
            // finds it.
            m_requests << *request;
            emit requestArrived();
        });
    }
}

QList<StartRequest> SingleInstance::takeRequests()
{
    // Leaves the queue empty, so each request is returned only once.
    return std::exchange(m_requests, {});
}
