#ifndef VORN_TOOLS_SCENARIO_TRACE_WRITER_H_
#define VORN_TOOLS_SCENARIO_TRACE_WRITER_H_

#include <cstddef>
#include <ostream>
#include <string>

#include "tools/scenario/Trace.h"

// The version of the JSON trace's layout, its "formatVersion" member: raised
// whenever a member changes or goes, not when one is added.
constexpr int kTraceFormatVersion = 2;

// Writes a trace to a stream step by step, as the run produces it, so that
// no more than one step is held, and counts its lines against a limit.
//
// kText is for people: the scenario's description, then each step as
// stepText() gives it, followed by an empty line. kJson is one JSON document
// (the layout is in docs/trace-json.md, its schema docs/trace.schema.json),
// with the members of each object in a fixed order and every affected entry
// kept, complete once finish() has been called. kNone writes nothing and
// only counts.
//
// Nothing is written before the first step or finish(), so a run stopped at
// its first step leaves the stream untouched.
class TraceWriter {
 public:
  enum class Format { kText, kJson, kNone };

  // `out` must outlive the writer. `fileName` names the scenario in the
  // message about the limit. With `allAffected` the text shows every
  // callback's affected parameters at every step, not only the callbacks
  // whose list changed in the step; the lines are counted as the text shows
  // them, whatever the format.
  TraceWriter(std::ostream& out, Format format, std::string description, std::size_t maxLines,
              std::string fileName, bool allAffected);

  TraceWriter(TraceWriter const&) = delete;
  TraceWriter& operator=(TraceWriter const&) = delete;

  // Writes the next step. Throws ScenarioError, naming the step, when its
  // lines would take the trace past `maxLines` (see ScenarioLimits), and
  // then writes none of it; throws std::bad_alloc.
  void write(Trace::Step const& step);

  // Writes what ends the trace. Call once, after the last step.
  void finish();

  // `step`, the `number`th (from 1), for people: its title, the parameters
  // it changed, one line per log line, nodeChanged call, updated node and
  // failure, one line per callback that became pending with the causes of
  // its update, and the affected expression parameters of each callback
  // whose list changed (of every callback with `allAffected`), each line
  // ending in a newline. Every text from the scenario or the library goes
  // through escapeForTerminal(). Throws std::bad_alloc.
  static std::string stepText(Trace::Step const& step, std::size_t number, bool allAffected);

 private:
  // Writes what comes before the first step, once.
  void start();

  std::ostream& out_;
  Format format_;
  std::string description_;
  std::size_t maxLines_;
  std::string fileName_;
  bool allAffected_;
  std::size_t lines_ = 0;
  std::size_t steps_ = 0;
  bool started_ = false;
};

// `causes` in words, escaped for the terminal, the causes separated by "; ":
// "announced for changed object OBJECT" (an announcement in the round for
// the callbacks already known, of a changed object), "announced as new
// callback for OBJECT" (in the round for the callbacks new in the pool, of a
// remembered object), "announced" (with no round known), "PARAMETER changed"
// (a changed "EXRF" parent above the node; ", through A, then B" when it
// hangs below it through other "EXRF" nodes), each object a step removed
// followed by "(removed from the model; the agent remembers it)", as the
// trace's "because" says.
std::string causesText(Trace::Causes const& causes);

#endif  // VORN_TOOLS_SCENARIO_TRACE_WRITER_H_
