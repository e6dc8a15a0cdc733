#ifndef VORN_TOOLS_FRAME_RUN_BUDGET_H_
#define VORN_TOOLS_FRAME_RUN_BUDGET_H_

#include <cstddef>
#include <new>
#include <optional>
#include <string>

// The memory and the processor time one run of a tool may take, measured
// directly rather than through counts of what the input asks for.
//
// Memory: the bytes that the global operator new has handed out and not
// yet taken back, counted where they are allocated (CountingNew.cpp, which
// replaces operator new and delete in the tool executables; a program that
// does not link it counts nothing). An allocation that would take them past
// the budget is refused before it is made: operator new throws
// BudgetExhausted, a std::bad_alloc, as a failed allocation would, so the
// plug-in and the host treat it as one (no host failure, no "no node"); the
// nothrow forms return null.
//
// Code that catches a std::bad_alloc and goes on (a stream that sets its
// badbit, a logger that drops a line) would let a run go on after a
// refusal with something missing: checkBudget(), which the tools call
// between steps and host calls and before they print what a step did,
// throws BudgetExhausted from the first refusal on, so no such step is
// shown.
//
// Processor time: the process's user and system time, from the budget's
// start (a tool makes its budget as it starts). When it passes the budget,
// the next allocation throws BudgetExhausted once, and checkBudget() throws
// it from then on. A run still going kGraceSeconds of processor time later
// is ended from the signal handler: its temporary output files are removed,
// `lateMessage` is written to standard error and the process exits with
// status 2.
//
// Not thread-safe: the tools allocate on one thread. A second thread
// allocating at the same time may make the count of bytes held lose some.

// What passed a budget: thrown by operator new and checkBudget().
class BudgetExhausted : public std::bad_alloc {
 public:
  enum class Kind { kMemory, kTime };

  BudgetExhausted(Kind kind, std::size_t held, std::size_t asked, double seconds) noexcept
      : kind_(kind), held_(held), asked_(asked), seconds_(seconds) {}

  Kind kind() const noexcept { return kind_; }
  // kMemory: the bytes held when the allocation of `asked` bytes was refused.
  std::size_t held() const noexcept { return held_; }
  std::size_t asked() const noexcept { return asked_; }
  // kTime: the processor time spent since the budget began, when it was
  // found passed.
  double seconds() const noexcept { return seconds_; }

  char const* what() const noexcept override;

 private:
  Kind kind_;
  std::size_t held_;
  std::size_t asked_;
  double seconds_;
};

// Processor time that a run past its time budget may still take before the
// signal handler ends it.
inline constexpr unsigned kGraceSeconds = 30;

// Counts against the budgets while it lives. At most one at a time.
class RunBudget {
 public:
  // Starts refusing allocations past `memoryBytes` held and counting the
  // processor time against `cpuSeconds` (its timer is armed here). Throws
  // std::system_error when the timer cannot be made.
  RunBudget(std::size_t memoryBytes, std::size_t cpuSeconds, std::string lateMessage);

  // Lifts both budgets and disarms the timer.
  ~RunBudget();

  RunBudget(RunBudget const&) = delete;
  RunBudget& operator=(RunBudget const&) = delete;

  // Lifts both budgets, so that the tool may report what passed one.
  void lift() noexcept;

  // The budgets' limits, for messages.
  std::size_t memoryBytes() const { return memoryBytes_; }
  std::size_t cpuSeconds() const { return cpuSeconds_; }

 private:
  std::size_t memoryBytes_;
  std::size_t cpuSeconds_;
  bool lifted_ = false;
};

// Throws BudgetExhausted when the processor time of a live RunBudget is
// past it or an allocation was refused since it began; does nothing else.
void checkBudget();

// The last allocation refused or the time found passed since the live
// RunBudget began, if any: what a tool reports when it catches a
// std::bad_alloc that the plug-in or the host may have thrown anew.
std::optional<BudgetExhausted> budgetRefusal();

// The bytes operator new has handed out and not taken back (0 without
// CountingNew.cpp).
std::size_t bytesHeld();

namespace runBudgetDetail {
// For CountingNew.cpp: whether `bytes` more may be allocated; when not,
// notes the refusal and returns it. noexcept, no allocation.
std::optional<BudgetExhausted> refuse(std::size_t bytes) noexcept;
// Counts `bytes` handed out (positive) or taken back.
void count(std::ptrdiff_t bytes) noexcept;
}  // namespace runBudgetDetail

#endif  // VORN_TOOLS_FRAME_RUN_BUDGET_H_
