/*
 * Turns a command line into one scenario run and its exit status. Options are parsed into local
 * variables, the scenario is loaded, and its warnings, the --explain name and the output names are
 * settled before the first step. The runner then calls back once per step, which shows the step
 * through the trace writer and the report and flushes it, and once with the final graph for --dot.
 * File contents are handed to the output set and committed last. Failures travel as exceptions to
 * the handlers at the end, which choose message and status.
 */
#include "tools/scenario/ScenarioCommand.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "conformance/TapeWriter.h"
#include "tools/scenario/GraphDot.h"
#include "tools/scenario/HtmlReport.h"
#include "tools/frame/OutputError.h"
#include "tools/frame/OutputFile.h"
#include "tools/frame/RunBudget.h"
#include "tools/frame/ToolFrame.h"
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

// A raw string, so quotes and line breaks stand as typed. It ends at the first closing parenthesis
// directly followed by a double quote, so the text itself must not contain that pair.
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

The --max-* options bound what one run may take: its memory, counted as it
allocates, and its processor time (the budgets, which bound every input),
the sizes of its outputs as they are made, and a few counts that stop a
scenario earlier, while loading. Past a limit the run stops with status 2
and a message naming the limit, its option and where it was crossed. The
defaults keep a run within 8 GiB and five minutes on the machine they were
measured on (docs/performance.md).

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

// Thrown when a write to standard output failed during the run, which then
// ends; finishStandardOutput() names the failure.
struct StandardOutputFailed {};

