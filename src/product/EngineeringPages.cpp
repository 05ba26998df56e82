/*
 * Maps the numeric tags of the engineering tools to their names, captions, web addresses and
 * locally installed programs. kPages is the one table of tags, and entries() turns it into a list
 * built once on first call. page() builds each tag's address from the configured site bases and
 * tracking text, in either the current site layout or the classic one. localPrograms() gathers
 * candidate paths for the few tools that also exist as installed programs, from the engineering
 * bin folder and from per-user registry values, and drops the empty ones.
 */
#include "EngineeringPages.h"

#include "desktop/platform/RegistryKeys.h"

namespace {

struct Page
{
    // The number that page() and localPrograms() switch on; 19 has no entry.
    int tag;
    const char16_t *name;
    const char16_t *caption;
};

// Entries 12 and 14 were never named; theirs follow the others'.
constexpr Page kPages[] = {
    {1, u"ENG_Pnevora", u"Pneumatic drive sizing"},
    {2, u"ENG_Vereinz", u"Separator selection"},
    {3, u"ENG_G_Par", u"Parallel gripper sizing"},
    {4, u"ENG_G_Win", u"Angle gripper sizing"},
    {5, u"ENG_G_3Pu", u"Three-point gripper sizing"},
    {6, u"ENG_G_Rad", u"Radial gripper sizing"},
    {7, u"ENG_Stossd", u"Shock absorber selection"},
    {8, u"ENG_Wartungs", u"Air preparation selection"},
    {9, u"ENG_Luftverb", u"Air consumption"},
    {10, u"END_Massentr", u"Mass moment of inertia"},
    {11, u"ENG_Rundschalt", u"Rotary indexing table selection"},
    {12, u"ENG_Bellows", u"Bellows actuator sizing"},
    {13, u"ENG_ESS", u"Energy saving services"},
    {14, u"ENG_PosDrives", u"Positioning drives"},
    {15, u"ENG_Vacuum", u"Vacuum sizing"},
    {16, u"Media_Res", u"Media resistance"},
    {17, u"ENG_PPS", u"Valve terminal check"},
    {18, u"N181", u"CO2 and cost of ownership"},
    {20, u"ENG_HQZ", u"HQZ configurator"},
    {21, u"PVATool", u"Process valve automation"},
    {22, u"WPX3DOnline", u"WPX 3D online"},
    {23, u"PneumaticSizer", u"Pneumatic sizing"},
    {24, u"ENG_TLX", u"TLX sizing"},
    {25, u"ENG_KVZA", u"KVZA configurator"},
    {26, u"ENG_KVZB", u"KVZB configurator"},
    {27, u"ENG_KDFP", u"KDFP configurator"},
    {28, u"ElectricMotionSizing1", u"Electric motion sizing"},
};

// Paths the engineering programs' installer writes with "\", below the folder it names.
QString below(QString folder, QStringView relative)
{
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    if (folder.isEmpty())
        return {};
    while (relative.startsWith(u'\\'))
        relative = relative.mid(1);
    return folder + u'/' + relative.toString().replace(u'\\', u'/');
}

} // namespace

const QList<EngineeringPages::Entry> &EngineeringPages::entries()
{
    // Built once, on the first call, in table order; later calls return the same list.
    static const QList<Entry> list = [] {
        QList<Entry> built;
        for (const Page &page : kPages)
            built.append({page.tag, QString::fromUtf16(page.name), QString::fromUtf16(page.caption)});
        return built;
    }();
    return list;
}

