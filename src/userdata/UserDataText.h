#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The common form of user data files: "[Section]" headers, "Name=Value"
// settings and free lines in the data sections. Sections and names are
// compared without regard to case; the last of two equal names holds. Names
// are looked up in the Settings section only; other sections give their lines.
class UserDataText final
{
public:
    static UserDataText parse(const QStringList &lines);
    // The file's text in the encoding its byte-order mark names, else Windows-1252.
    static UserDataText fromBytes(const QByteArray &bytes);

    bool hasSection(QStringView section) const;
    std::optional<QString> value(QStringView section, QStringView name) const;
    QString text(QStringView section, QStringView name, const QString &defaultValue = {}) const;
    // "1" or "0"; any non-zero number is true, anything else gives the default.
    bool boolean(QStringView section, QStringView name, bool defaultValue) const;
    int integer(QStringView section, QStringView name, int defaultValue) const;
    // The section's lines as they stand, blank lines left out.
    QStringList lines(QStringView section) const;
    // Every line of the file, for the decryption rules.
    const QStringList &allLines() const { return m_all; }

private:
    struct Section
    {
        QStringList lines;
        QHash<QString, QString> values; // lower-cased name -> value
    };
    const Section *section(QStringView name) const;

    QHash<QString, Section> m_sections; // by lower-cased name
    QStringList m_all;
};
