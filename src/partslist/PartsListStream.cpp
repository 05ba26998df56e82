/*
 * Reads and writes the binary parts-list format. The file holds a little-endian 32-bit line count,
 * then for each line the quantity, a sub-cell count, nine stored sub-cells, the link, a flag byte
 * and a colour text, and finally the column widths. Each text is a 32-bit byte count followed by
 * UTF-8. write builds the whole array in one pass. read walks it with Reader, whose accessors
 * return none instead of reading past the end, and a file that ends early is reported as
 * incomplete while the lines already read are kept.
 */
#include "PartsListStream.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

namespace PartsListStream {

namespace {

struct NamedColour
{
    const char16_t *name;
    BgrColour value;
};

constexpr NamedColour kNamedColours[] = {
    {u"clBlack", 0x000000},     {u"clMaroon", 0x000080},     {u"clGreen", 0x008000},   {u"clOlive", 0x008080},
    {u"clNavy", 0x800000},      {u"clPurple", 0x800080},     {u"clTeal", 0x808000},    {u"clGray", 0x808080},
    {u"clSilver", 0xC0C0C0},    {u"clRed", 0x0000FF},        {u"clLime", 0x00FF00},    {u"clYellow", 0x00FFFF},
    {u"clBlue", 0xFF0000},      {u"clFuchsia", 0xFF00FF},    {u"clAqua", 0xFFFF00},    {u"clWhite", 0xFFFFFF},
    {u"clMoneyGreen", 0xC0DCC0}, {u"clSkyBlue", 0xF0CAA6},   {u"clCream", 0xF0FBFF},   {u"clMedGray", 0xA4A0A0},
};

// The sub-cells a line record holds, in their order.
constexpr PartsListLine::SubCell kStoredCells[] = {
    PartsListLine::PartNo, PartsListLine::Type,   PartsListLine::Designation,    PartsListLine::Id1,
    PartsListLine::Id2,    PartsListLine::Stroke, PartsListLine::Remarks,        PartsListLine::CustomerPartNo,
    PartsListLine::PackingUnit,
};

void appendInt(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendText(QByteArray &out, QStringView text)
{
    // Encoded straight behind its count: a list of thousands of lines has tens of thousands of texts.
    const qsizetype countAt = out.size();
    // Reserves three bytes for each UTF-16 unit, the most UTF-8 needs per unit, behind the count.
    // The array is shrunk to what was actually written at the end.
    out.resize(countAt + 4 + text.size() * 3);
    char *begin = out.data() + countAt + 4;
    char *end = begin;
    const char16_t *in = text.utf16();
    qsizetype i = 0;
    // A leading ASCII run is copied byte by byte; only the rest goes through the encoder.
    for (; i < text.size() && in[i] < 0x80; ++i)
        *end++ = char(in[i]);
    if (i < text.size()) {
        QStringEncoder encoder(QStringEncoder::Utf8);
        end = encoder.appendToBuffer(end, text.mid(i));
    }
    // The count is filled in once the byte length is known. For example, "Ä1" gives 3.
    qToLittleEndian(qint32(end - begin), out.data() + countAt);
    out.resize(end - out.data());
}

class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }

    qsizetype remaining() const { return m_bytes.size() - m_at; }

    std::optional<qint32> integer()
    {
        if (remaining() < 4)
            return std::nullopt;
        const qint32 value = qFromLittleEndian<qint32>(m_bytes.constData() + m_at);
        m_at += 4;
        return value;
    }

    std::optional<quint8> byte()
    {
        if (remaining() < 1)
            return std::nullopt;
        return quint8(m_bytes[m_at++]);
    }

