#ifndef VORN_TOOLS_SCENARIO_SCENARIO_COMMAND_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_COMMAND_H_

#include <ostream>

// The scenario runner's command line: reads the scenario file named in
// `argv` ("-" reads standard input, named "<stdin>" in messages), runs it on
// the reference host and prints the trace to `out`, as text or with --json
// as one JSON document; --dot FILE writes the dependency graph after the
// last step to FILE (GraphDot), --html FILE the HTML report (HtmlReport),
// --record FILE the host tape of the run with the library's log
// (TapeWriter), all through OutputFiles; a FILE that names standard output ("-",
// /dev/stdout, /dev/fd/1, /proc/self/fd/1) prints the graph or the page
// alone to `out` instead of the trace; --explain NAME limits the trace, the
// graphs and the report to the callback NAME (TraceExplain);
// --all-affected prints every callback's affected parameters at every step;
// --version prints the project's version; --help explains the options.
//
// Returns the exit status, as the --help text lists the statuses (its
// "Exit status:" block in ScenarioCommand.cpp is where they are written;
// the docs and the man page follow it), with a message on `err` naming the
// file and the place or the reason, in which all text from outside (the
// command line, the scenario, the library's exception texts) goes through
// escapeForTerminal().
// The --max-* options set the ScenarioLimits and the RunBudgets; a run past
// a budget (a BudgetExhausted, or any std::bad_alloc while a budget refused
// something) stops with 2 and a message naming the budget's option.
//
// The trace goes to `out` step by step as the run produces it, flushed at the
// end of each step, so that it is
// never held whole (--html holds the report's page, made step by step):
// a run that fails (with 1, 2 or 3) after its first step leaves the steps
// before it on `out` (with --json, a document that is cut short and not
// valid JSON). A run that fails while loading, or at its first step, writes
// nothing to `out`. The --dot and --html outputs are found and checked
// before the run (OutputFiles::add()), so that one that cannot be written
// or names a file in use fails the run before any of the trace; their
// content is held in memory and written only when the whole run succeeded,
// after `out` was flushed: a failure of `out` or of any output changes no
// file (OutputFiles::commit()).
//
// Everything written to `out` is checked: `out` is flushed with pubsync()
// at the end, and when that or the stream fails, errno at that moment is
// taken as the reason (DescriptorBuffer keeps it so). EPIPE (a closed pipe
// while SIGPIPE is ignored) gives 141, as a run ended by SIGPIPE shows in a
// shell, and no message (finishStandardOutput(), tools/frame/ToolFrame.h).
//
// With --check it reads and checks the scenario (and the --explain name)
// as a run does before its first step, and returns 0 or 2 without running
// it; the options that shape or bound a run are refused with it.
// `errDescriptor` is the descriptor that `err` writes to, or -1: when it is
// a terminal, a run longer than about a second shows its progress there
// (Progress), erased before each step's trace and at the end.
int runScenarioCommand(int argc, char const* const* argv, std::ostream& out, std::ostream& err,
                       int errDescriptor = -1);

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_COMMAND_H_
