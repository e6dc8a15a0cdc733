#include "tools/scenario/ScenarioCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "conformance/TapeWriter.h"
#include "tools/scenario/GraphDot.h"
#include "tools/scenario/HtmlReport.h"
#include "tools/scenario/OutputError.h"
#include "tools/scenario/OutputFile.h"
#include "tools/scenario/Progress.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/ScenarioLimits.h"
#include "tools/scenario/ScenarioLoader.h"
#include "tools/scenario/ScenarioRunner.h"
#include "tools/scenario/Suggestion.h"
#include "tools/scenario/TerminalEscape.h"
#include "tools/scenario/TraceExplain.h"
#include "tools/scenario/TraceWriter.h"

namespace {

char const* const kFooter = R"(
The trace shows, for each step (one model change): the library's log lines
(with --verbosity 5), every nodeChanged call the agent made and its
"existing" flag, the nodes the dependency manager's propagation pass updated,
the callbacks that became pending with the causes of their update, and the
affected expression parameters of each callback whose list changed (of every
callback with --all-affected). A cause is "announced for changed object
OBJECT" (OBJECT holds a changed expression parameter and its type is one the
callback concerns), "announced as new callback for OBJECT" (the callback is
new in the pool and OBJECT, an object of a type it concerns, is one the agent
remembers), or "PARAMETER changed" (the callback hung below that changed
expression parameter in the graph as it stood before the step; see
docs/callback-nodes.md). Across objects the order is the library's set
iteration order, which is not fixed.

A scenario element that is valid but watches or concerns nothing (a callback
pattern that matches no object of the scenario, a pattern level without a
type after ':', a callback type that no object has), an object path written
as a pattern, and a parameter set twice in one step give a warning on
stderr, placed as bad input is; the run goes on, unless --strict is given.
A name that is none of those allowed gets the one it most likely misspells
("did you mean"), or the list of those allowed. --check reads and checks
the scenario as a run does before its first step, and runs nothing.
--json goes with no output on standard output (--dot -, --html -, --record -).
On a terminal, a run longer than about a second shows its progress on
stderr: the steps done, of how many, and the report's layout.

The scenario file - reads standard input (named <stdin> in messages);
--dot -, --html - and --record - print the graph, the page or the tape alone
on standard output, without the trace (so do /dev/stdout, /dev/fd/1 and /proc/self/fd/1; other
/dev/fd/N names write the open descriptor N). An output that is the
scenario file, another output's file or standard output's is refused.
--html FILE writes one self-contained page: every step's trace and its graph
(laid out by Graphviz) with the step's changed parameters, announced nodes,
pending callbacks and what went marked; #step-N in its address chooses a
step, and a node clicked or searched for by name tells its causes, its
--explain lines and its neighbourhood. The page is made as the run goes and
held until the run ends; a graph too large to lay out quickly is left out of
its step's section, which says so and opens the neighbourhood of a node.

The --max-* options bound what one scenario may ask; past a limit the run
stops with status 2 and a message naming the limit and where it was crossed.
The defaults keep a run within 8 GiB and five minutes on the machine they
were measured on (docs/performance.md). A trace line is a line of the text
trace other than the blank ones (--json and --dot - count the same lines).

Exit status:
  0  success
  1  a failure inside the host or the library
  2  bad input or usage: the command line (an output naming a file in use
     too) or the scenario file, with a message on stderr naming the file and
     the place (line and column, then the JSON pointer of an element that is
     not valid); with --strict, also warnings
  3  an output could not be written (standard output, the --dot or the --html
     file), with a message on stderr naming it and the reason
The trace is printed step by step as the run goes, so a run that fails after
its first step leaves the steps before on standard output (with --json, a
document cut short). The --dot, --html and --record files are written only when
the whole run and every other output succeed; otherwise none of them changes.
When the reader of standard output goes (a closed pipe), the run ends
quietly: by SIGPIPE, or with status 141 where SIGPIPE is ignored.

The scenario format is described in docs/scenario-format.md.)";

// 128 + SIGPIPE: the status a shell reports for a run that SIGPIPE ended.
constexpr int kBrokenPipeStatus = 141;

