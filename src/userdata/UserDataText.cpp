#include "UserDataText.h"

#include "FileEncryption.h"
#include "search/QueryText.h"

UserDataText UserDataText::parse(const QStringList &lines)
{
    UserDataText text;
    text.m_all = lines;
    Section *current = nullptr;
    bool named = false;
    for (const QString &line : lines) {
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed().toString().toLower();
            current = &text.m_sections[name];
            // Only settings are looked up by name; data sections are read line by line.
            named = name == u"settings";
            continue;
        }
        if (!current)
            continue;
        current->lines << line;
        const qsizetype equals = named ? line.indexOf(u'=') : -1;
        if (equals > 0)
            current->values.insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1));
    }
    return text;
}

UserDataText UserDataText::fromBytes(const QByteArray &bytes)
{
    return parse(FileEncryption::splitLines(FileEncryption::decodeFile(bytes)));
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
    const Section *found = section(sectionName);
    return found ? found->lines : QStringList();
}
