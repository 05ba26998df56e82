// libFuzzer target: any bytes as a stored parts list. Whatever is read must
// survive being written and read again unchanged, widths included, and that
// second reading must be complete. A crash, an over-read, a huge allocation
// or a difference is a finding.
#include "partslist/PartsListStream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const PartsListStream::ReadResult first = PartsListStream::read(bytes);
    // A list whose widths were cut off is saved with the initial ones.
    const PartsListStream::ColumnWidths widths = first.widths.value_or(PartsListStream::initialWidths());
    const PartsListStream::ReadResult second =
        PartsListStream::read(PartsListStream::write(first.lines, widths));
    // Reading leaves the widths out of an empty list.
    const std::optional<PartsListStream::ColumnWidths> expectedWidths =
        first.lines.empty() ? std::nullopt : std::optional(widths);
    if (!second.complete || second.lines != first.lines || second.widths != expectedWidths ||
        second.declaredLines != qint32(first.lines.size()))
        __builtin_trap();
    return 0;
}
