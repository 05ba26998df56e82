#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

// One embedded catalogue table: its lines in file order, addressed by a
// 0-based index, with a case-insensitive exact lookup from text to index.
//
// The decoded text is held in one buffer and the lines as offsets into it, so
// loading a table costs one decode and one scan, not one allocation per line.
// The hash for indexOf() is built on the first lookup: most row-aligned tables
// are only ever read by index.
class ResourceTable final
{
public:
    enum class Encoding { Utf8, Utf16LE, Ansi };

    ResourceTable() = default;

    // Decodes raw table bytes: the byte-order mark chooses the encoding.
    static ResourceTable fromBytes(QByteArrayView bytes);
    static ResourceTable fromLines(const QStringList &lines);

    static Encoding detectEncoding(QByteArrayView bytes);
    static QString decode(QByteArrayView bytes);

    int count() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }

    // index must lie in 0 .. count() - 1.
    QString line(int index) const { return lineView(index).toString(); }
    QStringView lineView(int index) const;

    // Line `index`, or an empty text when the index is outside the table.
    QString lineOrEmpty(int index) const;

    // First line equal to text, ignoring letter case; -1 when there is none.
    // The first lookup builds the index: a table read from several threads
    // must have it built before it is shared (prepareLookups()).
    int indexOf(QStringView text) const;
    void prepareLookups() const;
    bool contains(QStringView text) const { return indexOf(text) >= 0; }

    void append(QStringView text);

    QStringList toStringList() const;

private:
    struct Span
    {
        qsizetype offset = 0;
        qsizetype length = 0;
    };

    static size_t foldedHash(QStringView text);
    static bool equalFolded(QStringView a, QStringView b);
    void buildIndex() const;
    void insertIntoIndex(int lineIndex, size_t hash) const;

    QString m_text;
    std::vector<Span> m_lines;

    // Open-addressing hash of line indexes; built lazily, kept up to date by
    // append(). Each slot keeps part of the hash so that most probes that
    // miss never touch the text.
    struct Slot
    {
        quint32 hash = 0;
        qint32 line = -1;
    };
    mutable std::vector<Slot> m_slots;
    mutable bool m_indexed = false;
};
