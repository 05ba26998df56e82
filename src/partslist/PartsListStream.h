#pragma once

#include "PartsListLine.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The stored form of one parts list, in the settings store and in ".ZL+"
// files alike: a line count, the stored cells of each line, then the widths
// of columns 0 ... 19. Integers are 32-bit little-endian; texts a 32-bit byte
// count and UTF-8.
namespace PartsListStream {

using ColumnWidths = std::array<int, 20>;
// The widths of a list that was never laid out.
ColumnWidths initialWidths();

// "clWhite" and the other colour names where the value has one, else "$00BBGGRR".
QString colourText(BgrColour colour);
// The names above, the "$" form and decimal numbers; none for anything else.
std::optional<BgrColour> parseColour(QStringView text);

// The width column c (0 ... 20) takes for a stored one: columns 1 ... 5 at least
// 10, any other column its initial width when the stored one is below 10 or
// above 10,000.
int usableWidth(int column, int width);

QByteArray write(const std::vector<PartsListLine> &lines, const ColumnWidths &widths);

struct ReadResult
{
    std::vector<PartsListLine> lines;
    std::optional<ColumnWidths> widths; // none when the list was empty or the widths are cut off
    qint32 declaredLines = 0;
    // The stream ended before its counts said it would; the whole lines before the end are kept.
    bool complete = true;
    // False when the bytes hold no parts list at all (no whole line and no empty
    // list): nothing of them may replace a list. `problem` says why.
    bool isList = true;
    QString problem;
};

// Additional information k (1 ... 9) for a part number, as the user data give it.
using AddInfoLookup = std::function<QString(const QString &partNo, int k)>;

// Reads a stream as far as it goes: a stream that ends early, or has a text
// whose count runs past its end, keeps the whole lines before that point.
// Widths too narrow to see or absurdly wide are replaced (see usableWidth).
// Counts never decide how much memory is taken before their bytes are there.
ReadResult read(const QByteArray &bytes, const AddInfoLookup &addInfo = {});

} // namespace PartsListStream
