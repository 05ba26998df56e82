#pragma once

#include "desktop/platform/RegistryKeys.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// Where the engineering programs installed beside this one are, found once
// when the main window is made, and which of their buttons and menu entries
// therefore show. Paths the other programs write with "\" are joined to the
// folders their registry keys name with "/".
class ExternalTools final
{
public:
    using FileExists = std::function<bool(const QString &path)>;
    static bool fileExists(const QString &path);

    struct Sources
    {
        RegistryKeys registry;
        QString programFolder;  // this program's
        QString sapGuiShortcut; // the deployment's path to the SAP GUI shortcut program
        FileExists exists = &ExternalTools::fileExists;
    };
    static ExternalTools detect(const Sources &sources);

    // The CAD catalogue viewer: the program that takes a product, the folder
    // it is installed in, and the CADENAS_DATA folder its start.env names.
    QString cadLauncher() const { return m_cadLauncher; }
    QString cadInstallDir() const { return m_cadInstallDir; }
    QString cadData() const { return m_cadData; }
    QString cadCompareScript() const { return m_cadCompareScript; }
    QString zudEvevevTool() const { return m_zudEvevevTool; }

    enum class DraftixEdition { Professional, Starter };
    QString draftix(DraftixEdition edition) const;
    // The edition a hand-over starts: the Starter when present, else the Professional.
    QString draftixExe() const { return m_draftixExe; }
    // A present edition becomes the one started; false (nothing changes) for an absent one.
    bool chooseDraftix(DraftixEdition edition);

    QString eplanClient() const { return m_eplanClient; }
    // As the registry names them; the hand-over says when they are missing.
    QString identCodeTool() const { return m_identCodeTool; }
    QString engineeringBin() const { return m_engineeringBin; }
    QString designTool3D() const { return m_designTool3D; }
    // What version 9 of the design tool needs ahead of its own arguments; empty for others.
    QString designTool3DParameters() const { return m_designTool3DParameters; }
    QString sapGuiShortcut() const { return m_sapGuiShortcut; }

    bool cadCompareShown() const { return !m_cadCompareScript.isEmpty(); }
    bool cadMultiMenuShown() const { return !m_zudEvevevTool.isEmpty(); }
    bool eplanShown() const { return !m_eplanClient.isEmpty(); }
    bool cadMultiButtonShown() const { return cadMultiMenuShown() || eplanShown(); }
    bool draftixShown() const { return !m_draftixPro.isEmpty() || !m_draftixStarter.isEmpty(); }
    // With both editions the Draftix buttons let the user choose one.
    bool draftixEditionMenuShown() const { return !m_draftixPro.isEmpty() && !m_draftixStarter.isEmpty(); }

    // Object names of the buttons and menu entries whose visibility the tools decide, each with it.
    QList<std::pair<QString, bool>> entryVisibility() const;

private:
    QString m_cadLauncher;
    QString m_cadInstallDir;
    QString m_cadData;
    QString m_cadCompareScript;
    QString m_zudEvevevTool;
    QString m_draftixPro;
    QString m_draftixStarter;
    QString m_draftixExe;
    QString m_eplanClient;
    QString m_identCodeTool;
    QString m_engineeringBin;
    QString m_designTool3D;
    QString m_designTool3DParameters;
    QString m_sapGuiShortcut;
};
