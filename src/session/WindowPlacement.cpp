#include "WindowPlacement.h"

#include "settings/SettingsStore.h"

#include <algorithm>

namespace WindowPlacement {

QRect fitOntoWorkArea(QPoint topLeft, QSize size, const QRect &workArea)
{
    size = size.boundedTo(workArea.size());
    // In 64 bits: a stored corner near the end of the int range must not wrap when the size is added.
    qint64 left = topLeft.x();
    qint64 top = topLeft.y();
    if (left + size.width() > qint64(workArea.right()) + 1)
        left = qint64(workArea.right()) + 1 - size.width();
    if (top + size.height() > qint64(workArea.bottom()) + 1)
        top = qint64(workArea.bottom()) + 1 - size.height();
    left = std::max<qint64>(left, workArea.left());
    top = std::max<qint64>(top, workArea.top());
    return QRect(QPoint(int(left), int(top)), size);
}

bool versionCheckDue(double lastCheckedDayNumber, QDate today)
{
    return SettingsStore::toDayNumber(today) - lastCheckedDayNumber > 2.0;
}

} // namespace WindowPlacement
