/*
 * Reads administrator-written INI text into sections of keys with case-insensitive lookup. load
 * reads the bytes, decodeFileText picks their encoding, and fromText parses the lines into
 * m_sections. m_sectionIndex maps each lower-cased name to its position there. The typed getters
 * all go through value(), so an absent section, key or file simply yields the caller's default.
 */
#include "IniFile.h"

#include "catalogue/ResourceTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

QString IniFile::decodeFileText(const QByteArray &bytes)
{
    // Only text the detector calls Ansi is tried as UTF-8 first; any other result goes straight to
    // ResourceTable::decode.
    if (ResourceTable::detectEncoding(bytes) != ResourceTable::Encoding::Ansi)
        return ResourceTable::decode(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // A single invalid UTF-8 sequence makes the whole file fall back to ResourceTable::decode
    // rather than mixing two decodings.
    return utf8.hasError() ? ResourceTable::decode(bytes) : text;
}

IniFile IniFile::load(const QString &path)
{
    QFile file(path);
    // The returned object has m_exists false, which is how exists() tells an absent or unreadable
    // file from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    IniFile ini = fromText(decodeFileText(file.readAll()));
    ini.m_exists = true;
    return ini;
}

IniFile IniFile::fromText(const QString &text)
{
    IniFile ini;
    // Text given directly counts as existing, even when empty.
    ini.m_exists = true;
    Section *current = nullptr;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // The name keeps its first spelling for sections(), while lookups use the lower-cased
            // key.
            const QString name = line.mid(1, line.size() - 2).trimmed();
            const QString key = name.toLower();
            // A repeated header reopens the earlier section, so its keys join those already read
            // there.
            if (!ini.m_sectionIndex.contains(key)) {
                ini.m_sectionIndex.insert(key, ini.m_sections.size());
                ini.m_sections.append({name, {}, {}});
            }
            // The pointer is taken only after the append, and no section is added before the next
            // header resets it, so it stays valid.
            current = &ini.m_sections[ini.m_sectionIndex.value(key)];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Key lines before any header, lines without "=", and lines starting with "=" are dropped.
        if (!current || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString lowered = key.toLower();
        if (current->values.contains(lowered))
            continue; // the first occurrence wins, as with the Windows profile functions
        current->keyOrder.append(key);
        // Only the first "=" splits the line, so a value may itself contain "=".
        current->values.insert(lowered, line.mid(equals + 1).trimmed());
    }
    return ini;
}

const IniFile::Section *IniFile::section(QStringView name) const
{
    const auto it = m_sectionIndex.constFind(name.toString().toLower());
    // The lookup uses a lower-cased copy, matching how fromText stored the section keys.
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

QString IniFile::value(QStringView sectionName, QStringView key, const QString &defaultValue) const
{
    const Section *s = section(sectionName);
    if (!s)
        return defaultValue;
    const auto it = s->values.constFind(key.toString().toLower());
    return it == s->values.cend() ? defaultValue : *it;
}

int IniFile::intValue(QStringView sectionName, QStringView key, int defaultValue) const
{
    bool ok = false;
    const int parsed = value(sectionName, key).toInt(&ok);
    // An absent key gives empty text, which fails toInt and so yields the default.
    return ok ? parsed : defaultValue;
}

bool IniFile::boolValue(QStringView sectionName, QStringView key, bool defaultValue) const
{
    const QString text = value(sectionName, key).toLower();
    if (text == u"true" || text == u"yes")
        return true;
    if (text == u"false" || text == u"no")
        return false;
    // Anything other than these words is read as a number: "2" is true, "0" false, and "on" fails
    // to parse and returns the default.
    return intValue(sectionName, key, defaultValue ? 1 : 0) != 0;
}

QStringList IniFile::keys(QStringView sectionName) const
{
    const Section *s = section(sectionName);
    // Keys come in the order first seen and keep their first spelling.
    return s ? s->keyOrder : QStringList();
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names.append(s.name);
    return names;
}
