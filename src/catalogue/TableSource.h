#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Where the catalogue tables come from: the data embedded in the executable,
// or a folder of table files (tests, and real catalogue folders being checked).
// Table names are matched without regard to letter case.
class TableSource final
{
public:
    TableSource() = default;

    // A folder holding one file per table, named after the table with ".txt".
    static TableSource fromDirectory(const QString &folder);

    // Adds a table whose bytes live as long as the program (embedded data).
    void addStatic(const QString &name, const char *data, qsizetype size);
    void addBytes(const QString &name, const QByteArray &bytes);

    bool contains(QStringView name) const;
    std::optional<QByteArray> read(QStringView name) const;
    QStringList names() const;

private:
    struct Entry
    {
        QString name;
        QByteArray bytes;
        QString path;
    };
    QHash<QString, Entry> m_entries; // keyed by the upper-cased name
};

// The tables embedded in this executable; empty when it embeds none.
TableSource embeddedCatalogue();
