#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the requests to end that a desktop sends a program — SIGTERM at
// logout or from a service manager, SIGHUP when its terminal goes, SIGINT
// from Ctrl+C — into a Qt signal in the event loop, so that the program ends
// as if its window had been closed. Where there are no such signals it never
// fires.
class TerminationSignals final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationSignals)

public:
    // One per process: the handlers are process-wide.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};
