// vorn_tape_replay: plays a host tape back to the plug-in it is linked with
// and reports the first call where the plug-in now asks or answers
// otherwise than the tape recorded.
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
#include "tools/scenario/HtmlReport.h"
#include "tools/scenario/OutputFile.h"
#include "tools/scenario/ScenarioLimits.h"
#include "tools/scenario/TraceExplain.h"
#include "tools/scenario/TraceWriter.h"

namespace {

// The exit statuses, as the man page lists them.
constexpr int kSame = 0;
constexpr int kDiffers = 1;
constexpr int kBadInput = 2;

// Writes the trace of `tape` to standard output in `format`, limited to the
// callback `explain` unless it is empty, and the HTML report to `htmlFile`
// unless it is empty.
int showTape(Tape const& tape, std::string const& path, TraceWriter::Format format,
             std::string const& explain, std::string const& htmlFile) {
  // The outputs behave as the scenario runner's: the page is written only
  // after the trace reached standard output whole, and `--html -` (or
  // /dev/stdout) writes the page alone there instead of the trace.
  OutputFiles outputs(path);
  bool const htmlAlone = !htmlFile.empty() && outputs.add("--html", htmlFile);
  std::optional<TraceExplain> explained;
  if (!explain.empty())
    explained.emplace(explain);
  TraceWriter writer(std::cout, htmlAlone ? TraceWriter::Format::kNone : format,
                     kTapeTraceDescription, ScenarioLimits{}.traceLines, path, false);
  std::optional<HtmlReport> report;
  if (!htmlFile.empty())
    report.emplace(kTapeTraceDescription, ScenarioLimits{}.htmlBytes, path);
  // A tape holds no graph of the host's: every step shows an empty one.
  DependencyGraph const noGraph;
  for (Trace::Step const& step : traceOfTape(tape, path)) {
    Trace::Step const shown = explained ? explained->step(step, noGraph) : step;
    if (report)
      report->add(shown, noGraph);
    writer.write(shown);
  }
  writer.finish();
  if (htmlAlone)
    std::cout << report->page();
  else if (report)
    outputs.setContent("--html", report->page());
  return outputs.commit([] {
    std::cout.flush();
    if (std::cout)
      return kSame;
    std::cerr << "vorn_tape_replay: the standard output could not be written\n";
    return kBadInput;
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "Plays a host tape (docs/tape.md) back to the plug-in this program is linked with, on a "
      "host made of the tape, and reports the first call where the plug-in now asks or answers "
      "otherwise; or, with --trace, --json or --html, shows what the tape tells of the run.",
      "vorn_tape_replay");
  app.get_formatter()->column_width(30);
  app.footer(R"(
Exit status:
  0  every call and log line matches the tape, or the trace was written
  1  the plug-in asks or answers otherwise; the first difference is printed:
     the call number on the tape and in the replay, and the expected and
     actual record
  2  bad usage, a tape that cannot be read (its file and line are named), a
     tape cut short or ended at its size limit, or an output that could not
     be written)");
  std::string path;
  bool trace = false;
  bool json = false;
  std::string explain;
  std::string htmlFile;
  app.add_option("TAPE", path, "the tape to play back")->required();
  app.add_flag("--trace", trace,
               "show what the tape tells of the run, as vorn_scenario_runner's trace, instead of "
               "playing it back");
  app.add_flag("--json", json, "the same as a JSON trace (docs/trace-json.md)");
  app.add_option("--explain", explain,
                 "with --trace, --json or --html: only what concerns the callback NAME")
      ->option_text("NAME");
  app.add_option("--html", htmlFile,
                 "write the trace as an HTML report to FILE (\"-\": the page alone to standard output)")
      ->option_text("FILE");
  app.set_version_flag("--version", std::string("vorn_tape_replay ") + VORN_VERSION);
  try {
    app.parse(argc, argv);
  } catch (CLI::ParseError const& error) {
    int const status = app.exit(error);
    return status == 0 ? kSame : kBadInput;
  }
  try {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << "vorn_tape_replay: " << path << ": cannot be opened\n";
      return kBadInput;
    }
    Tape const expected = readTape(file, path);
    if (trace || json || !htmlFile.empty())
      return showTape(expected, path,
                      json    ? TraceWriter::Format::kJson
                      : trace ? TraceWriter::Format::kText
                              : TraceWriter::Format::kNone,
                      explain, htmlFile);
    if (!explain.empty()) {
      std::cerr << "vorn_tape_replay: --explain goes with --trace, --json or --html\n";
      return kBadInput;
    }
    std::istringstream replayed(replayTape(expected, path, replayedAgent()));
    Tape const actual = readTape(replayed, "the replay");
    if (auto const difference = compareTapes(expected, actual)) {
      std::cout << path << ": the plug-in differs from the tape at call "
                << difference->expectedCall << " (call " << difference->actualCall
                << " of the replay)\n  expected: " << difference->expected
                << "\n  actual:   " << difference->actual << "\n";
      return kDiffers;
    }
    std::cout << path << ": every call matches the tape\n";
    return kSame;
  } catch (TapeError const& error) {
    std::cerr << "vorn_tape_replay: " << error.what() << "\n";
    return kBadInput;
  } catch (nlohmann::json::exception const& error) {
    std::cerr << "vorn_tape_replay: " << path
              << ": a record is not of the form docs/tape.md gives: " << error.what() << "\n";
    return kBadInput;
  } catch (std::bad_alloc const&) {
    std::cerr << "vorn_tape_replay: out of memory\n";
    return kBadInput;
  } catch (std::exception const& error) {
    // The tape's host failed where the plug-in's agent is made.
    std::cerr << "vorn_tape_replay: " << path << ": " << error.what() << "\n";
    return kBadInput;
  }
}