QString EngineeringPages::page(int tag, bool currentLayout) const
{
    const QString cat = m_b.siteBase + QStringLiteral("cat/") + m_b.siteLocale;
    const QString net =
        m_b.siteBase + QStringLiteral("net/") + m_b.siteLocale + QStringLiteral("/SupportPortal/Details/");
    const QString site = m_b.siteBase + m_b.countryLanguage;
    const QString catalogueSearch =
        m_b.siteBase + QStringLiteral("cat/") + m_b.catalogueLocale + QStringLiteral("/search?query=");
    // query is appended where the address has no query string yet, and param only after one that
    // already has one, as the cases below show.
    const QString &query = m_b.trackingQuery;
    const QString &param = m_b.trackingParam;
    // A sizing tool: its page of the current site, or the classic application page.
    const auto sizing = [&](QStringView current, const QString &classicLocale, QStringView classic) {
        if (currentLayout)
            return site + QStringLiteral("/s/") + current.toString() + u'/' + query;
        return m_b.siteBase + QStringLiteral("eac/") + classicLocale + u'/' + classic.toString() + u'/' + query;
    };
    // A configurable product: its page that opens the configurator, or a catalogue search for it.
    const auto configurator = [&](QStringView article, QStringView classicQuery) {
        if (currentLayout)
            return site + QStringLiteral("/a/") + article.toString() + QStringLiteral("/?&autoShowConfigurator=true")
                + param;
        return catalogueSearch + classicQuery.toString() + param;
    };
    switch (tag) {
    case 1: return cat + QStringLiteral("/QVR3Pnevora.asp") + query;
    case 2: return cat + QStringLiteral("/QVR3KPV.asp") + query;
    case 3: return sizing(u"gripper-sizing", m_b.siteLocale, u"GripperSizing");
    case 4: return cat + QStringLiteral("/QVR3Gripper.asp?Type=Angle") + param;
    case 5: return cat + QStringLiteral("/QVR3Gripper.asp?Type=3Point") + param;
    case 6: return cat + QStringLiteral("/QVR3Gripper.asp?Type=Radial") + param;
    case 7: return cat + QStringLiteral("/QVR3ShockAbsorberSelection.asp") + query;
    case 8: return cat + QStringLiteral("/QVR3AirPrepSelection.asp") + query;
    case 9: return sizing(u"air-consumption", m_b.siteLocale, u"AirConsumption");
    case 10: return cat + QStringLiteral("/QVR3RQM.asp") + query;
    case 11: return cat + QStringLiteral("/QVR3KHTGselection.asp") + query;
    case 12: return net + QStringLiteral("7942/Document.aspx") + query;
    // Tag 13 uses its own site base and carries no tracking text.
    case 13: return m_b.energySavingSite + m_b.countryLanguage + u'/';
    case 14: return net + QStringLiteral("9786/Document.aspx") + query;
    case 15: return sizing(u"smart-vacuum", m_b.siteLocale, u"SmartVacuum");
    case 16: return sizing(u"media-resistance", m_b.siteLocale, u"MediaResistance");
    case 17: return net + QStringLiteral("255356/Document.aspx") + query;
    case 18: return sizing(u"co2-tco", m_b.siteLocale, u"CO2TCO");
    case 20: return configurator(u"8024299", u"hqz");
    case 21: return net + QStringLiteral("358051/Document.aspx") + query;
    case 22:
        // The caller parameter is added only in the current layout, and no tracking text is added
        // in either layout.
        return site + QStringLiteral("/wpx/wpx/index.html")
            + (currentLayout ? QStringLiteral("?caller=fox") : QString());
    case 23: return sizing(u"pneumatic-sizing", m_b.catalogueLocale, u"PneumaticSizing");
    case 24: return sizing(u"tlx-sizing", m_b.catalogueLocale, u"TlxSizing");
    case 25: return configurator(u"8073655", u"8073655");
    case 26: return configurator(u"8102172", u"8102172");
    case 27: return configurator(u"8108611", u"8108611");
    case 28:
        // The tool routes by the fragment; the campaign code rides behind it, as on every page.
        if (currentLayout)
            return site + QStringLiteral("/s/electric-motion-sizing/#/") + query;
        return m_b.siteBase + QStringLiteral("eac/") + m_b.siteLocale + QStringLiteral("/ElectricMotionSizing/#/")
            + query;
    // Unknown tags, 19 among them, give an empty address.
    default: return {};
    }
}

QStringList EngineeringPages::localPrograms(int tag, const QString &engineeringBin, const RegistryKeys &registry)
{
    using Hive = RegistryKeys::Hive;
    QStringList programs;
    // Only tags 10, 12, 14, 17 and 21 have candidates; any other tag gives an empty list.
    switch (tag) {
    case 10: programs << below(engineeringBin, u"\\Tools\\RQM\\RQM.exe"); break;
    case 12: programs << below(engineeringBin, u"\\Tools\\Bellows\\Bellows.exe"); break;
    case 14:
        // Tag 14 offers two candidates: the installed path first, then the registry value as
        // stored.
        programs << below(engineeringBin, u"\\Tools\\PosDrives\\PositioningDrives.exe")
                 << registry.value(Hive::CurrentUser, u"Software\\Norix\\PositioningDrives", u"BinDirectory");
        break;
    case 17: programs << registry.value(Hive::CurrentUser, u"Software\\Norix\\VRD-Check", u"Bin"); break;
    case 21: programs << registry.value(Hive::CurrentUser, u"Software\\Norix\\ProcessValveAutomation", u"Bin"); break;
    default: break;
    }
    // Drops candidates that came out empty, from an unset bin folder or an empty registry value.
    programs.removeAll(QString());
    return programs;
}
