#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QImage>
#include <QString>

// Marks that tell the clipboard monitor a change of the clipboard is the
// program's own, so that it does not search for it.
struct ClipboardMarks
{
    bool ownCopyInProgress = false; // set only while the program writes the clipboard
    bool ignoreNextChange = false;  // left set; the monitor clears it once it has seen the change
    // A Ctrl key in the search fields or the list may be a copy the user makes there: it follows
    // at once. A copy in another program minutes later is another matter.
    QDeadlineTimer ignoreUntil = QDeadlineTimer(QDeadlineTimer::Forever);
    static constexpr int CtrlKeyMs = 1000;

    // The next change is the program's own.
    void ignoreNext()
    {
        ignoreNextChange = true;
        ignoreUntil = QDeadlineTimer(QDeadlineTimer::Forever);
    }
    // The next change, if it comes soon, follows a Ctrl key.
    void ignoreNextAfterCtrl()
    {
        ignoreNextChange = true;
        ignoreUntil = QDeadlineTimer(CtrlKeyMs);
    }
    bool ignoring() const { return ignoreNextChange && !ignoreUntil.hasExpired(); }
};

namespace Clipboard {

// The one writer of the program's clipboard copies: places the text and,
// when there is one, the HTML fragment together; with `markOwn` marked as
// the program's own copy, so that the monitor does not search for it.
void write(ClipboardMarks &marks, const QString &text, const QByteArray &html = {}, bool markOwn = true);

// A picture, as the program's own copy.
void writeImage(ClipboardMarks &marks, const QImage &image);

} // namespace Clipboard
