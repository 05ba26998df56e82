/*
 * Holds named table entries keyed by upper-cased name, each either bytes in memory or a file path
 * read on demand. Names therefore match case-insensitively, and adding a name again replaces the
 * earlier entry. read opens the file anew on each call and gives nullopt when the name is unknown
 * or the file cannot be opened.
 */
#include "TableSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TableSource TableSource::fromDirectory(const QString &folder)
{
    TableSource source;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.txt"), QStringLiteral("*.TXT")}, QDir::Files);
    for (const QFileInfo &file : files)
        source.m_entries.insert(file.completeBaseName().toUpper(),
                                {file.completeBaseName(), {}, file.absoluteFilePath()});
    return source;
}

void TableSource::addStatic(const QString &name, const char *data, qsizetype size)
{
    // fromRawData does not copy, so the data must outlive every copy of the entry.
    m_entries.insert(name.toUpper(), {name, QByteArray::fromRawData(data, size), {}});
}

void TableSource::addBytes(const QString &name, const QByteArray &bytes)
{
    m_entries.insert(name.toUpper(), {name, bytes, {}});
}

bool TableSource::contains(QStringView name) const
{
    return m_entries.contains(name.toString().toUpper());
}

std::optional<QByteArray> TableSource::read(QStringView name) const
{
    const auto it = m_entries.constFind(name.toString().toUpper());
    if (it == m_entries.cend())
        return std::nullopt;
    if (it->path.isEmpty())
        return it->bytes;
    QFile file(it->path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QStringList TableSource::names() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names.append(entry.name);
    // The hash's order is arbitrary, so the names are sorted without regard to case.
    names.sort(Qt::CaseInsensitive);
    return names;
}
