#pragma once

#include <QString>

class QMimeData;

// What the clipboard monitor makes of another program's copy before it
// searches for it.
namespace ClipboardText {

// The copied text when it is text only, of a sensible length: more than 3
// and fewer than 800 bytes as UTF-16 with its terminating zero, as the
// copying program would hand it over. Empty otherwise. The text is fetched
// once: on X11 every fetch asks the copying program again.
QString acceptedText(const QMimeData &data);
// A password manager's copy: never searched, never logged.
bool concealed(const QMimeData &data);

// A leading column label up to a TAB at position 1 ... 5 goes, as does
// everything outside printable ASCII but TAB and the line breaks.
QString withoutLabel(const QString &text);
// The search text: without label, without any white space and without
// parentheses, trimmed.
QString searchText(const QString &text);

} // namespace ClipboardText
