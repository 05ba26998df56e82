/*
 * Orders two strings the way file managers list names: runs of digits compare by their numeric
 * value and everything else compares one character at a time without regard to case. The scan
 * keeps one index into each string, because a digit run can take a different number of characters
 * in each.
 */
#include "NaturalOrder.h"

#include <QChar>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

int naturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Skip leading zeros, then the longer run is the larger number.
            qsizetype si = i, sj = j;
            while (si < a.size() && a[si] == u'0')
                ++si;
            while (sj < b.size() && b[sj] == u'0')
                ++sj;
            qsizetype ei = si, ej = sj;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            for (qsizetype k = 0; k < ei - si; ++k) {
                if (a[si + k] != b[sj + k])
                    return a[si + k] < b[sj + k] ? -1 : 1;
            }
            // Equal values: fewer leading zeros first.
            if (si - i != sj - j)
                return si - i < sj - j ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        // Outside digit runs each UTF-16 unit is case-folded on its own, so "a" and "A" tie and
        // the scan moves on to the next character.
        const char16_t x = a[i].toCaseFolded().unicode();
        const char16_t y = b[j].toCaseFolded().unicode();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // When one string is a prefix of the other, the shorter one sorts first. For example, "file"
    // comes before "file2".
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j ? -1 : 1;
    return 0;
}
