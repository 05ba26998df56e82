/*
 * Builds what a mail program or word processor is to open and hands it over. mailDraft puts the
 * text and the HTML page into one multipart/alternative draft as two base64 parts, and
 * htmlDocument wraps the fragment in a page. handOver writes one or the other under a time-stamped
 * name in the temporary folder and opens it through the Launcher.
 */
#include "OfficeHandOver.h"

#include "Launcher.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace OfficeHandOver {

namespace {

// Lines of at most 76 characters, as mail transports require.
QByteArray base64Lines(const QByteArray &bytes)
{
    // Example: 100 bytes give 136 characters, written as a line of 76 and a line of 60, each ended
    // by CRLF.
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

QByteArray encodedWord(const QString &text)
{
    bool ascii = true;
    // Only characters 32 to 126 stand bare; a single tab or accented letter turns the whole
    // subject into one UTF-8 base64 encoded word. An empty subject stays empty.
    for (const QChar c : text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

} // namespace

QByteArray htmlDocument(const QString &title, const QByteArray &htmlFragment)
{
    return "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>" + title.toHtmlEscaped().toUtf8()
        + "</title></head><body>\r\n" + htmlFragment + "\r\n</body></html>\r\n";
}

QByteArray mailDraft(const QString &subject, const QString &text, const QByteArray &htmlFragment)
{
    // The boundary holds '-', which base64 never does, so no encoded line of either part can match
    // it.
    const QByteArray boundary = "zelquist-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 16);
    QByteArray mail;
    mail += "X-Unsent: 1\r\n";
    mail += "Subject: " + encodedWord(subject) + "\r\n";
    mail += "MIME-Version: 1.0\r\n";
    mail += "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n\r\n";
    // The plain text comes first because the last alternative is the preferred one, so HTML is
    // shown wherever it can be.
    mail += "--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    mail += base64Lines(text.toUtf8());
    mail += "--" + boundary + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    mail += base64Lines(htmlDocument(subject, htmlFragment));
    mail += "--" + boundary + "--\r\n";
    return mail;
}

Result handOver(Launcher &launcher, Target target, const QString &temporaryFolder, const QString &subject,
                const QString &text, const QByteArray &htmlFragment)
{
    Result result;
    // Milliseconds in the stamp keep two hand-overs within one second from writing the same file.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    const bool mail = target == Target::Mail;
    QDir().mkpath(temporaryFolder);
    result.file = QDir(temporaryFolder).filePath(QStringLiteral("Zelquist-") + stamp
                                                 + (mail ? QStringLiteral(".eml") : QStringLiteral(".html")));
    // QSaveFile renames into place only on commit, so no half-written file is ever opened; a
    // failed open, a short write or a failed commit all give the same error.
    QSaveFile file(result.file);
    const QByteArray content = mail ? mailDraft(subject, text, htmlFragment) : htmlDocument(subject, htmlFragment);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        result.error = QStringLiteral("Could not start Outlook or Word Task\r\n") + file.errorString();
        return result;
    }
    if (!launcher.openUrl(QUrl::fromLocalFile(result.file))) {
        result.error = QStringLiteral("Could not start Outlook or Word Task\r\n")
            + (mail ? QStringLiteral("No mail program is set up to open ") : QStringLiteral("No program is set up to open "))
            + result.file;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace OfficeHandOver
