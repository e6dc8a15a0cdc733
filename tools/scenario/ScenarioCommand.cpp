#include "tools/scenario/ScenarioCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/scenario/GraphDot.h"
#include "tools/scenario/HtmlReport.h"
#include "tools/scenario/OutputError.h"
#include "tools/scenario/OutputFile.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/ScenarioLoader.h"
#include "tools/scenario/ScenarioRunner.h"
#include "tools/scenario/TerminalEscape.h"
#include "tools/scenario/TraceExplain.h"
#include "tools/scenario/TraceOutput.h"

namespace {

char const* const kFooter = R"(
The trace shows, for each step (one model change): the library's log lines
(with --verbosity 5), every nodeChanged call the agent made and its
"existing" flag, the nodes the dependency manager's propagation pass updated,
the callbacks that became pending with the causes of their update, and the
affected expression parameters of each callback whose list changed (of every
callback with --all-affected). A cause is "announced for changed object
OBJECT" (the agent announced the callback for a changed object it watches),
"announced as new callback for OBJECT" (the callback is new in the pool and
the agent announced it for an object it remembers), or "PARAMETER changed"
(the callback hangs below that changed expression parameter in the graph).
Across objects the order is the library's set iteration order, which is not
fixed.

A scenario element that is valid but watches or concerns nothing (a callback
pattern that matches no object of the scenario, a pattern level without a
type after ':', a callback type that no object has) gives a warning on
stderr, placed as bad input is; the run goes on, unless --strict is given.

The scenario file - reads standard input (named <stdin> in messages);
--dot - prints the graph alone on standard output, without the trace.
--html FILE writes one self-contained page: every step's trace and its graph
(laid out by Graphviz) with the step's changed parameters, announced nodes
and pending callbacks marked; #step-N in its address chooses a step.

Exit status:
  0  success
  1  a failure inside the host or the library
  2  bad input or usage: the command line or the scenario file, with a message
     on stderr naming the file and the place (line and column, then the JSON
     pointer of an element that is not valid); with --strict, also warnings
  3  an output could not be written (standard output, the --dot or the --html
     file), with a message on stderr naming it and the reason
Nothing is printed or written unless the whole run succeeds. When the reader
of standard output goes (a closed pipe), the run ends quietly: by SIGPIPE, or
with status 141 where SIGPIPE is ignored.

The scenario format is described in docs/scenario-format.md.)";

// The --dot name that stands for standard output.
char const* const kStandardOutput = "-";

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

// Writes the graph of `trace` to the file `path`.
void writeDot(std::string const& path, Trace const& trace) {
  OutputFile file(path);
  file.write(graphDot(trace.graph));
  file.commit();
}

// Writes the HTML report of `trace` to the file `path`.
void writeHtml(std::string const& path, Trace const& trace) {
  OutputFile file(path);
  file.write(htmlReport(trace));
  file.commit();
}

// Whether the scenario has a callback named `name`, at the start or added by
// a step.
bool namesCallback(Scenario const& scenario, std::string const& name) {
  auto named = [&name](Scenario::Callback const& callback) { return callback.name == name; };
  if (std::any_of(scenario.callbacks.begin(), scenario.callbacks.end(), named))
    return true;
  return std::any_of(scenario.steps.begin(), scenario.steps.end(), [&](Scenario::Step const& step) {
    return std::any_of(step.addCallbacks.begin(), step.addCallbacks.end(), named);
  });
}

// Writes `text`, which may quote the command line, to `err` line by line
// through escapeForTerminal().
void writeEscapedLines(std::string const& text, std::ostream& err) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    err << escapeForTerminal(line) << "\n";
}

}  // namespace

int runScenarioCommand(int argc, char const* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app(
      "Runs a scenario on the reference host of Vorn.Callback.Agents and prints what the "
      "\"CallbackDependency\" agent and the dependency graph did.",
      "vorn_scenario_runner");
  std::string scenarioFile;
  std::string dotFile;
  std::string htmlFile;
  std::string explain;
  bool json = false;
  bool allAffected = false;
  bool strict = false;
  int verbosity = 0;
  app.add_option("scenario", scenarioFile, "The scenario file (JSON)")->required();
  app.add_flag("--json", json, "Print the trace as one JSON document");
  app.add_option("--dot", dotFile,
                 "Write the dependency graph after the last step to FILE as Graphviz DOT "
                 "(- prints it alone on standard output)")
      ->type_name("FILE")
      ->check([](std::string const& name) {
        return name.empty() ? std::string("the file name is empty") : std::string();
      });
  app.add_option("--html", htmlFile,
                 "Write a report to FILE as one self-contained HTML page: the description, "
                 "every step's trace and its dependency graph")
      ->type_name("FILE")
      ->check([](std::string const& name) {
        return name.empty() ? std::string("the file name is empty") : std::string();
      });
  app.add_option("--explain", explain,
                 "Limit the trace (and the graphs) to what concerns the callback NAME: its "
                 "announcements, its parents' changes, its updates")
      ->type_name("NAME");
  app.add_flag("--all-affected", allAffected,
               "Print every callback's affected parameters at every step, not only those "
               "whose list changed");
  app.add_flag("--strict", strict,
               "Treat warnings about the scenario as bad input: print them and exit with 2");
  app.add_option("-v,--verbosity", verbosity,
                 "The logger's verbosity: 0 shows no log lines, 5 all of the library's")
      ->check(CLI::Range(0, 5))
      ->capture_default_str();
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

  try {
    Scenario const scenario = loadScenarioFile(scenarioFile);
    for (std::string const& warning : scenario.warnings)
      err << warning << "\n";
    if (strict && !scenario.warnings.empty())
      return 2;
    if (!explain.empty() && !namesCallback(scenario, explain)) {
      err << escapeForTerminal(scenarioFile) << ": --explain: the scenario has no callback named \""
          << escapeForTerminal(explain) << "\"\n";
      return 2;
    }
    Trace trace = runScenario(scenario, verbosity);
    if (!explain.empty())
      trace = explainTrace(trace, explain);
    if (dotFile == kStandardOutput) {
      out << graphDot(trace.graph);
      return finish(0, out, err);
    }
    std::ostringstream text;
    if (json) {
      text << traceJson(trace).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
           << "\n";
    } else {
      TraceTextOptions options;
      options.allAffected = allAffected;
      writeTraceText(trace, options, text);
    }
    if (!dotFile.empty())
      writeDot(dotFile, trace);
    if (!htmlFile.empty())
      writeHtml(htmlFile, trace);
    out << text.str();
    return finish(0, out, err);
  } catch (OutputError const& error) {
    err << escapeForTerminal(error.what()) << "\n";
    return 3;
  } catch (ScenarioError const& error) {
    err << error.message() << "\n";
    return 2;
  } catch (std::exception const& error) {
    err << escapeForTerminal(scenarioFile)
        << ": the run failed: " << escapeForTerminal(error.what()) << "\n";
    return 1;
  }
}
