#pragma once

#include "desktop/platform/Launcher.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class ExternalTools;

// How each engineering program is started: its program, its arguments as the
// program reads them (quoting of the other platform's command lines already
// undone), its environment. Every hand-over of the main window and of the
// parts lists starts its program from here.
namespace ToolStarts {

// The CAD catalogue viewer's launcher reads the part from its environment.
ProgramStart cadLauncher(const ExternalTools &tools, const QString &language, const QString &query);
ProgramStart cadComparison(const ExternalTools &tools, const QString &firstPartNo, const QString &secondPartNo);
ProgramStart cadBasket(const ExternalTools &tools, const QString &jobFile);
ProgramStart draftix(const ExternalTools &tools, const QString &partsListFile);
// `method` is "AddToBasket" or "GetDXF"; each part number is followed by ";".
ProgramStart eplan(const ExternalTools &tools, const QString &user, const QString &password, const QString &method,
                   const QStringList &partNos);
// Where the EPLAN client saves the drawings of "GetDXF": the system's temporary folder here.
QString eplanDownloadFolder();
ProgramStart sapMaterial(const QString &shortcutProgram, const QString &partNo, const QString &sapLanguage,
                         const QString &secureNetworkName);
ProgramStart identCodeTool(const ExternalTools &tools, const QString &idCode1, const QString &idCode2);

// Failure texts, as the user has always been shown them.
inline constexpr char kCadFailed[] = "Couldn't start CAD";
inline constexpr char kCadComparisonFailed[] = "Couldn't start PartDataManager.exe";
inline constexpr char kCadBasketFailed[] = "Couldn't start ZUDEvevev.exe";
inline constexpr char kDraftixFailed[] = "Couldn't start Draftix";
inline constexpr char kEplanFailed[] = "Couldn't start EplanDataPortalExtern.exe";
inline constexpr char kSapFailed[] = "Couldn't start SAP";
inline constexpr char kIdentCodeToolFailed[] = "Couldn't start IdentCodeTool";
// Said instead of a comparison that involves a configurable product.
inline constexpr char kCompareConfigurableTitle[] = "Compare configurable products";
inline constexpr char kCompareConfigurable[] = "To compare configurable products, please proceed as following\r\n\r\n"
                                               "1. Start PARTdataManager with first product\r\n"
                                               "2. Choose: Part comparison > load as first part\r\n"
                                               "3. Start PARTdataManager with second product\r\n"
                                               "4. Choose: Part comparison > load as second part";

// Writes a hand-over file under a new unique name "~XXXXXX.tmp" in the
// system's temporary folder; the path, or empty when it could not be written.
QString writeTemporaryFile(const QByteArray &content);

} // namespace ToolStarts
