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

QByteArray write(const std::vector<PartsListLine> &lines, const ColumnWidths &widths);

struct ReadResult
{
    std::vector<PartsListLine> lines;
    std::optional<ColumnWidths> widths; // none when the list was empty or the widths are cut off
    qint32 declaredLines = 0;
    // The stream ended before its counts said it would; what was read is kept.
    bool complete = true;
    QString problem;
};

// Additional information k (1 ... 9) for a part number, as the user data give it.
using AddInfoLookup = std::function<QString(const QString &partNo, int k)>;

// Reads a stream as far as it goes: lines whose stored texts are cut off come
// out empty, and a stream that ends early keeps the lines before the end.
// Counts never decide how much memory is taken before their bytes are there.
ReadResult read(const QByteArray &bytes, const AddInfoLookup &addInfo = {});

} // namespace PartsListStream
