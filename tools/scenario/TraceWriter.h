#ifndef VORN_TOOLS_SCENARIO_TRACE_WRITER_H_
#define VORN_TOOLS_SCENARIO_TRACE_WRITER_H_

#include <cstddef>
#include <ostream>
#include <string>

#include "tools/scenario/Trace.h"

// Writes a trace to a stream step by step, as the run produces it, so that
// no more than one step is held, and counts its lines against a limit.
//
// kText is for people: the scenario's description, then per step its title,
// one line per log line, nodeChanged call, updated node and failure, the
// pending callbacks and each callback's affected expression parameters.
// kJson is one JSON document (the layout is in docs/scenario-format.md), with
// the members of each object in a fixed order, complete once finish() has
// been called. kNone writes nothing and only counts.
//
// Nothing is written before the first step or finish(), so a run stopped at
// its first step leaves the stream untouched.
class TraceWriter {
 public:
  enum class Format { kText, kJson, kNone };

  // `out` must outlive the writer. `fileName` names the scenario in the
  // message about the limit.
  TraceWriter(std::ostream& out, Format format, std::string description, std::size_t maxLines,
              std::string fileName);

  TraceWriter(TraceWriter const&) = delete;
  TraceWriter& operator=(TraceWriter const&) = delete;

  // Writes the next step. Throws ScenarioError, naming the step, when its
  // lines would take the trace past `maxLines` (see ScenarioLimits), and
  // then writes none of it; throws std::bad_alloc.
  void write(Trace::Step const& step);

  // Writes what ends the trace. Call once, after the last step.
  void finish();

 private:
  // Writes what comes before the first step, once.
  void start();

  std::ostream& out_;
  Format format_;
  std::string description_;
  std::size_t maxLines_;
  std::string fileName_;
  std::size_t lines_ = 0;
  std::size_t steps_ = 0;
  bool started_ = false;
};

#endif  // VORN_TOOLS_SCENARIO_TRACE_WRITER_H_
