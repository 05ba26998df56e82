/*
 * Reads the dealer strings from an ini text embedded as a Qt resource, keeping only non-empty
 * [Strings] values keyed by their numeric id; a missing resource gives no strings and so no dealer
 * mode.
 */
#include "DealerStrings.h"

#include "IniFile.h"

#include <QFile>

DealerStrings DealerStrings::fromText(const QString &iniText)
{
    const IniFile ini = IniFile::fromText(iniText);
    DealerStrings strings;
    for (const int id : {DisplayName, ShopAddress, DownloadPage, WebAddress, Key}) {
        const QString value = ini.value(u"Strings", QString::number(id));
        if (!value.isEmpty())
            strings.m_strings.insert(id, value);
    }
    return strings;
}

DealerStrings DealerStrings::embedded()
{
    QFile file(QStringLiteral(":/zelquist/dealer.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromText(QString::fromUtf8(file.readAll()));
}
