#include "app/StartupEnvironment.h"
#include "app/ui/TMainForm.h"
#include "app/ui/TSplashScreen.h"
#include "catalogue/TableSource.h"
#include "desktop/platform/Launcher.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelquist"));
    QApplication::setOrganizationName(QStringLiteral("Norix"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zelquist"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    StartupEnvironment environment = StartupEnvironment::fromSystem(arguments, embeddedCatalogue());

    auto *splash = new TSplashScreen(environment.versionText);
    splash->showNow();

    DesktopLauncher launcher;
    TMainForm mainForm(std::move(environment), launcher, splash);
    mainForm.show();
    return QApplication::exec();
}
