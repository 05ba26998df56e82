// A model that asks a window.
#include "search/ui/Controller.h"
