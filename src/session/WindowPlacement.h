#pragma once

#include <QDate>
#include <QRect>

namespace WindowPlacement {

// Moves a window of `size` whose top-left corner was stored at `topLeft` fully
// onto the work area: right and bottom edges first, then left and top. A window
// larger than the area is shrunk to it first, so no edge of it stays out of reach.
// Any stored position is taken, however far off it lies.
QRect fitOntoWorkArea(QPoint topLeft, QSize size, const QRect &workArea);

// The version check runs when the last one was more than two days before today.
bool versionCheckDue(double lastCheckedDayNumber, QDate today);

} // namespace WindowPlacement
