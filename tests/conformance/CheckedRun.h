#ifndef VORN_TESTS_CONFORMANCE_CHECKED_RUN_H_
#define VORN_TESTS_CONFORMANCE_CHECKED_RUN_H_

#include <string>
#include <vector>

#include "conformance/HostAdapter.h"

// What the checking mode reported of a checked run.
struct CheckedRun {
  std::string breach;  // the first one, or empty
  std::vector<std::string> notices;
  int breachesThrown = 0;  // HostPromiseBreach that came out of the host's calls
};

// Runs the plug-in on the parts of `host` through the checking decorators,
// as a host in its checking mode does: the pump's flow holds an expression
// and onPumps watches the pumps; two changes of the flow, each followed by a
// run of the host's manager and an edit of the pump's speed. A
// HostPromiseBreach out of a call is counted and the run goes on; the
// agent's source is withdrawn before the agent goes.
CheckedRun runCheckedPlugIn(HostAdapter& host);

#endif  // VORN_TESTS_CONFORMANCE_CHECKED_RUN_H_
