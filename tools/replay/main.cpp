// vorn_tape_replay: plays a host tape back to the plug-in it is linked with
// and reports where the plug-in now asks or answers otherwise than the tape
// recorded.
//
// Standard output goes through a DescriptorBuffer, so that a failed write is
// seen and its reason named.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/replay/Tape.h"
#include "tools/replay/TapeCompare.h"
#include "tools/replay/TapeReplay.h"
#include "tools/replay/TapeTrace.h"
#include "tools/frame/DescriptorBuffer.h"
#include "tools/frame/OutputError.h"
#include "tools/frame/OutputFile.h"
#include "tools/frame/RunBudget.h"
#include "tools/frame/ToolFrame.h"
#include "tools/scenario/HtmlReport.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/ScenarioLimits.h"
#include "tools/scenario/TerminalEscape.h"
#include "tools/scenario/TraceExplain.h"
#include "tools/scenario/TraceWriter.h"

namespace {

// The exit statuses, as the man page lists them (tools/frame/ToolFrame.h).
constexpr int kSame = kExitSuccess;
constexpr int kDiffers = kExitFailure;
constexpr int kBadInput = kExitBadInput;

// Flushes `out` and returns `status` when everything written reached it;
// otherwise names the reason and returns kExitOutputFailed (or
// kExitBrokenPipe, quietly), as the runner does.
int finish(int status, std::ostream& out) {
  return finishStandardOutput(status, out, std::cerr);
}

// What to show of a tape instead of playing it back.
struct Shown {
  TraceWriter::Format format = TraceWriter::Format::kNone;
  std::string explain;   // the callback to keep to, or empty
  std::string htmlFile;  // or empty
  std::size_t traceBytes = ScenarioLimits{}.traceBytes;
  std::size_t htmlBytes = ScenarioLimits{}.htmlBytes;
};

// Writes the trace of `tape` to `out` as `shown` asks.
int showTape(Tape const& tape, std::string const& path, Shown const& shown, std::ostream& out) {
  if (!shown.explain.empty() && !tapeNamesCallback(tape, shown.explain)) {
    std::cerr << "vorn_tape_replay: " << escapeForTerminal(path)
              << ": --explain: the tape has no callback named \""
              << escapeForTerminal(excerpt(shown.explain)) << "\"\n";
    return kBadInput;
  }
  // The outputs behave as the scenario runner's: the page is written only
  // after the trace reached standard output whole, and `--html -` (or
  // /dev/stdout) writes the page alone there instead of the trace.
  OutputFiles outputs(path);
  bool const htmlAlone = !shown.htmlFile.empty() && outputs.add("--html", shown.htmlFile);
  std::optional<TraceExplain> explained;
  if (!shown.explain.empty())
    explained.emplace(shown.explain);
  TraceWriter writer(out, htmlAlone ? TraceWriter::Format::kNone : shown.format,
                     kTapeTraceDescription, shown.traceBytes, path, false);
  std::optional<HtmlReport> report;
  if (!shown.htmlFile.empty())
    report.emplace("Tape report", kTapeTraceDescription, shown.htmlBytes, path);
  traceOfTape(tape, path, [&](Trace::Step const& step, DependencyGraph const& graph) {
    checkBudget();
    showStep(step, graph, explained ? &*explained : nullptr, report ? &*report : nullptr, writer);
    // Each step reaches standard output whole, as the runner's do.
    out.flush();
  });
  writer.finish();
  if (htmlAlone)
    out << report->page();
  else if (report)
    outputs.setContent("--html", report->page());
  return outputs.commit([&] { return finish(kSame, out); });
}

// The command; what it does not handle itself passes to main.
int replayCommand(int argc, char** argv) {
  DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  CLI::App app(
      "Plays a host tape (docs/tape.md) back to the plug-in this program is linked with, on a "
      "host made of the tape, and reports where the plug-in now asks or answers otherwise; or, "
      "with --trace, --json or --html, shows what the tape tells of the run.",
      "vorn_tape_replay");
  app.get_formatter()->column_width(30);
  app.footer(R"(
Exit status:
  0  every call and log line matches the tape, or the trace was written
  1  the plug-in asks or answers otherwise; the earliest difference on the
     tape is printed: the call number on the tape and in the replay, the
     step, the loop and the object it is in, the records before it, the
     expected and actual record, and the count of further differences
  2  bad usage, a tape that cannot be read (its file and line are named), a
     tape cut short or ended at its size limit, a limit passed (--max-*: the
     run's memory and processor time, the trace's and the report's size),
     or --explain naming a callback the tape does not hold
  3  an output could not be written (standard output or the --html file),
     with a message naming it and the reason)");
  std::string path;
  bool trace = false;
  bool json = false;
  Shown shown;
  app.add_option("TAPE", path, "the tape to play back")->required();
  app.add_flag("--trace", trace,
               "show what the tape tells of the run, as vorn_scenario_runner's trace, instead of "
               "playing it back");
  app.add_flag("--json", json, "the same as a JSON trace (docs/trace-json.md)");
  app.add_option("--explain", shown.explain,
                 "with --trace, --json or --html: only what concerns the callback NAME")
      ->option_text("NAME");
  app.add_option(
         "--html", shown.htmlFile,
         "write the trace as an HTML report to FILE (\"-\": the page alone to standard output)")
      ->option_text("FILE")
      ->check(outputFileProblem);
  addLimitOption(app, "trace-bytes", shown.traceBytes,
                 "stop before the trace passes N bytes, counted as it is written");
  addLimitOption(app, "html-bytes", shown.htmlBytes,
                 "stop before the --html report passes N bytes, counted as it is made");
  RunBudgets budgets;
  addBudgetOptions(app, budgets);
  app.set_version_flag("--version", std::string("vorn_tape_replay ") + VORN_VERSION);
  try {
    app.parse(argc, argv);
  } catch (CLI::ParseError const& error) {
    std::ostringstream message;
    int const status = app.exit(error, out, message);
    writeEscapedLines(message.str(), std::cerr);
    return finish(status == 0 ? kSame : kBadInput, out);
  }
  // Made in the try, so that a failure to make it is reported; it lives
  // on into the handlers, which report what passed it.
  std::optional<RunBudget> budget;
  try {
    budget.emplace(budgets.memoryBytes, budgets.cpuSeconds,
                   lateBudgetMessage("vorn_tape_replay: " + escapeForTerminal(path), budgets));
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << "vorn_tape_replay: " << escapeForTerminal(path) << ": cannot be opened\n";
      return kBadInput;
    }
    Tape const expected = readTape(file, path);
    if (trace || json || !shown.htmlFile.empty()) {
      shown.format = json    ? TraceWriter::Format::kJson
                     : trace ? TraceWriter::Format::kText
                             : TraceWriter::Format::kNone;
      return showTape(expected, path, shown, out);
    }
    if (!shown.explain.empty()) {
      std::cerr << "vorn_tape_replay: --explain goes with --trace, --json or --html\n";
      return kBadInput;
    }
    std::istringstream replayed(replayTape(expected, path, replayedAgent()));
    // A refusal that a stream swallowed would cut the replay's tape short.
    checkBudget();
    Tape const actual = readTape(replayed, "the replay");
    if (auto const difference = compareTapes(expected, actual)) {
      out << differenceReport(*difference, path);
      return finish(kDiffers, out);
    }
    out << escapeForTerminal(path) << ": every call matches the tape\n";
    return finish(kSame, out);
  } catch (TapeError const& error) {
    std::cerr << "vorn_tape_replay: " << escapeForTerminal(error.what()) << "\n";
    return kBadInput;
  } catch (nlohmann::json::exception const& error) {
    std::cerr << "vorn_tape_replay: " << escapeForTerminal(path)
              << ": a record is not of the form docs/tape.md gives: "
              << escapeForTerminal(error.what()) << "\n";
    return kBadInput;
  } catch (ScenarioError const& error) {
    std::cerr << "vorn_tape_replay: " << error.message() << "\n";
    return kBadInput;
  } catch (OutputConflict const& error) {
    std::cerr << "vorn_tape_replay: " << escapeForTerminal(error.what()) << "\n";
    return kBadInput;
  } catch (OutputError const& error) {
    std::cerr << "vorn_tape_replay: " << escapeForTerminal(error.what()) << "\n";
    return finishFailedRun(kExitOutputFailed, out);
  } catch (std::bad_alloc const&) {
    // A budget passed (the plug-in may have thrown a std::bad_alloc of its
    // own for it), or memory ran out indeed.
    std::optional<BudgetExhausted> const refusal = budgetRefusal();
    budget.reset();
    std::cerr << "vorn_tape_replay: " << escapeForTerminal(path) << ": ";
    if (refusal)
      std::cerr << budgetProblem(*refusal, budgets) << "\n";
    else
      std::cerr << "out of memory\n";
    return finishFailedRun(kBadInput, out);
  } catch (std::exception const& error) {
    // The tape's host failed where the plug-in's agent is made.
    std::cerr << "vorn_tape_replay: " << escapeForTerminal(path) << ": "
              << escapeForTerminal(error.what()) << "\n";
    return kBadInput;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Only setting up the command line (standard output's buffer, the
  // options) throws past the command's handlers, when the program cannot
  // start; what() cannot fail, so the report of it cannot throw.
  try {
    return replayCommand(argc, argv);
  } catch (std::exception const& error) {
    std::fputs("vorn_tape_replay: cannot start: ", stderr);
    std::fputs(error.what(), stderr);
    std::fputs("\n", stderr);
    return kBadInput;
  }
}
