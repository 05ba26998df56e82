#pragma once

// Marks that tell the clipboard monitor a change of the clipboard is the
// program's own, so that it does not search for it.
struct ClipboardMarks
{
    bool ownCopyInProgress = false; // set only while the program writes the clipboard
    bool ignoreNextChange = false;  // left set; the monitor clears it once it has seen the change
};
