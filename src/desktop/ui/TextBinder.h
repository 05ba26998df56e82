#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// Puts the interface texts of a language row on the elements of a window:
// every binding whose element the window has gets its line, with its fixed
// additions. Elements the window lacks are passed over.
namespace TextBinder {

// text(k): line k of the row to apply. Returns how many bindings were applied.
int apply(QWidget *root, const std::function<QString(int)> &text);

// Every named object below root (root included) by its name; where two share
// a name, the first in the window's order.
QHash<QString, QObject *> objectsByName(QObject *root);

} // namespace TextBinder
