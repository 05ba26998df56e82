#pragma once

#include "CodeSearch.h"

// Text as one field of a tab-separated line: tabs and line breaks become spaces.
QString tabField(QString text);

// A line a code: the code, part number, type code, description and kind.
// The other line forms print their misses the same way.
class PlainOutput : public SearchOutput
{
public:
    using SearchOutput::SearchOutput;

    void printFound(const QString &code, const QString &query, const ProductRecord &record) override;
    void printMissing(const QString &code, const QString &status) override;
};
