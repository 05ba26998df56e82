#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The common form of user data files: "[Section]" headers, "Name=Value"
// settings and free lines in the data sections. Sections and names are
// compared without regard to case; the last of two equal names holds. Names
// are looked up in the Settings section only; other sections give their lines.
//
// The lines are views into the file's text, which this object holds; copies
// share that text, so views stay valid while any copy lives.
class UserDataText final
{
public:
    static UserDataText parse(const QString &text);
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
    // The same without copying them: for the large data sections. Keep this object while they are used.
    QList<QStringView> lineViews(QStringView section) const;
    // Every line of the file, for the decryption rules.
    const QList<QStringView> &allLines() const { return m_all; }

private:
    struct Section
    {
        QList<QStringView> lines;
        QHash<QString, QString> values; // lower-cased name -> value
    };
    const Section *section(QStringView name) const;

    QString m_text;
    QList<QStringView> m_all;
    QHash<QString, Section> m_sections; // by lower-cased name
};
