#pragma once

#include <QApplication>

// The wait cursor for as long as the object lives.
class BusyCursor final
{
    Q_DISABLE_COPY_MOVE(BusyCursor)

public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
