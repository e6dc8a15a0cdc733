#ifndef VORN_TOOLS_SCENARIO_TRACE_OUTPUT_H_
#define VORN_TOOLS_SCENARIO_TRACE_OUTPUT_H_

#include <cstddef>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/scenario/Trace.h"

// The version of traceJson()'s layout, its "formatVersion" member: raised
// whenever a member changes or goes, not when one is added.
constexpr int kTraceFormatVersion = 2;

struct TraceTextOptions {
  // Print every callback's affected parameters at every step, not only the
  // callbacks whose list changed in the step.
  bool allAffected = false;
};

// Writes `trace` for people: the description, then each step through
// writeStepText() followed by an empty line.
void writeTraceText(Trace const& trace, TraceTextOptions const& options, std::ostream& out);

// Writes `step`, the `number`th (from 1): its title, the parameters it
// changed, one line per log line, nodeChanged call, updated node and
// failure, one line per callback that became pending with the causes of its
// update (causesText()), and the affected expression parameters of each
// callback whose list changed (of every callback with options.allAffected).
// Every text from the scenario or the library goes through
// escapeForTerminal().
void writeStepText(Trace::Step const& step, std::size_t number, TraceTextOptions const& options,
                   std::ostream& out);

// `causes` in words, escaped for the terminal, the causes separated by "; ":
// "announced for changed object OBJECT" (an announcement in the round for
// the callbacks already known, of a changed object), "announced as new
// callback for OBJECT" (in the round for the callbacks new in the pool, of a
// remembered object), "announced" (with no round known), "PARAMETER changed"
// (a changed "EXRF" parent above the node).
std::string causesText(Trace::Causes const& causes);

// `trace` as one JSON document (the layout is in docs/trace-json.md, its
// schema docs/trace.schema.json), with the members of each object in a
// fixed order.
nlohmann::ordered_json traceJson(Trace const& trace);

#endif  // VORN_TOOLS_SCENARIO_TRACE_OUTPUT_H_
