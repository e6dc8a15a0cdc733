#include "tools/scenario/ScenarioCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/scenario/GraphDot.h"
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

Exit status: 0 on success; 2 for bad input (command line, scenario file,
--dot file), with a message on stderr naming the file and the place (line and
column, or the JSON pointer of the offending element); 1 when the host or the
library failed. Nothing is printed or written unless the whole run succeeds.

The scenario format is described in docs/scenario-format.md.)";

// Writes `text` to `path` through a temporary file beside it. Returns the
// empty text, or what went wrong.
std::string writeWhole(std::string const& path, std::string const& text) {
  std::string const temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      return escapeForTerminal(path) + ": cannot write the file";
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::string const problem = std::strerror(errno);
    std::remove(temporary.c_str());
    return escapeForTerminal(path) + ": cannot write the file: " + problem;
  }
  return std::string();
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
  int verbosity = 0;
  app.add_option("scenario", scenarioFile, "The scenario file (JSON)")->required();
  app.add_flag("--json", json, "Print the trace as one JSON document");
  app.add_option("--dot", dotFile,
                 "Write the dependency graph after the last step to FILE as Graphviz DOT")
      ->type_name("FILE");
  app.add_option("-v,--verbosity", verbosity,
                 "The logger's verbosity: 0 shows no log lines, 5 all of the library's")
      ->check(CLI::Range(0, 5))
      ->capture_default_str();
  app.footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (CLI::ParseError const& error) {
    std::ostringstream message;
    int const status = app.exit(error, out, message);
    writeEscapedLines(message.str(), err);
    return status == 0 ? 0 : 2;
  }

  try {
    Trace const trace = runScenario(loadScenarioFile(scenarioFile), verbosity);
    std::ostringstream text;
    if (json) {
      text << traceJson(trace).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
           << "\n";
    } else {
      writeTraceText(trace, text);
    }
    if (!dotFile.empty()) {
      std::string const problem = writeWhole(dotFile, graphDot(trace.graph));
      if (!problem.empty()) {
        err << problem << "\n";
        return 2;
      }
    }
    out << text.str();
    return 0;
  } catch (ScenarioError const& error) {
    err << error.message() << "\n";
    return 2;
  } catch (std::exception const& error) {
    err << escapeForTerminal(scenarioFile)
        << ": the run failed: " << escapeForTerminal(error.what()) << "\n";
    return 1;
  }
}
