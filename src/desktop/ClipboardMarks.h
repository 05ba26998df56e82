#pragma once

#include <QByteArray>
#include <QString>

// Marks that tell the clipboard monitor a change of the clipboard is the
// program's own, so that it does not search for it.
struct ClipboardMarks
{
    bool ownCopyInProgress = false; // set only while the program writes the clipboard
    bool ignoreNextChange = false;  // left set; the monitor clears it once it has seen the change
};

namespace Clipboard {

// The one writer of the program's clipboard copies: places the text and,
// when there is one, the HTML fragment together; with `markOwn` marked as
// the program's own copy, so that the monitor does not search for it.
void write(ClipboardMarks &marks, const QString &text, const QByteArray &html = {}, bool markOwn = true);

} // namespace Clipboard
