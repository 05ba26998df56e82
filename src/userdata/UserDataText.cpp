/*
 * Splits a file's text into named sections once, keeping each line as a view into the text this
 * object holds, and answers lookups from that split. parse walks the lines: a header opens or
 * reopens a section, Settings lines also fill a name-to-value table, and other sections only
 * collect their lines. The typed getters all go through value, which lower-cases both the section
 * and the name before looking them up.
 */
#include "UserDataText.h"

#include "FileEncryption.h"
#include "search/QueryText.h"

UserDataText UserDataText::parse(const QString &fileText)
{
    UserDataText text;
    text.m_text = fileText;
    text.m_all = FileEncryption::lineViews(text.m_text);
    // Lines before the first header have no section and are dropped.
    Section *current = nullptr;
    bool named = false;
    for (const QStringView line : std::as_const(text.m_all)) {
        // Most lines begin with their data: neither blank nor a header, without trimming them.
        if (current && !named && !line.isEmpty() && line.front() != u'[' && !line.front().isSpace()) {
            current->lines << line;
            continue;
        }
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // A header needs both brackets after trimming; "[Data" without "]" inside a data section
        // is kept as a data line.
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed().toString().toLower();
            // operator[] creates the section on first sight; a second header of the same name adds
            // its lines to the earlier section.
            current = &text.m_sections[name];
            // Only settings are looked up by name; data sections are read line by line.
            named = name == u"settings";
            continue;
        }
        if (!current)
            continue;
        // The stored line keeps its leading spaces; the trimmed form is only used to skip blanks
        // and find headers.
        current->lines << line;
        const qsizetype equals = named ? line.indexOf(u'=') : -1;
        // equals > 0 leaves out lines with no "=" and lines that start with it. The name is
        // trimmed and lower-cased, but the value is kept as written: " Colour = red" stores
        // "colour" with " red". insert replaces, so the later of two equal names wins.
        if (equals > 0)
            current->values.insert(line.left(equals).trimmed().toString().toLower(), line.mid(equals + 1).toString());
    }
    return text;
}

UserDataText UserDataText::fromBytes(const QByteArray &bytes)
{
    return parse(FileEncryption::decodeFile(bytes));
}

const UserDataText::Section *UserDataText::section(QStringView name) const
{
    const auto found = m_sections.constFind(name.toString().toLower());
    return found == m_sections.cend() ? nullptr : &found.value();
}

bool UserDataText::hasSection(QStringView name) const
{
    return section(name) != nullptr;
}

std::optional<QString> UserDataText::value(QStringView sectionName, QStringView name) const
{
    const Section *found = section(sectionName);
    if (!found)
        return std::nullopt;
    const auto value = found->values.constFind(name.toString().toLower());
    if (value == found->values.cend())
        return std::nullopt;
    return value.value();
}

QString UserDataText::text(QStringView sectionName, QStringView name, const QString &defaultValue) const
{
    return value(sectionName, name).value_or(defaultValue);
}

bool UserDataText::boolean(QStringView sectionName, QStringView name, bool defaultValue) const
{
    const std::optional<QString> stored = value(sectionName, name);
    if (!stored)
        return defaultValue;
    // For example, " 2 " trims to "2" and gives true, while "yes" does not parse and gives the
    // default rather than false.
    const std::optional<int> number = QueryText::platformInteger(stored->trimmed());
    return number ? *number != 0 : defaultValue;
}

int UserDataText::integer(QStringView sectionName, QStringView name, int defaultValue) const
{
    const std::optional<QString> stored = value(sectionName, name);
    if (!stored)
        return defaultValue;
    return QueryText::platformInteger(stored->trimmed()).value_or(defaultValue);
}

QStringList UserDataText::lines(QStringView sectionName) const
{
    QStringList lines;
    for (const QStringView line : lineViews(sectionName))
        lines << line.toString();
    return lines;
}

QList<QStringView> UserDataText::lineViews(QStringView sectionName) const
{
    const Section *found = section(sectionName);
    // The list is copied, but its views still point into this object's text.
    return found ? found->lines : QList<QStringView>();
}
