#include <memory>

#include "conformance/HostConformanceTest.h"
#include "inmemory/InMemoryHostAdapter.h"

// The in-memory host keeps every promise.
VORN_HOST_CONFORMANCE_TESTS(InMemoryHost, [] { return std::make_unique<InMemoryHostAdapter>(); });
