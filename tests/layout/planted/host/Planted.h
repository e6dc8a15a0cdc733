// A host header that breaks the include rules on purpose: the host layer may
// not include the in-memory host. The include check must reject it.
#include "host/NodeInfo.h"
#include "inmemory/InMemoryModel.h"
