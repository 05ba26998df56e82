#pragma once

// Marks that tell the clipboard monitor a change of the clipboard is the
// program's own copy, so that it does not search for it.
struct ClipboardMarks
{
    bool ignoreNextChange = false;   // set while a copy is placed, cleared right after
    bool lastChangeIsOwn = false;    // left set until the monitor has seen the change
};
