#pragma once

#include <QStringView>

// The logical order of file managers: letters compared without regard to
// case, runs of digits by their value ("-16-5-" before "-16-10-").
int naturalCompare(QStringView a, QStringView b);

inline bool naturalLess(QStringView a, QStringView b)
{
    return naturalCompare(a, b) < 0;
}
