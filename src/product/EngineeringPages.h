#pragma once

#include "web/LinkBases.h"

#include <QList>
#include <QString>
#include <QStringList>

class RegistryKeys;

// The maker's engineering tools of the engineering menu: each entry's page,
// in the web site's current or classic layout, and the programs installed
// on this computer that stand in for some of the pages.
class EngineeringPages final
{
public:
    struct Entry
    {
        int tag;      // 1 ... 28; 19 is no tool
        QString name; // the menu entry's object name
        QString caption;
    };
    // In menu order.
    static const QList<Entry> &entries();

    explicit EngineeringPages(const LinkBases &bases)
        : m_b(bases)
    {}

    // The layout the bases say is live; empty for a tag that is no tool.
    QString page(int tag) const { return page(tag, m_b.newShopLive); }
    QString page(int tag, bool currentLayout) const;

    // The programs to try before the page, in order: the first that exists runs instead.
    // Paths below the engineering programs' folder are joined with "/".
    static QStringList localPrograms(int tag, const QString &engineeringBin, const RegistryKeys &registry);

private:
    const LinkBases &m_b;
};
