#include "ClipboardMarks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Clipboard {

void write(ClipboardMarks &marks, const QString &text, const QByteArray &html, bool markOwn)
{
    if (markOwn) {
        marks.ownCopyInProgress = true;
        marks.ignoreNext();
    }
    auto *data = new QMimeData;
    data->setText(text);
    // The desktop takes the fragment as text/html; on Windows Qt wraps it as "HTML Format".
    if (!html.isEmpty())
        data->setHtml(QString::fromUtf8(html));
    QGuiApplication::clipboard()->setMimeData(data);
    marks.ownCopyInProgress = false;
}

void writeImage(ClipboardMarks &marks, const QImage &image)
{
    marks.ownCopyInProgress = true;
    marks.ignoreNext();
    QGuiApplication::clipboard()->setImage(image);
    marks.ownCopyInProgress = false;
}

} // namespace Clipboard
