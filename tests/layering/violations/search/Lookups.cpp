// A lookup that asks the detail view for its addresses.
#include "Lookups.h"
#include "product/Links.h"
