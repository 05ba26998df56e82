#include "ClipboardText.h"

#include <QMimeData>

namespace ClipboardText {

namespace {
const QString kConcealedHint = QStringLiteral("x-kde-passwordManagerHint");
}

QString acceptedText(const QMimeData &data)
{
    // Pictures and file lists often carry a text form too; they are not codes.
    if (!data.hasText() || data.hasImage() || data.hasUrls())
        return {};
    QString text = data.text();
    const qsizetype bytes = (text.size() + 1) * 2;
    return bytes > 3 && bytes < 800 ? text : QString();
}

bool concealed(const QMimeData &data)
{
    return data.hasFormat(kConcealedHint) && data.data(kConcealedHint).trimmed() == "secret";
}

QString withoutLabel(const QString &text)
{
    QString kept = text;
    if (const qsizetype tab = kept.indexOf(u'\t'); tab >= 0 && tab < 5)
        kept.remove(0, tab + 1);
    kept.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return !((u >= 32 && u <= 127) || u == u'\t' || u == u'\n' || u == u'\r');
    });
    return kept;
}

QString searchText(const QString &text)
{
    QString kept = withoutLabel(text);
    kept.removeIf([](QChar c) { return c.isSpace() || c == u'(' || c == u')'; });
    return kept;
}

} // namespace ClipboardText
