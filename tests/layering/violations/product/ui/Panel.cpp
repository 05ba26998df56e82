// A window that reaches into the program's own folder.
#include "Panel.h"
#include "app/ui/MainWindow.h"
#include "session/Session.h"
#include <QWidget>
