/*
 * Reads the limit options, words the messages for a spent budget and settles the exit status once
 * output is flushed. Parsing writes straight into the caller's RunBudgets, and the message
 * builders take the limits they quote from that struct, not from the exception. A failed flush
 * reaches the exit status through errno.
 */
#include "tools/frame/ToolFrame.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "tools/scenario/TerminalEscape.h"

namespace {

// `text` as a count from 1 to the largest std::size_t, written in decimal
// digits alone, or none when it is not one.
std::optional<std::size_t> limitValue(std::string const& text) {
  // The largest value has digits10 + 1 digits, 20 for a 64-bit std::size_t, so longer text is
  // refused unread, even when only leading zeros make it long.
  if (text.empty() || text.size() > std::numeric_limits<std::size_t>::digits10 + 1)
    return std::nullopt;
  std::size_t value = 0;
  for (char const digit : text) {
    if (digit < '0' || digit > '9')
      return std::nullopt;
    std::size_t const next = static_cast<std::size_t>(digit - '0');
    // Tests before multiplying, since unsigned overflow would wrap silently. With 64 bits, a value
    // of 1844674407370955161 may still take the digit 5 but not 6.
    if (value > (std::numeric_limits<std::size_t>::max() - next) / 10)
      return std::nullopt;
    value = value * 10 + next;
  }
  if (value == 0)
    return std::nullopt;
  return value;
}

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string timeProblem(RunBudgets const& budgets) {
  return "the run took more than the limit of " + std::to_string(budgets.cpuSeconds) +
         " s of processor time (--max-cpu-seconds)";
}

}  // namespace

// The callback holds `limit` by reference, so it must outlive the parsing. default_str() only sets
// the text that help shows, so `limit` must already hold its default here.
void addLimitOption(CLI::App& app, std::string const& name, std::size_t& limit,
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

std::string outputFileProblem(std::string const& name) {
  return name.empty() ? std::string("the file name is empty") : std::string();
}

void addBudgetOptions(CLI::App& app, RunBudgets& budgets) {
  addLimitOption(app, "memory-bytes", budgets.memoryBytes,
                 "Stop before the run holds more than N bytes of memory, counted as it allocates");
  addLimitOption(app, "cpu-seconds", budgets.cpuSeconds,
                 "Stop once the run has taken more than N seconds of processor time");
}

std::string budgetProblem(BudgetExhausted const& exhausted, RunBudgets const& budgets) {
  if (exhausted.kind() == BudgetExhausted::Kind::kTime)
    return timeProblem(budgets) + ": " + seconds(exhausted.seconds()) + " s spent";
  return "the run would hold more than the limit of " + std::to_string(budgets.memoryBytes) +
         " bytes of memory (--max-memory-bytes): " + std::to_string(exhausted.held()) +
         " bytes held, " + std::to_string(exhausted.asked()) + " more asked";
}

// Ends with its own newline and is built ahead, because the signal handler writes the bytes as
// they are and may not allocate.
std::string lateBudgetMessage(std::string const& who, RunBudgets const& budgets) {
  return who + ": " + timeProblem(budgets) + ", and did not stop within " +
         std::to_string(kGraceSeconds) + " s more\n";
}

int finishStandardOutput(int status, std::ostream& out, std::ostream& err) {
  // The stream's state counts too: an earlier write may have failed though this last flush
  // succeeds.
  if (out.rdbuf()->pubsync() == 0 && out)
    return status;
  int const error = errno;
  if (error == EPIPE)
    return kExitBrokenPipe;
  err << "standard output: cannot write: " << std::strerror(error) << "\n";
  return kExitOutputFailed;
}

int finishFailedRun(int status, std::ostream& out) {
  out.rdbuf()->pubsync();
  return status;
}

// Splits before escaping, so the text's own line breaks stay breaks. A last line without one gains
// it, and empty text writes nothing.
void writeEscapedLines(std::string const& text, std::ostream& err) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    err << escapeForTerminal(line) << "\n";
}
