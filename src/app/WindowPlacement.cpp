/*
 * Two stateless helpers: one clamps a window rectangle onto a work area, and one compares a stored
 * day number with today's to decide whether a version check is due.
 */
#include "WindowPlacement.h"

#include "settings/SettingsStore.h"

namespace WindowPlacement {

QRect fitOntoWorkArea(QRect window, const QRect &workArea)
{
    if (window.right() > workArea.right())
        window.moveRight(workArea.right());
    if (window.bottom() > workArea.bottom())
        window.moveBottom(workArea.bottom());
    if (window.left() < workArea.left())
        window.moveLeft(workArea.left());
    if (window.top() < workArea.top())
        window.moveTop(workArea.top());
    return window;
}

bool versionCheckDue(double lastCheckedDayNumber, QDate today)
{
    // If toDayNumber gives 103 for today, a last check at 101 gives 2.0 and is not due, while one
    // at 100.5 gives 2.5 and is due.
    return SettingsStore::toDayNumber(today) - lastCheckedDayNumber > 2.0;
}

} // namespace WindowPlacement
