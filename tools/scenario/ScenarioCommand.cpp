#include "tools/scenario/ScenarioCommand.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/scenario/GraphDot.h"
#include "tools/scenario/OutputError.h"
#include "tools/scenario/OutputFile.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/ScenarioLoader.h"
#include "tools/scenario/ScenarioRunner.h"
#include "tools/scenario/TerminalEscape.h"
#include "tools/scenario/TraceOutput.h"

namespace {

char const* const kFooter = R"(
The trace shows, for each step (one model change): the library's log lines
(with --verbosity 5), every nodeChanged call the agent made and its
"existing" flag, the nodes the dependency manager's propagation pass updated,
the callbacks that became pending, and each callback's affected expression
parameters. Across objects the order is the library's set iteration order,
which is not fixed.

The scenario file - reads standard input (named <stdin> in messages);
--dot - prints the graph alone on standard output, without the trace.

Exit status:
  0  success
  1  a failure inside the host or the library
  2  bad input or usage: the command line or the scenario file, with a message
     on stderr naming the file and the place (line and column, or the JSON
     pointer of the offending element)
  3  an output could not be written (standard output or the --dot file), with
     a message on stderr naming it and the reason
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
  bool json = false;
  bool checkHost = false;
  int verbosity = 0;
  app.add_option("scenario", scenarioFile, "The scenario file (JSON)")->required();
  app.add_flag("--json", json, "Print the trace as one JSON document");
  app.add_flag("--check-host", checkHost,
               "Check that the host keeps its promises to the plug-in; a breach fails the run");
  app.add_option("--dot", dotFile,
                 "Write the dependency graph after the last step to FILE as Graphviz DOT "
                 "(- prints it alone on standard output)")
      ->type_name("FILE")
      ->check([](std::string const& name) {
        return name.empty() ? std::string("the file name is empty") : std::string();
      });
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
    Trace const trace = runScenario(loadScenarioFile(scenarioFile), verbosity, checkHost);
    if (dotFile == kStandardOutput) {
      out << graphDot(trace.graph);
      return finish(0, out, err);
    }
    std::ostringstream text;
    if (json) {
      text << traceJson(trace).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
           << "\n";
    } else {
      writeTraceText(trace, text);
    }
    if (!dotFile.empty())
      writeDot(dotFile, trace);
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