// Flushes `out` and returns `status` when everything written reached it. A
// closed pipe (EPIPE, when SIGPIPE is ignored) ends the run quietly with
// kBrokenPipeStatus, as git does; any other failure is named on `err` and
// gives 3.
int finish(int status, std::ostream& out, std::ostream& err) {
  if (out.rdbuf()->pubsync() == 0 && out)
    return status;
  int const error = errno;
  if (error == EPIPE)
    return kBrokenPipeStatus;
  err << "standard output: cannot write: " << std::strerror(error) << "\n";
  return 3;
}

// Returns `status` for a run that failed, once the steps of the trace that
// it printed before have reached `out`; a failure to write them changes
// nothing, the run having failed already.
int partly(int status, std::ostream& out) {
  out.rdbuf()->pubsync();
  return status;
}

// Thrown when a write to standard output failed during the run, which then
// ends; finish() names the failure.
struct StandardOutputFailed {};

// The value of a --max-* option: `text` as a count from 1 to the largest
// std::size_t, written in decimal digits alone, or none when it is not one.
std::optional<std::size_t> limitValue(std::string const& text) {
  if (text.empty() || text.size() > std::numeric_limits<std::size_t>::digits10 + 1)
    return std::nullopt;
  std::size_t value = 0;
  for (char const digit : text) {
    if (digit < '0' || digit > '9')
      return std::nullopt;
    std::size_t const next = static_cast<std::size_t>(digit - '0');
    if (value > (std::numeric_limits<std::size_t>::max() - next) / 10)
      return std::nullopt;
    value = value * 10 + next;
  }
  if (value == 0)
    return std::nullopt;
  return value;
}

// Adds the option --max-NAME, which sets `limit` through limitValue(), to
// `app`.
void addLimit(CLI::App& app, std::string const& name, std::size_t& limit,
              std::string const& description) {
  std::string const option = "--max-" + name;
  app.add_option_function<std::string>(
         option,
         [&limit, option](std::string const& text) {
           std::optional<std::size_t> const value = limitValue(text);
           if (!value) {
             throw CLI::ValidationError(option, "expected a whole number from 1 to " +
                                                    std::to_string(
                                                        std::numeric_limits<std::size_t>::max()));
           }
           limit = *value;
         },
         description)
      ->type_name("N")
      ->default_str(std::to_string(limit));
}

// The names of the scenario's callbacks, at the start and added by steps.
std::vector<std::string_view> callbackNames(Scenario const& scenario) {
  std::vector<std::string_view> names;
  for (Scenario::Callback const& callback : scenario.callbacks)
    names.push_back(callback.name);
  for (Scenario::Step const& step : scenario.steps) {
    for (Scenario::Callback const& callback : step.addCallbacks)
      names.push_back(callback.name);
  }
  return names;
}

// The options that shape or bound a run, which --check does not make.
char const* const kRunOptions[] = {"--json",
                                   "--dot",
                                   "--html",
                                   "--record",
                                   "--all-affected",
                                   "--check-host",
                                   "--verbosity",
                                   "--max-trace-lines",
                                   "--max-html-bytes",
                                   "--max-edges",
                                   "--max-step-entries"};

// Writes `text`, which may quote the command line, to `err` line by line
// through escapeForTerminal().
void writeEscapedLines(std::string const& text, std::ostream& err) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    err << escapeForTerminal(line) << "\n";
}

}  // namespace

