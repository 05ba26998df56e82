#pragma once

#include <QHash>
#include <QString>

// The dealer string resources 1000 ... 1004 built into a dealer's release.
// A plain release carries none, which leaves dealer mode off.
class DealerStrings final
{
public:
    enum Id { DisplayName = 1000, ShopAddress = 1001, DownloadPage = 1002, WebAddress = 1003, Key = 1004 };

    DealerStrings() = default;
    // The strings built into this executable.
    static DealerStrings embedded();
    static DealerStrings fromText(const QString &iniText);

    QString text(Id id) const { return m_strings.value(id); }
    bool dealerMode() const { return !text(DisplayName).isEmpty(); }

private:
    QHash<int, QString> m_strings;
};
