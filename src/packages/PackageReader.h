#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class BufferedFile;

// A reader of one "xPAC" package: a header, a directory of entries sorted by
// name without regard to case, and the zlib-compressed entries in the package
// file and its numbered volumes (package.PIC.001, ...).
//
// A package is untrusted input: lengths and offsets are checked against the
// file before they are used, and an entry is only returned when it inflates
// to exactly its stated size.
class PackageReader final
{
public:
    struct Entry
    {
        QString name;
        qint64 offset = 0;
        qint64 size = 0;
        qint32 volume = 0;
        qint32 reserved = 0;
    };

    // baseDirectory: replaces the folder the package names (joined to
    // programFolder); closeAfterRead: overrides the package's volume mode.
    PackageReader(const QString &path, const QString &programFolder,
                  std::optional<QString> baseDirectory = std::nullopt, std::optional<bool> closeAfterRead = std::nullopt);
    ~PackageReader();
    PackageReader(const PackageReader &) = delete;
    PackageReader &operator=(const PackageReader &) = delete;

    bool isValid() const { return m_valid; }
    // Why the header or directory could not be read; empty for a valid package.
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString baseDirectory() const { return m_baseDirectory; }
    QStringList extensions() const { return m_extensions; }
    const std::vector<Entry> &entries() const { return m_entries; }
    bool closesAfterRead() const { return m_closeAfterRead; }

    // The entry a name denotes: "\" read as "/", the base directory removed,
    // its extension among the package's; nullptr when there is none.
    const Entry *find(const QString &name) const;
    // The inflated bytes; nullopt when the entry cannot be read whole.
    std::optional<QByteArray> read(const Entry &entry);

    // Remembers a file extracted from this package; it is deleted when the reader goes.
    void addExtractedFile(const QString &path) { m_extracted.append(path); }
    QStringList extractedFiles() const { return m_extracted; }

    static QString volumePath(const QString &packagePath, int volume);
    // Entries larger than this are not inflated: no package holds such files,
    // and a lying size must not make the program allocate it.
    static constexpr qint64 kMaxEntrySize = qint64(256) << 20;

private:
    bool readHeader(std::optional<QString> baseDirectory, std::optional<bool> closeAfterRead);
    BufferedFile *volume(int number);

    QString m_path;
    QString m_programFolder;
    QString m_baseDirectory;
    QStringList m_extensions;
    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<BufferedFile>> m_volumes; // index = volume number
    QStringList m_extracted;
    QString m_error;
    bool m_valid = false;
    bool m_closeAfterRead = false;
};