    // None when the count is not there or does not fit the bytes left.
    std::optional<QString> text()
    {
        const std::optional<qint32> size = integer();
        // A negative count, or one larger than the bytes left, means the data is cut off or is not
        // a list.
        if (!size || *size < 0 || *size > remaining())
            return std::nullopt;
        // A leading byte-order mark is text like any other: QString::fromUtf8 would drop
        // it, and a text written with it would not read back as it was.
        QStringDecoder fromUtf8(QStringDecoder::Utf8,
                                QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = fromUtf8(QByteArrayView(m_bytes).sliced(m_at, *size));
        m_at += *size;
        return text;
    }

    // One line record, or none when any of its fields is missing or cut off.
    std::optional<PartsListLine> line()
    {
        PartsListLine line;
        std::optional<QString> quantity = text();
        if (!quantity || !integer()) // the sub-cell count says nothing a reader needs
            return std::nullopt;
        line.quantity = std::move(*quantity);
        for (const PartsListLine::SubCell cell : kStoredCells) {
            std::optional<QString> value = text();
            if (!value)
                return std::nullopt;
            line[cell] = std::move(*value);
        }
        std::optional<QString> link = text();
        const std::optional<quint8> useLink = byte();
        // The colour is read only when the flag byte was present, so a record cut off at the flag
        // fails as a whole.
        const std::optional<QString> colour = useLink ? text() : std::nullopt;
        if (!link || !colour)
            return std::nullopt;
        line.links.link = std::move(*link);
        line.links.useLink = *useLink != 0;
        // A colour text that cannot be read does not reject the line; the line becomes white.
        line.links.rowColour = parseColour(*colour).value_or(RowColours::White);
        return line;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

} // namespace

ColumnWidths initialWidths()
{
    constexpr int d = 50; // the table's own default column width
    return {96, 60, 120, 150, 10, 10, d, d, d, 10, 10, d, 10, d, d, d, d, d, d, d};
}

QString colourText(BgrColour colour)
{
    for (const NamedColour &named : kNamedColours) {
        if (named.value == colour)
            return QString::fromRawData(reinterpret_cast<const QChar *>(named.name), qsizetype(std::char_traits<char16_t>::length(named.name)));
    }
    // A colour without a name is written as "$" and eight uppercase hex digits, for example
    // "$00F7FFF0".
    return u'$' + QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<BgrColour> parseColour(QStringView text)
{
    // Names as this program writes them first: every line of a list has one.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (const NamedColour &named : kNamedColours) {
            if (text.compare(QStringView(named.name), sensitivity) == 0)
                return named.value;
        }
    }
    bool ok = false;
    if (text.startsWith(u'$')) {
        const uint value = text.mid(1).toUInt(&ok, 16);
        // "$" alone is rejected, and any value that fits 32 bits is taken as it stands.
        return ok && text.size() > 1 ? std::optional<BgrColour>(value) : std::nullopt;
    }
    // Any other text is read as a signed decimal integer and converted to the unsigned colour
    // type.
    const int value = text.toInt(&ok);
    return ok ? std::optional<BgrColour>(BgrColour(value)) : std::nullopt;
}

QByteArray write(const std::vector<PartsListLine> &lines, const ColumnWidths &widths)
{
    QByteArray out;
    // Reserved from a rough size per line to limit regrowth; longer lines still grow the array.
    out.reserve(qsizetype(4 + lines.size() * 160 + 80));
    appendInt(out, qint32(lines.size()));
    for (const PartsListLine &line : lines) {
        appendText(out, line.quantity);
        // The full sub-cell count is written although only the stored cells follow; Reader reads
        // it and discards it.
        appendInt(out, PartsListLine::SubCellCount);
        for (const PartsListLine::SubCell cell : kStoredCells)
            appendText(out, line[cell]);
        appendText(out, line.links.link);
        out.append(char(line.links.useLink ? 1 : 0));
        appendText(out, colourText(line.links.rowColour));
    }
    for (const int width : widths)
        appendInt(out, width);
    return out;
}

int usableWidth(int column, int width)
{
    // Narrower than this, a column is as good as gone and the user may not find it again.
    constexpr int kVisible = 10;
    constexpr int kWidest = 10000;
    // Column 20 uses 25. Other columns use their initial width, with the index clamped into 0 ...
    // 19.
    const int initial = column == 20 ? 25 : initialWidths()[size_t(qBound(0, column, 19))];
    // A width above 10000 falls back to the initial width. For example, 20000 in column 0 gives
    // 96.
    if (width > kWidest)
        return initial;
    // Columns 1 to 5 are raised to at least 10, so 4 becomes 10. In any other column, a width
    // below 10 returns to the initial width, so 4 in column 7 gives 50.
    if (column >= 1 && column <= 5)
        return qMax(width, kVisible);
    return width < kVisible ? initial : width;
}

ReadResult read(const QByteArray &bytes, const AddInfoLookup &addInfo)
{
    ReadResult result;
    // Every rejection clears isList and complete and keeps a reason. declaredLines is set before
    // the negative check, so it is reported in that case too.
    const auto noList = [&result](const QString &why) {
        result.isList = false;
        result.complete = false;
        result.problem = QStringLiteral("No parts list: %1.").arg(why);
        return result;
    };
    Reader in(bytes);
    const std::optional<qint32> count = in.integer();
    if (!count)
        return noList(bytes.isEmpty() ? QStringLiteral("it is empty") : QStringLiteral("it holds no line count"));
    result.declaredLines = *count;
    if (*count < 0)
        return noList(QStringLiteral("its line count is negative"));
    if (*count == 0) {
        // An empty list is its count and the widths, nothing more.
        if (in.remaining() != qsizetype(sizeof(qint32)) * ColumnWidths().size())
            return noList(QStringLiteral("it counts no lines but is not followed by the column widths alone"));
        return result;
    }
    bool cutOff = false;
    for (qint32 n = 0; n < *count; ++n) {
        std::optional<PartsListLine> line = in.line();
        if (!line) {
            cutOff = true;
            break;
        }
        // Additional information 1 ... 9 comes from the lookup by part number, because the record
        // does not store those cells. LineNo then gets the line's 1-based position in the file.
        if (addInfo) {
            for (int k = 1; k <= 9; ++k)
                (*line)[PartsListLine::addInfoCell(k)] = addInfo((*line)[PartsListLine::PartNo], k);
        }
        (*line)[PartsListLine::LineNo] = QString::number(n + 1);
        result.lines.push_back(std::move(*line));
    }
    // Lines read before a cut-off are kept. Only data whose first line is already incomplete is
    // not a list.
    if (result.lines.empty())
        return noList(QStringLiteral("not even its first line is whole"));
    if (!cutOff) {
        ColumnWidths widths{};
        // Widths are read only after all lines are whole, and only a complete set replaces the
        // defaults. A cut-off among them marks the file incomplete but keeps every line.
        for (size_t column = 0; column < widths.size() && !cutOff; ++column) {
            const std::optional<qint32> value = in.integer();
            cutOff = !value;
            widths[column] = usableWidth(int(column), value.value_or(0));
        }
        if (!cutOff)
            result.widths = widths;
    }
    if (cutOff) {
        result.complete = false;
        // For example, a file that counts 10 lines and breaks inside the fourth reports 3 of 10.
        result.problem = QStringLiteral("The parts list ends early: %1 of %2 lines could be read.")
                             .arg(result.lines.size())
                             .arg(*count);
    }
    return result;
}

} // namespace PartsListStream
