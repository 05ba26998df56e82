#include "ExternalTools.h"

#include "settings/IniFile.h"

#include <QFileInfo>

namespace {

using Hive = RegistryKeys::Hive;

// A folder and a path below it as the other programs write it ("\software\bin\...").
QString joined(QString folder, QString relative)
{
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    if (folder.isEmpty())
        return {};
    relative.replace(u'\\', u'/');
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return folder + u'/' + relative;
}

const QString kCadKey = QStringLiteral("Software\\Norix\\CAD");
const QString kDraftixKey = QStringLiteral("Software\\Norix\\Draftix\\");
const QString kDesignToolKey = QStringLiteral("Software\\Norix\\WPX3D");
const QString kProgramBelowInstallDir = QStringLiteral("\\software\\bin\\x86\\32\\");

} // namespace

bool ExternalTools::fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

ExternalTools ExternalTools::detect(const Sources &sources)
{
    const RegistryKeys &registry = sources.registry;
    const FileExists &exists = sources.exists ? sources.exists : FileExists(&ExternalTools::fileExists);
    const auto existing = [&exists](const QString &path) {
        return !path.isEmpty() && exists(path) ? path : QString();
    };
    ExternalTools tools;

    if (const QString version = registry.userThenMachine(kCadKey, u"Version"); !version.isEmpty()) {
        tools.m_cadInstallDir = registry.userThenMachine(kCadKey + u'\\' + version, u"InstallDir");
        tools.m_cadLauncher = existing(joined(
            tools.m_cadInstallDir, kProgramBelowInstallDir + QStringLiteral("assistantredirector.exe")));
    }
    if (!tools.m_cadInstallDir.isEmpty()) {
        const IniFile startEnv =
            IniFile::load(joined(tools.m_cadInstallDir, QStringLiteral("\\Software\\start.env")));
        tools.m_cadData = startEnv.value(u"ENVIRONS", u"CADENAS_DATA");
    }
    if (!tools.m_cadData.isEmpty()) {
        const QString scripts = joined(tools.m_cadData, QStringLiteral("\\23d-libs\\norix\\script\\qvr\\"));
        tools.m_cadCompareScript = existing(scripts + QStringLiteral("compare.vbb"));
        tools.m_zudEvevevTool = existing(scripts + QStringLiteral("zudevevev.exe"));
    }
    if (tools.m_zudEvevevTool.isEmpty() && !tools.m_cadLauncher.isEmpty())
        tools.m_zudEvevevTool =
            existing(joined(sources.programFolder, QStringLiteral("ZUDEvevev\\ZUDEvevev.exe")));

    // A missing full edition may still be there as a demo.
    const auto edition = [&](QStringView name, QStringView demoName) {
        const QString path = existing(registry.userThenMachine(kDraftixKey, name));
        return path.isEmpty() ? existing(registry.userThenMachine(kDraftixKey, demoName)) : path;
    };
    tools.m_draftixPro = edition(u"ExePathP", u"ExePathPDemo");
    tools.m_draftixStarter = edition(u"ExePath", u"ExePathDemo");
    tools.m_draftixExe = tools.m_draftixStarter.isEmpty() ? tools.m_draftixPro : tools.m_draftixStarter;

    tools.m_eplanClient =
        existing(joined(sources.programFolder, QStringLiteral("EplanDataPortal\\EplanDataPortalExtern.exe")));
    tools.m_identCodeTool = registry.value(Hive::CurrentUser, u"Software\\Norix\\VOZ", u"Bin");
    tools.m_engineeringBin =
        registry.value(Hive::CurrentUser, u"Software\\Norix\\xQVR\\App", u"BinDirectory");

    if (const QString version = registry.userThenMachine(kDesignToolKey, u"Version"); !version.isEmpty()) {
        const QString installDir =
            registry.value(Hive::CurrentUser, kDesignToolKey + u'\\' + version, u"InstallDir");
        tools.m_designTool3D = joined(installDir, kProgramBelowInstallDir + QStringLiteral("pdatamgr.exe"));
        if (!tools.m_designTool3D.isEmpty() && version.startsWith(u'9'))
            tools.m_designTool3DParameters = QStringLiteral(
                " -prjfile \"$CADENAS_DATA/23d-libs/norix_wpx/configurator/v10/configurator.prj\"");
    }

    tools.m_sapGuiShortcut = existing(sources.sapGuiShortcut);
    return tools;
}

QString ExternalTools::draftix(DraftixEdition edition) const
{
    return edition == DraftixEdition::Starter ? m_draftixStarter : m_draftixPro;
}

bool ExternalTools::chooseDraftix(DraftixEdition edition)
{
    const QString path = draftix(edition);
    if (path.isEmpty())
        return false;
    m_draftixExe = path;
    return true;
}

QList<std::pair<QString, bool>> ExternalTools::entryVisibility() const
{
    return {
        {QStringLiteral("BtnCADCompare"), cadCompareShown()},
        {QStringLiteral("MenuItemCADMulti"), cadMultiMenuShown()},
        {QStringLiteral("BtnCADMulti"), cadMultiButtonShown()},
        {QStringLiteral("ButtonAdd2Draftix"), draftixShown()},
        {QStringLiteral("ButtonAdd2DraftixMulti"), draftixShown()},
        {QStringLiteral("EPLANDXF"), eplanShown()},
        {QStringLiteral("EPLANBasket"), eplanShown()},
        {QStringLiteral("MenuItemEPLANDXF"), eplanShown()},
        {QStringLiteral("MenuItemEPLANBasket"), eplanShown()},
    };
}
