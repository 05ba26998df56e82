// A model with a window in it.
#include "Store.h"
#include "catalogue/Table.h"
#include <QLabel>
#include <QString>
