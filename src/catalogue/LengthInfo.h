#pragma once

#include <QString>

#include <vector>

// Allowed length range of a variable-length product. The list holds one record
// per line of the length tables, the header line included: its part number
// "PARTNO_" never equals a product's.
struct TXLengthInfo
{
    QString partNo;
    QString minimum; // decimal text, "." as separator
    QString maximum;
    QString unit;    // "mm", "m" or "\""
};

using TXLengthInfoList = std::vector<TXLengthInfo>;

// First record for the part number, or nullptr.
const TXLengthInfo *findLengthInfo(const TXLengthInfoList &list, QStringView partNo);
