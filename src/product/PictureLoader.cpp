/*
 * Resolves a picture source at once when it can, and otherwise fetches it through the web client.
 * The fetch is either asynchronous, with round and pending bookkeeping, or a blocking get.
 */
#include "PictureLoader.h"

#include "packages/Packages.h"
#include "web/WebClient.h"

#include <QPointer>

namespace {

// Checks in this order: a local file, then an empty web address (empty image), then the package
// entry. Only a source with a web address and no usable package or entry is left unhandled for the
// web.
QImage fromDiskOrPackage(const PictureSource &source, const QString &package, bool *handled)
{
    *handled = true;
    QImage image;
    if (!source.localFile.isEmpty()) {
        image.load(source.localFile);
        return image;
    }
    if (source.webAddress.isEmpty())
        return image;
    if (!package.isEmpty() && !source.packageEntry.isEmpty()) {
        Packages::loadPackagePicture(package, source.packageEntry, image, Packages::Source::Packages);
        return image;
    }
    *handled = false;
    return image;
}

QImage decode(const WebResponse &response)
{
    QImage image;
    if (response.ok())
        image.loadFromData(response.body);
    return image;
}

} // namespace

void PictureLoader::load(const PictureSource &source, Done done)
{
    bool handled = false;
    QImage image = fromDiskOrPackage(source, m_package, &handled);
    // Without a client, a web source ends at once with an empty image.
    if (handled || !m_client) {
        done(image);
        return;
    }
    // The captured round drops an answer that arrives after beginProduct. The pending count still
    // falls for it, so settled fires once every request has returned.
    const quint64 round = m_round;
    QPointer<PictureLoader> self(this);
    WebRequest request;
    request.url = QUrl(source.webAddress);
    ++m_pending;
    m_client->sendAsync(request, [self, round, done = std::move(done)](const WebResponse &response) {
        if (!self)
            return;
        if (self->m_round == round)
            done(decode(response));
        if (--self->m_pending == 0)
            emit self->settled();
    });
}

QImage PictureLoader::loadNow(const PictureSource &source)
{
    bool handled = false;
    QImage image = fromDiskOrPackage(source, m_package, &handled);
    if (handled || !m_client)
        return image;
    return decode(m_client->get(QUrl(source.webAddress)));
}
