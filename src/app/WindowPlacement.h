#pragma once

#include <QDate>
#include <QRect>

namespace WindowPlacement {

// Moves the window fully onto the work area: right and bottom edges first,
// then left and top, so a window larger than the area keeps its top-left
// corner visible.
QRect fitOntoWorkArea(QRect window, const QRect &workArea);

// The version check runs when the last one was more than two days before today.
bool versionCheckDue(double lastCheckedDayNumber, QDate today);

} // namespace WindowPlacement
