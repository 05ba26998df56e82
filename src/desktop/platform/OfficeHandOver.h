#pragma once

#include <QByteArray>
#include <QString>

class Launcher;

// Hands a formatted copy to the desktop's mail program or word processor:
// a draft e-mail (.eml, marked unsent) or an HTML document in the temporary
// folder, opened with the desktop's handler for that kind of file.
namespace OfficeHandOver {

enum class Target { Mail, Document };

// An unsent e-mail with the text and the HTML fragment as alternatives.
QByteArray mailDraft(const QString &subject, const QString &text, const QByteArray &htmlFragment);
// A complete HTML page around the fragment.
QByteArray htmlDocument(const QString &title, const QByteArray &htmlFragment);

struct Result
{
    bool ok = false;
    QString file;    // what was written
    QString error;   // "Could not start Outlook or Word Task" and why
};
Result handOver(Launcher &launcher, Target target, const QString &temporaryFolder, const QString &subject,
                const QString &text, const QByteArray &htmlFragment);

} // namespace OfficeHandOver
