#pragma once

#include <QString>

#include <functional>

class QWidget;

// Puts the interface texts of a language row on the elements of a window:
// every binding whose element the window has gets its line, with its fixed
// additions. Elements the window lacks are passed over.
namespace TextBinder {

// text(k): line k of the row to apply. Returns how many bindings were applied.
int apply(QWidget *root, const std::function<QString(int)> &text);

} // namespace TextBinder
