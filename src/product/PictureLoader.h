#pragma once

#include "ProductDetails.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

class WebClient;

// Loads the pictures of the detail view: from a file on disk (user products),
// from the local picture package when there is one, else from the web with
// the program's client. Web answers arrive later; an answer for a product
// that is no longer shown is dropped. Failures give an empty picture.
class PictureLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureLoader)

public:
    explicit PictureLoader(QObject *parent = nullptr) : QObject(parent) {}

    void setWebClient(WebClient *client) { m_client = client; }
    // Empty: pictures come from the web.
    void setPicturePackage(const QString &packagePath) { m_package = packagePath; }

    // Starts a new round: answers for earlier rounds are dropped.
    void beginProduct() { ++m_round; }
    using Done = std::function<void(const QImage &)>;
    // Calls done at once for disk, package and empty sources, later for the web.
    void load(const PictureSource &source, Done done);

    // A blocking load for callers without an event loop of their own.
    QImage loadNow(const PictureSource &source);

    // Web loads still waiting for their answer.
    int pending() const { return m_pending; }

signals:
    // The last pending web load has ended.
    void settled();

private:
    WebClient *m_client = nullptr;
    QString m_package;
    quint64 m_round = 0;
    int m_pending = 0;
};
