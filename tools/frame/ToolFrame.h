#ifndef VORN_TOOLS_FRAME_TOOL_FRAME_H_
#define VORN_TOOLS_FRAME_TOOL_FRAME_H_

#include <cstddef>
#include <ostream>
#include <string>

#include "tools/frame/RunBudget.h"

namespace CLI {
class App;
}

// What the scenario runner and the tape replayer share of their command
// line: the exit statuses, the --max-* options and the run's budgets, how
// standard output is finished, and how messages reach the terminal.

// The exit statuses both tools give; each tool's --help says what 1 means
// for it.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kExitOutputFailed = 3;
// 128 + SIGPIPE: the status a shell reports for a run that SIGPIPE ended.
inline constexpr int kExitBrokenPipe = 141;

// The run's budgets (RunBudget.h), set by --max-memory-bytes and
// --max-cpu-seconds. The defaults keep a run within 8 GiB and five minutes
// on the project's machine (24 GiB): 6 GiB of what operator new hands out
// leaves 2 GiB for what it does not see (the allocator's own overhead and
// free lists, Graphviz's malloc, the stacks and the code), and 4 minutes of
// processor time leave the final write and kGraceSeconds within five
// (docs/performance.md measures both).
struct RunBudgets {
  std::size_t memoryBytes = std::size_t{6} << 30;
  std::size_t cpuSeconds = 240;
};

// Adds the option --max-NAME N, which sets `limit` to N, a whole number
// from 1 to the largest std::size_t written in decimal digits alone (else a
// usage error), with `limit`'s value as the default --help shows.
void addLimitOption(CLI::App& app, std::string const& name, std::size_t& limit,
                    std::string const& description);

// Adds --max-memory-bytes and --max-cpu-seconds, which set `budgets`.
void addBudgetOptions(CLI::App& app, RunBudgets& budgets);

// The check of an option that names an output file, for CLI11's check():
// the problem with `name`, or empty when there is none. No file has the
// empty name.
std::string outputFileProblem(std::string const& name);

// What passed a budget, as a message's problem: "the run would hold more
// than the limit of N bytes of memory (--max-memory-bytes): H bytes held,
// A more asked" or "the run took more than the limit of N s of processor
// time (--max-cpu-seconds): S s spent".
std::string budgetProblem(BudgetExhausted const& exhausted, RunBudgets const& budgets);

// The message RunBudget's signal handler writes when a run outlives its
// time budget by kGraceSeconds: `who` (escaped), then the problem.
std::string lateBudgetMessage(std::string const& who, RunBudgets const& budgets);

// Flushes `out` and returns `status` when everything written reached it. A
// closed pipe (EPIPE, when SIGPIPE is ignored) ends the run quietly with
// kExitBrokenPipe, as git does; any other failure is named on `err` as
// "standard output: cannot write: REASON" (errno when the flush failed, as
// DescriptorBuffer keeps it) and gives kExitOutputFailed.
int finishStandardOutput(int status, std::ostream& out, std::ostream& err);

// Returns `status` for a run that failed, once what it printed before has
// reached `out`; a failure to write it changes nothing, the run having
// failed already.
int finishFailedRun(int status, std::ostream& out);

// Writes `text`, which may quote the command line or come from any
// outside source, to `err` line by line, each through escapeForTerminal().
void writeEscapedLines(std::string const& text, std::ostream& err);

#endif  // VORN_TOOLS_FRAME_TOOL_FRAME_H_
