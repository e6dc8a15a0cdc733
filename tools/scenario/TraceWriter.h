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
// no more than one step is held, and counts its bytes against a limit. The
// caller flushes the stream at the end of each step (the tools do), so that
// a reader (a pipe, a file watched) sees every step whole as soon as the run
// made it.
//
// kText is for people: the scenario's description, then each step as
// stepText() gives it, followed by an empty line. kJson is one JSON document
// (the layout is in docs/trace-json.md, its schema docs/trace.schema.json),
// with the members of each object in a fixed order and every affected entry
// kept, complete once finish() has been called. kNone writes nothing.
//
// Nothing is written before the first step or finish(), so a run stopped at
// its first step leaves the stream untouched.
class TraceWriter {
 public:
  enum class Format { kText, kJson, kNone };

  // `out` must outlive the writer. `fileName` names the scenario in the
  // message about the limit (--max-trace-bytes, in both tools). With
  // `allAffected` the text shows every callback's affected parameters at
  // every step, not only the callbacks whose list changed in the step.
  TraceWriter(std::ostream& out, Format format, std::string description, std::size_t maxBytes,
              std::string fileName, bool allAffected);

  TraceWriter(TraceWriter const&) = delete;
  TraceWriter& operator=(TraceWriter const&) = delete;

  // Writes the next step, made once into blocks and held there until its
  // bytes are known, with no copy of it but the one written. Throws
  // ScenarioError, naming the step, when its bytes would take what the
  // writer wrote past `maxBytes` (see ScenarioLimits), and then writes none
  // of it; throws std::bad_alloc.
  void write(Trace::Step const& step);

  // Writes what ends the trace. Call once, after the last step. Throws
  // ScenarioError, placed after the last step, when that would pass
  // `maxBytes`.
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
  // Writes stepText(step, number, allAffected) to `out` as it is made.
  static void writeStepText(std::ostream& out, Trace::Step const& step, std::size_t number,
                            bool allAffected);
  // What comes before the first step.
  std::string header() const;
  // The message's problem when the trace would pass maxBytes_.
  std::string limitProblem() const;

  std::ostream& out_;
  Format format_;
  std::string description_;
  std::size_t maxBytes_;
  std::string fileName_;
  bool allAffected_;
  std::size_t bytes_ = 0;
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
