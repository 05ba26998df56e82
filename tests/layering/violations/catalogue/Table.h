// Reaches up into the search.
#include "ResourceTable.h"
#include "search/ResultList.h"