int runScenarioCommand(int argc, char const* const* argv, std::ostream& out, std::ostream& err,
                       int errDescriptor) {
  CLI::App app(
      "Runs a scenario on the reference host of Vorn.Callback.Agents and prints what the "
      "\"CallbackDependency\" agent and the dependency graph did.",
      "vorn_scenario_runner");
  // Wide enough that every option's name stands apart from its description
  // by two spaces, as help2man needs to make the man page from this text.
  app.get_formatter()->column_width(44);
  std::string scenarioFile;
  std::string dotFile;
  std::string htmlFile;
  std::string recordFile;
  std::string explain;
  bool json = false;
  bool allAffected = false;
  bool strict = false;
  bool checkHost = false;
  bool check = false;
  int verbosity = 0;
  app.add_option("scenario", scenarioFile, "The scenario file (JSON)")->required();
  app.add_flag("--json", json, "Print the trace as one JSON document");
  app.add_flag("--check-host", checkHost,
               "Check that the host keeps its promises to the plug-in; a breach fails the run");
  auto const notEmpty = [](std::string const& name) {
    return name.empty() ? std::string("the file name is empty") : std::string();
  };
  app.add_option("--dot", dotFile,
                 "Write the dependency graph after the last step to FILE as Graphviz DOT "
                 "(- prints it alone on standard output)")
      ->type_name("FILE")
      ->check(notEmpty);
  app.add_option("--html", htmlFile,
                 "Write a report to FILE as one self-contained HTML page: the description, "
                 "every step's trace and its dependency graph (- prints it alone on standard "
                 "output)")
      ->type_name("FILE")
      ->check(notEmpty);
  app.add_option("--record", recordFile,
                 "Record every call between the host and the plug-in, with the library's log, to "
                 "FILE as a host tape (docs/tape.md; - prints it alone on standard output)")
      ->type_name("FILE")
      ->check(notEmpty);
  app.add_option("--explain", explain,
                 "Limit the trace (and the graphs) to what concerns the callback NAME: its "
                 "announcements, its parents' changes, its updates")
      ->type_name("NAME");
  app.add_flag("--all-affected", allAffected,
               "Print every callback's affected parameters at every step, not only those "
               "whose list changed");
  app.add_flag("--check", check,
               "Read and check the scenario, its errors and warnings, without running it: exit "
               "with 0 when it would run, 2 when it would not");
  app.add_flag("--strict", strict,
               "Treat warnings about the scenario as bad input: print them and exit with 2");
  app.add_option("-v,--verbosity", verbosity,
                 "The logger's verbosity: 0 shows no log lines, 5 all of the library's")
      ->check(CLI::Range(0, 5))
      ->capture_default_str();
  ScenarioLimits limits;
  addLimit(app, "input-bytes", limits.inputBytes, "Read at most N bytes of the scenario");
  addLimit(app, "depth", limits.depth, "Accept arrays and objects nested at most N deep");
  addLimit(app, "path-levels", limits.pathLevels, "Accept paths and patterns of at most N levels");
  addLimit(app, "objects", limits.objects,
           "Accept at most N objects in the model (the declared ones and those above them)");
  addLimit(app, "callbacks", limits.callbacks,
           "Accept at most N callbacks (those before the first step and those steps add)");
  addLimit(app, "list-elements", limits.listElements,
           "Accept at most N elements of list and triplet values in the whole scenario");
  addLimit(app, "steps", limits.steps, "Accept at most N steps");
  addLimit(app, "trace-lines", limits.traceLines,
           "Stop before the trace passes N lines, counted as the run goes");
  addLimit(app, "html-bytes", limits.htmlBytes,
           "Stop before the --html report passes N bytes, counted as the run goes");
  addLimit(app, "edges", limits.edges,
           "Stop before the dependency graph passes N edges, counted as the run goes");
  addLimit(app, "step-entries", limits.stepEntries,
           "Stop before the steps go through N entries (callbacks, their affected parameters and "
           "the parents of updated nodes), summed over the run");
  app.set_version_flag("--version", std::string("vorn_scenario_runner ") + VORN_VERSION);
  app.footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (CLI::ParseError const& error) {
    std::ostringstream message;
    int const status = app.exit(error, out, message);
    writeEscapedLines(message.str(), err);
    return finish(status == 0 ? 0 : 2, out, err);
  }

  if (check) {
    for (char const* option : kRunOptions) {
      if (app.count(option) > 0) {
        err << "--check and " << option
            << " cannot go together: --check does not run the scenario\n";
        return finish(2, out, err);
      }
    }
  }

  try {
    Scenario const scenario = loadScenarioFile(scenarioFile, limits);
    for (std::string const& warning : scenario.warnings)
      err << warning << "\n";
    if (strict && !scenario.warnings.empty())
      return 2;
    if (!explain.empty()) {
      std::vector<std::string_view> const names = callbackNames(scenario);
      if (std::find(names.begin(), names.end(), explain) == names.end()) {
        err << escapeForTerminal(scenarioFileName(scenarioFile))
            << ": --explain: the scenario has no callback named \""
            << escapeForTerminal(excerpt(explain)) << "\"" << didYouMean(explain, names) << "\n";
        return 2;
      }
    }
    if (check)
      return finish(0, out, err);
    // Every output is found, and checked against the others, before the
    // run; all are written at its end.
    OutputFiles outputs(scenarioFile);
    bool const dotAlone = !dotFile.empty() && outputs.add("--dot", dotFile);
    bool const htmlAlone = !htmlFile.empty() && outputs.add("--html", htmlFile);
    bool const recordAlone = !recordFile.empty() && outputs.add("--record", recordFile);
    bool const html = !htmlFile.empty();
    if (json && (dotAlone || htmlAlone || recordAlone)) {
      char const* const option = dotAlone ? "--dot " : htmlAlone ? "--html " : "--record ";
      std::string const& file = dotAlone ? dotFile : htmlAlone ? htmlFile : recordFile;
      char const* const what = dotAlone ? "the graph" : htmlAlone ? "the report" : "the tape";
      err << "--json and " << option << escapeForTerminal(excerpt(file))
          << " cannot go together: both print on standard output, where only one may; write "
          << what << " to a file, or leave out --json\n";
      return 2;
    }
    TraceWriter::Format const format = dotAlone || htmlAlone || recordAlone
                                           ? TraceWriter::Format::kNone
                                       : json ? TraceWriter::Format::kJson
                                              : TraceWriter::Format::kText;
    std::optional<TraceExplain> explained;
    if (!explain.empty())
      explained.emplace(explain);
    TraceWriter writer(out, format, scenario.description, limits.traceLines,
                       scenarioFileName(scenarioFile), allAffected);
    std::optional<HtmlReport> report;
    if (html)
      report.emplace("Scenario report", scenario.description, limits.htmlBytes,
                     scenarioFileName(scenarioFile));
    // The tape is held in memory, as the other outputs are.
    std::ostringstream tape;
    std::optional<TapeWriter> recorder;
    if (!recordFile.empty())
      recorder.emplace(tape, std::numeric_limits<std::size_t>::max());
    // The graph after the last step is drawn only for --dot.
    std::string drawn;
    Progress progress(err, showsProgress(errDescriptor), scenarioFileName(scenarioFile),
                      scenario.steps.size());
    std::size_t stepNumber = 0;
    runScenario(
        scenario, verbosity,
        [&](Trace::Step const& step, DependencyGraph const& graph) {
          ++stepNumber;
          if (report)
            progress.at(stepNumber, "laying out its picture for the report");
          showStep(step, graph, explained ? &*explained : nullptr, report ? &*report : nullptr,
                   writer);
          // The step's trace is held in the stream's buffer until the line
          // is cleared.
          progress.clear();
          if (!out)
            throw StandardOutputFailed();
          if (progress.shown())
            out.flush();
          progress.at(stepNumber);
        },
        [&](DependencyGraph const& graph) {
          if (!dotFile.empty())
            drawn = graphDot(explained ? explained->graph(graph) : graph);
        },
        checkHost, limits, scenarioFileName(scenarioFile), recorder ? &*recorder : nullptr,
        recorder ? &recorder->logSink() : nullptr);
    if (recorder) {
      recorder->finish();
      if (recordAlone)
        out << tape.str();
      else
        outputs.setContent("--record", tape.str());
    }
    progress.clear();
    if (dotAlone)
      out << drawn;
    else if (!dotFile.empty())
      outputs.setContent("--dot", drawn);
    if (htmlAlone)
      out << report->page();
    else if (html)
      outputs.setContent("--html", report->page());
    writer.finish();
    return outputs.commit([&] { return finish(0, out, err); });
  } catch (StandardOutputFailed const&) {
    return finish(0, out, err);
  } catch (OutputConflict const& error) {
    err << escapeForTerminal(error.what()) << "\n";
    return 2;
  } catch (OutputError const& error) {
    err << escapeForTerminal(error.what()) << "\n";
    return partly(3, out);
  } catch (ScenarioError const& error) {
    err << error.message() << "\n";
    return partly(2, out);
  } catch (std::exception const& error) {
    err << escapeForTerminal(scenarioFile)
        << ": the run failed: " << escapeForTerminal(error.what()) << "\n";
    return partly(1, out);
  }
}
