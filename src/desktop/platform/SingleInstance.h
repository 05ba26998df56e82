#pragma once

#include "session/CommandLine.h"

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>

class QLocalSocket;

// One running program per desktop session: the program reacts to the
// clipboard, so a second copy would do everything twice. The first start
// listens on a local socket in the user's runtime folder; a later start hands
// it its request and ends. A socket left by a crashed run is taken over.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        Primary,    // this start runs the program and takes the later starts' requests
        HandedOver, // the running program took the request: this start ends
        NotTaken,   // a program runs but did not take the request (errorString() says why)
        Unguarded,  // no socket could be had (errorString() says why): this start runs on its own
    };

    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/zelquist-<display>.socket: one per user and display.
    static QString socketPathFor(const QProcessEnvironment &environment);

    // Becomes the primary or hands the request over. answerWait bounds how
    // long a running program may take to confirm.
    Role start(const StartRequest &request, std::chrono::milliseconds answerWait = std::chrono::seconds(10));
    QString errorString() const { return m_error; }
    QString socketPath() const { return m_path; }

    // The requests later starts handed over, oldest first.
    QList<StartRequest> takeRequests();

signals:
    void requestArrived();

private:
    Role handOver(QLocalSocket &socket, const StartRequest &request, std::chrono::milliseconds answerWait);
    void accept();

    QString m_path;
    QLocalServer m_server;
    QList<StartRequest> m_requests;
    QString m_error;
};
