/*
 * Gathers what a run needs from the system into one StartupEnvironment value that Session then
 * reads instead of querying the system. The environment variables are read first because the
 * locale, temp folder, config folders and data folders all derive from them. The program folder
 * precedes both folder searches, and the config search order precedes the deployment file that is
 * looked up in it.
 */
#include "StartupEnvironment.h"

#include "settings/ConfigFolders.h"
#include "settings/DataFolders.h"
#include "settings/Version.h"
#include "desktop/platform/SystemInfo.h"

StartupEnvironment StartupEnvironment::fromSystem(const QStringList &arguments, TableSource catalogue)
{
    StartupEnvironment startup;
    startup.arguments = arguments;
    startup.environment = SystemInfo::environment();
    startup.userName = SystemInfo::userName();
    startup.localeAbbreviation = SystemInfo::localeAbbreviation(startup.environment);
    startup.today = QDate::currentDate();
    startup.online = SystemInfo::isOnline();
    startup.programFolder = SystemInfo::programFolder();
    startup.profileFolder = SystemInfo::profileFolder();
    startup.tempFolder = SystemInfo::tempFolder(startup.environment);
    startup.settingsFile = SystemInfo::settingsFile();
    startup.configFolders = ConfigFolders::searchOrder(startup.programFolder, startup.environment);
    startup.deploymentFile = ConfigFolders::deploymentFile(startup.configFolders, startup.environment);
    startup.dataFolders = DataFolders::searchOrder(startup.programFolder, startup.environment);
    startup.versionText = programVersionText();
    startup.catalogue = std::move(catalogue);
    return startup;
}