// The names of the scenario's callbacks, at the start and added by steps.
std::vector<std::string_view> callbackNames(Scenario const& scenario) {
  // The views point into the scenario's own strings, so the list may be used only while the
  // scenario is alive and unmoved. A name that is added again after its removal appears twice,
  // which does no harm to a search.
  std::vector<std::string_view> names;
  for (Scenario::Callback const& callback : scenario.callbacks)
    names.push_back(callback.name);
  // Removals are not looked at: a callback that a step takes out of the pool still counts as a
  // name of the scenario, since it had a part in earlier steps.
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
                                   "--max-trace-bytes",
                                   "--max-html-bytes",
                                   "--max-dot-bytes",
                                   "--max-edges",
                                   "--max-memory-bytes",
                                   "--max-cpu-seconds"};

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
  // CLI11 keeps references to these variables and writes to them while parsing, so they are
  // declared before the options and outlive the parse. An option that is not given leaves the
  // initial value, and a file name or --explain name left empty is read below as not requested.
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
  // The check runs during parsing, so a FILE it refuses ends in the ParseError handler, before the
  // scenario is read.
  app.add_option("--dot", dotFile,
                 "Write the dependency graph after the last step to FILE as Graphviz DOT "
                 "(- prints it alone on standard output)")
      ->type_name("FILE")
      ->check(outputFileProblem);
  app.add_option("--html", htmlFile,
                 "Write a report to FILE as one self-contained HTML page: the description, "
                 "every step's trace and its dependency graph (- prints it alone on standard "
                 "output)")
      ->type_name("FILE")
      ->check(outputFileProblem);
  app.add_option("--record", recordFile,
                 "Record every call between the host and the plug-in, with the library's log, to "
                 "FILE as a host tape (docs/tape.md; - prints it alone on standard output)")
      ->type_name("FILE")
      ->check(outputFileProblem);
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
  // The default shown in the help is read from the variable at this point, so it must already hold
  // its initial value, 0. Values outside 0 to 5 fail the parse.
  app.add_option("-v,--verbosity", verbosity,
                 "The logger's verbosity: 0 shows no log lines, 5 all of the library's")
      ->check(CLI::Range(0, 5))
      ->capture_default_str();
  // The limits that act while loading, such as the depth or the number of steps, may be combined
  // with --check. Those that act only during a run, namely the trace, html, dot and edge limits,
  // are also listed in kRunOptions and refused with it.
  ScenarioLimits limits;
  addLimitOption(app, "input-bytes", limits.inputBytes, "Read at most N bytes of the scenario");
  addLimitOption(app, "depth", limits.depth, "Accept arrays and objects nested at most N deep");
  addLimitOption(app, "path-levels", limits.pathLevels, "Accept paths and patterns of at most N levels");
  addLimitOption(app, "objects", limits.objects,
           "Accept at most N objects in the model (the declared ones and those above them)");
  addLimitOption(app, "callbacks", limits.callbacks,
           "Accept at most N callbacks (those before the first step and those steps add)");
  addLimitOption(app, "list-elements", limits.listElements,
           "Accept at most N elements of list and triplet values in the whole scenario");
  addLimitOption(app, "steps", limits.steps, "Accept at most N steps");
  addLimitOption(app, "trace-bytes", limits.traceBytes,
                 "Stop before the trace on standard output passes N bytes, counted as the run "
                 "writes it");
  addLimitOption(app, "html-bytes", limits.htmlBytes,
                 "Stop before the --html report passes N bytes, counted as the run goes");
  addLimitOption(app, "dot-bytes", limits.dotBytes,
                 "Stop before the --dot graph passes N bytes, counted as it is made");
  addLimitOption(app, "edges", limits.edges,
                 "Stop before the dependency graph passes N edges, counted as the run goes");
  // Like the limits, the budgets start from their defaults and are changed only by parsing, so
  // they are not to be read before it.
  RunBudgets budgets;
  addBudgetOptions(app, budgets);
  app.set_version_flag("--version", std::string("vorn_scenario_runner ") + VORN_VERSION);
  app.footer(kFooter);
  try {
    app.parse(argc, argv);
  } catch (CLI::ParseError const& error) {
    // CLI11 reports --help and --version as parse errors too, with status 0 and their text on the
    // first stream. Real errors go to the second stream, which is held here because they can quote
    // arguments that have to be escaped before they reach the terminal.
    std::ostringstream message;
    int const status = app.exit(error, out, message);
    writeEscapedLines(message.str(), err);
    // CLI11's own error codes lie above 100 and mean nothing to callers of this tool, so each
    // status but 0 becomes kExitBadInput. Help text is output as well, so a failure to write it is
    // still reported.
    return finishStandardOutput(status == 0 ? kExitSuccess : kExitBadInput, out, err);
  }

  if (check) {
    // The count is of appearances on the command line, not of changed values, so --verbosity 0 is
    // refused as well. The first match in table order is the one named: with both --html and
    // --json given, that is --json. Each name in the table must be a registered option, because
    // CLI11 throws for one it does not know.
    for (char const* option : kRunOptions) {
      if (app.count(option) > 0) {
        err << "--check and " << option
            << " cannot go together: --check does not run the scenario\n";
        return finishStandardOutput(kExitBadInput, out, err);
      }
    }
  }

  // Made before loading, so that reading the scenario counts against the budgets, and outside the
  // try block, so that it still exists in the handler that lifts it.
  RunBudget budget(budgets.memoryBytes, budgets.cpuSeconds,
                   lateBudgetMessage(escapeForTerminal(scenarioFileName(scenarioFile)), budgets));
  // Where a budget was passed: while loading, at a step, or after the last.
  bool loaded = false;
  // Kept outside the try block for the bad_alloc handler: by then the scenario has been moved away
  // or destroyed, and its number of steps could no longer be asked for.
  std::size_t stepCount = 0;
  std::size_t stepsDone = 0;

  try {
    Scenario scenario = loadScenarioFile(scenarioFile, limits);
    loaded = true;
    stepCount = scenario.steps.size();
    for (std::string const& warning : scenario.warnings)
      err << warning << "\n";
    // Checked after the loop, so that every warning is printed, not only the first. It comes
    // before the --check exit, so --check --strict also gives 2 for a scenario with warnings.
    if (strict && !scenario.warnings.empty())
      return 2;
    if (!explain.empty()) {
      // The views borrow from the scenario, which is moved into the run further down. They are
      // used up within this block.
      std::vector<std::string_view> const names = callbackNames(scenario);
      if (std::find(names.begin(), names.end(), explain) == names.end()) {
        // The name is shortened first and escaped afterwards: excerpt() counts the bytes as given,
        // and cutting escaped text could split an escape sequence.
        err << escapeForTerminal(scenarioFileName(scenarioFile))
            << ": --explain: the scenario has no callback named \""
            << escapeForTerminal(excerpt(explain)) << "\"" << didYouMean(explain, names) << "\n";
        return 2;
      }
    }
    if (check)
      return finishStandardOutput(kExitSuccess, out, err);
    // Every output is found, and checked against the others, before the
    // run; all are written at its end.
    OutputFiles outputs(scenarioFile);
    // The emptiness test comes first, so an option that was not given is never registered. A true
    // result means that FILE is standard output, which then belongs to this output alone.
    bool const dotAlone = !dotFile.empty() && outputs.add("--dot", dotFile);
    bool const htmlAlone = !htmlFile.empty() && outputs.add("--html", htmlFile);
    bool const recordAlone = !recordFile.empty() && outputs.add("--record", recordFile);
    bool const html = !htmlFile.empty();
    // Each choice below tests the outputs in the same order, so that option, file and noun match.
    // For --json --html - they are "--html ", the name "-" and "the report".
    if (json && (dotAlone || htmlAlone || recordAlone)) {
      char const* const option = dotAlone ? "--dot " : htmlAlone ? "--html " : "--record ";
      std::string const& file = dotAlone ? dotFile : htmlAlone ? htmlFile : recordFile;
      char const* const what = dotAlone ? "the graph" : htmlAlone ? "the report" : "the tape";
      err << "--json and " << option << escapeForTerminal(excerpt(file))
          << " cannot go together: both print on standard output, where only one may; write "
          << what << " to a file, or leave out --json\n";
      return 2;
    }
    // An output that prints alone silences the trace, which would otherwise mix with it on the
    // same stream. The combination with JSON has been refused above, so the order of these tests
    // hides no request.
    TraceWriter::Format const format = dotAlone || htmlAlone || recordAlone
                                           ? TraceWriter::Format::kNone
                                       : json ? TraceWriter::Format::kJson
                                              : TraceWriter::Format::kText;
    std::optional<TraceExplain> explained;
    if (!explain.empty())
      explained.emplace(explain);
    TraceWriter writer(out, format, scenario.description, limits.traceBytes,
                       scenarioFileName(scenarioFile), allAffected);
    std::optional<HtmlReport> report;
    if (html)
      report.emplace("Scenario report", scenario.description, limits.htmlBytes,
                     scenarioFileName(scenarioFile));
    // The tape is held in memory, as the other outputs are.
    std::ostringstream tape;
    // Declared after the stream it writes to, so that it is destroyed before it. The tape has no
    // size limit of its own, hence the largest size_t; being held in memory, it falls under the
    // memory budget.
    std::optional<TapeWriter> recorder;
    if (!recordFile.empty())
      recorder.emplace(tape, std::numeric_limits<std::size_t>::max());
    // The graph after the last step is drawn only for --dot.
    std::string drawn;
    Progress progress(err, showsProgress(errDescriptor), scenarioFileName(scenarioFile),
                      scenario.steps.size());
    // Counts the steps shown or being shown, while stepsDone counts those whose trace has been
    // flushed. During the third step they are 3 and 2.
    std::size_t stepNumber = 0;
    // The scenario is moved from here on: its description, callback names and step count have been
    // taken above, and nothing below may read it. The two lambdas write to locals of this function
    // by reference, so these must outlive the call.
    runScenario(
        std::move(scenario), verbosity,
        [&](Trace::Step const& step, DependencyGraph const& graph) {
          ++stepNumber;
          if (report)
            progress.at(stepNumber, "laying out its picture for the report");
          // A budget found to be passed here is placed at this step, since stepsDone does not
          // count it yet, and nothing of the step's trace has been written.
          checkBudget();
          showStep(step, graph, explained ? &*explained : nullptr, report ? &*report : nullptr,
                   writer);
          // The step's trace is held in the stream's buffer until the line
          // is cleared, then goes out whole: standard output is flushed at
          // the end of each step.
          progress.clear();
          // The stream's state tells of a failed write reliably only once the buffer has been
          // pushed out. Throwing leaves runScenario() at once, so that a long run does not go on
          // computing steps that nobody can receive.
          out.flush();
          if (!out)
            throw StandardOutputFailed();
          // Counted only after the flush, so that a failure while the step is shown or written
          // still names this step.
          ++stepsDone;
          progress.at(stepNumber);
        },
        [&](DependencyGraph const& graph) {
          // The runner hands over the last graph whether or not --dot was given, so the cost of
          // drawing it is avoided here.
          if (dotFile.empty())
            return;
          // With --explain the graph is narrowed before it is drawn, so the byte limit applies to
          // the smaller graph. A large graph can pass the limit whole and still fit when
          // explained.
          std::optional<std::string> dot =
              graphDot(explained ? explained->graph(graph) : graph, limits.dotBytes);
          if (!dot)
            throw ScenarioError(scenarioFileName(scenarioFile), "after the last step",
                                "the --dot graph would have more than the limit of " +
                                    std::to_string(limits.dotBytes) + " bytes (--max-dot-bytes)");
          drawn = std::move(*dot);
        },
        checkHost, limits, scenarioFileName(scenarioFile), recorder ? &*recorder : nullptr,
        recorder ? &recorder->logSink() : nullptr);
    if (recorder) {
      // The tape has to be finished before its text is taken from the stream in either branch
      // below.
      recorder->finish();
      if (recordAlone)
        out << tape.str();
      else
        outputs.setContent("--record", tape.str());
    }
    progress.clear();
    // Printed only now, after the last step, so a run that fails on the way leaves no partial
    // graph on standard output. The file variant is only handed over here and reaches the disk in
    // commit().
    if (dotAlone)
      out << drawn;
    else if (!dotFile.empty())
      outputs.setContent("--dot", drawn);
    if (htmlAlone)
      out << report->page();
    else if (html)
      outputs.setContent("--html", report->page());
    // Must come before commit(), whose callback flushes the stream: whatever the trace still has
    // to write at its end needs to be in the stream by then.
    writer.finish();
    return outputs.commit([&] { return finishStandardOutput(kExitSuccess, out, err); });
  } catch (StandardOutputFailed const&) {
    // Success is passed because the run itself did not fail. The stream is already in a failed
    // state, from which the call derives the message and the status to return.
    return finishStandardOutput(kExitSuccess, out, err);
  } catch (OutputConflict const& error) {
    err << escapeForTerminal(error.what()) << "\n";
    return kExitBadInput;
  } catch (OutputError const& error) {
    err << escapeForTerminal(error.what()) << "\n";
    return finishFailedRun(kExitOutputFailed, out);
  } catch (ScenarioError const& error) {
    // Printed without escaping, unlike the texts in the neighbouring handlers, because
    // ScenarioError escapes the file and the place when it is built and expects its problem text
    // to be escaped already.
    err << error.message() << "\n";
    return finishFailedRun(kExitBadInput, out);
  } catch (std::bad_alloc const&) {
    // A budget passed (the plug-in or the host may have thrown a
    // std::bad_alloc of their own for it), or memory ran out indeed.
    std::optional<BudgetExhausted> const refusal = budgetRefusal();
    // Lifted before any message is put together, since the strings below allocate memory and could
    // be refused in turn. The refusal is read first, while the budget is still in force.
    budget.lift();
    // No budget refused anything, so the machine really ran out of memory. That is a failure of
    // the run with its own status, not bad input.
    if (!refusal) {
      err << escapeForTerminal(scenarioFile) << ": the run failed: out of memory\n";
      return finishFailedRun(kExitFailure, out);
    }
    // The step named is the one after the last that was flushed. With 5 steps, 2 done gives "step
    // 3", and 5 done gives "after the last step", as when the graph is being drawn. While loading
    // there is no step to name.
    std::string const place = !loaded ? ""
                              : stepsDone < stepCount ? "step " + std::to_string(stepsDone + 1)
                                                      : "after the last step";
    // Built but not thrown, only to give the message the same form and escaping as other scenario
    // errors.
    err << ScenarioError(scenarioFileName(scenarioFile), place, budgetProblem(*refusal, budgets))
               .message()
        << "\n";
    return finishFailedRun(kExitBadInput, out);
  } catch (std::exception const& error) {
    // This handler stands last because ScenarioError and std::bad_alloc also derive from
    // std::exception and would otherwise end here with the wrong status. The exception's text may
    // come from the library or the plug-in, so it is escaped.
    err << escapeForTerminal(scenarioFile)
        << ": the run failed: " << escapeForTerminal(error.what()) << "\n";
    return finishFailedRun(kExitFailure, out);
  }
}
