#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A read-only INI text as administrators write it: "[Section]" headers and
// "Key=Value" lines, sections and keys compared without regard to case,
// values taken as they stand apart from surrounding blanks. Lines starting
// with ";" or "#" are comments. UTF-8 (with or without mark) and UTF-16LE
// with mark are read as such; other text as the Windows 8-bit code page.
class IniFile final
{
public:
    IniFile() = default;

    static IniFile fromText(const QString &text);
    // The text of an INI file's bytes, in the encodings described above.
    static QString decodeFileText(const QByteArray &bytes);
    // An absent or unreadable file reads as empty; exists() tells the two apart.
    static IniFile load(const QString &path);

    bool exists() const { return m_exists; }
    QString value(QStringView section, QStringView key, const QString &defaultValue = {}) const;
    bool boolValue(QStringView section, QStringView key, bool defaultValue) const;
    int intValue(QStringView section, QStringView key, int defaultValue) const;
    QStringList keys(QStringView section) const;
    QStringList sections() const;

private:
    struct Section
    {
        QString name;
        QStringList keyOrder;
        QHash<QString, QString> values; // lower-cased key -> value
    };
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex;
    bool m_exists = false;

    const Section *section(QStringView name) const;
};
