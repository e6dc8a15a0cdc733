#ifndef VORN_TOOLS_SCENARIO_TRACE_EXPLAIN_H_
#define VORN_TOOLS_SCENARIO_TRACE_EXPLAIN_H_

#include <string>

#include "tools/scenario/Trace.h"

// `trace` limited to what concerns the callback `callback`, step by step:
// the nodeChanged calls of its "CBCK" node (no log lines), the changed
// parameters that were its parents in the graph before or after the step,
// its update with its causes, its failure, whether it became pending, its
// affected parameters, and each graph (and the last one) cut down to its
// node and its parents. The description and the titles stay.
Trace explainTrace(Trace const& trace, std::string const& callback);

#endif  // VORN_TOOLS_SCENARIO_TRACE_EXPLAIN_H_
