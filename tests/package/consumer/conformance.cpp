// The installed host conformance kit, run the way a host runs it against its
// own classes: here against the installed in-memory host's adapter.
#include <memory>

#include "conformance/HostConformanceTest.h"
#include "inmemory/InMemoryHostAdapter.h"

VORN_HOST_CONFORMANCE_TESTS(InstalledInMemoryHost,
                            [] { return std::make_unique<InMemoryHostAdapter>(); });
