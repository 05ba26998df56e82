/*
 * Strips leading zeros but keeps the final character: "000" gives "0".
 */
#include "ProductRecord.h"

QString trimLeadingZeros(const QString &text)
{
    qsizetype start = 0;
    while (start + 1 < text.size() && text[start] == u'0')
        ++start;
    return text.mid(start);
}
