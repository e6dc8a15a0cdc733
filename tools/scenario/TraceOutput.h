#ifndef VORN_TOOLS_SCENARIO_TRACE_OUTPUT_H_
#define VORN_TOOLS_SCENARIO_TRACE_OUTPUT_H_

#include <ostream>

#include <nlohmann/json.hpp>

#include "tools/scenario/Trace.h"

// Writes `trace` for people: per step its title, then one line per log line,
// nodeChanged call, updated node and failure, then the pending callbacks and
// each callback's affected expression parameters.
void writeTraceText(Trace const& trace, std::ostream& out);

// `trace` as one JSON document (the layout is in docs/scenario-format.md),
// with the members of each object in a fixed order.
nlohmann::ordered_json traceJson(Trace const& trace);

#endif  // VORN_TOOLS_SCENARIO_TRACE_OUTPUT_H_
