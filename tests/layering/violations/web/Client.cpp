// The HTTP client that reaches up into the detail view.
#include "Client.h"
#include "product/Details.h"
