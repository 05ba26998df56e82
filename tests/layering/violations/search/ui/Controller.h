// Allowed: windows use the core and the widgets.
#include "search/ResultList.h"
#include "widgets/FlowToolBar.h"
#include <QTreeView>
