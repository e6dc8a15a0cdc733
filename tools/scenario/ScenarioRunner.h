#ifndef VORN_TOOLS_SCENARIO_SCENARIO_RUNNER_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_RUNNER_H_

#include "tools/scenario/Scenario.h"
#include "tools/scenario/Trace.h"

// Runs `scenario` on a fresh ReferenceHost: loads the objects and the
// callbacks, then applies each step as one model change, and after each
// step reads and resets the pending callbacks. The library's log is always
// captured at level 5, at which the library writes, and the causes of each
// update are placed by it; the trace's events show its lines when
// `verbosity` is 5 (0 for none). The verbosity changes nothing else.
//
// For the run the logger's statics and sink are set, and restored before
// returning, also on an exception. Throws what the host or the library
// throws; a scenario that loadScenario() accepted gives none of its own.
Trace runScenario(Scenario const& scenario, int verbosity);

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_RUNNER_H_
