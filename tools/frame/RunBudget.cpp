#include "tools/frame/RunBudget.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include "tools/frame/OutputFile.h"

namespace {

// What the allocator and the signal handler read: plain atomics, taken by
// nothing, so that operator new and the handler may use them.
std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_memoryLimit{std::numeric_limits<std::size_t>::max()};
// Set by the timer's first expiry; the next allocation takes it.
std::atomic<bool> g_timeUpForAllocation{false};
// Set by the timer's first expiry, for checkBudget().
std::atomic<bool> g_timeUp{false};
std::atomic<int> g_expiries{0};
// Whether a RunBudget lives: the handler stays installed, and does nothing
// while none does.
std::atomic<bool> g_live{false};
// The processor time when the live RunBudget began.
double g_start = 0;
bool g_handlerInstalled = false;

// The last refusal, kept for budgetRefusal(): its kind is 0 while none.
std::atomic<int> g_refusedKind{0};
std::atomic<std::size_t> g_refusedHeld{0};
std::atomic<std::size_t> g_refusedAsked{0};

// The message the handler writes when the run outlives its grace time;
// fixed before the timer is armed.
std::string g_lateMessage;

timer_t g_timer;

double processorSeconds() {
  struct timespec now {};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

BudgetExhausted timeExhausted() {
  return BudgetExhausted(BudgetExhausted::Kind::kTime, 0, 0, processorSeconds() - g_start);
}

// The timer's signal: the first expiry marks the time as spent; the second,
// kGraceSeconds later, ends the run. Only async-signal-safe calls.
extern "C" void onProcessorTime(int) {
  if (!g_live)
    return;
  if (g_expiries.fetch_add(1) == 0) {
    g_timeUp = true;
    g_timeUpForAllocation = true;
    return;
  }
  removeTemporaryFiles();
  ssize_t const written = ::write(STDERR_FILENO, g_lateMessage.data(), g_lateMessage.size());
  static_cast<void>(written);
  ::_exit(2);
}

}  // namespace

char const* BudgetExhausted::what() const noexcept {
  return kind_ == Kind::kMemory ? "the run's memory budget is spent"
                                : "the run's processor time budget is spent";
}

RunBudget::RunBudget(std::size_t memoryBytes, std::size_t cpuSeconds, std::string lateMessage)
    : memoryBytes_(memoryBytes), cpuSeconds_(cpuSeconds) {
  g_lateMessage = std::move(lateMessage);
  g_refusedKind = 0;
  g_expiries = 0;
  g_timeUp = false;
  g_timeUpForAllocation = false;
  // The handler stays once installed (a signal of the timer may still be on
  // its way when the budget is lifted), and does nothing while no budget
  // lives.
  if (!g_handlerInstalled) {
    struct sigaction action {};
    action.sa_handler = &onProcessorTime;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGXCPU, &action, nullptr) != 0)
      throw std::system_error(errno, std::generic_category(), "the processor time budget's signal");
    g_handlerInstalled = true;
  }
  struct sigevent event {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGXCPU;
  if (::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &g_timer) != 0)
    throw std::system_error(errno, std::generic_category(), "the processor time budget's timer");
  // From now: a tool makes its budget as it starts, a test may make many
  // in one process. A budget too large for the timer is none.
  g_start = processorSeconds();
  constexpr std::size_t kLargest = std::numeric_limits<time_t>::max() / 2;
  struct itimerspec when {};
  when.it_value.tv_sec = static_cast<time_t>(cpuSeconds < kLargest ? cpuSeconds : kLargest);
  when.it_interval.tv_sec = kGraceSeconds;
  g_memoryLimit = memoryBytes;
  g_live = true;
  ::timer_settime(g_timer, 0, &when, nullptr);
}

RunBudget::~RunBudget() {
  lift();
}

void RunBudget::lift() noexcept {
  if (lifted_)
    return;
  lifted_ = true;
  g_memoryLimit = std::numeric_limits<std::size_t>::max();
  ::timer_delete(g_timer);
  g_timeUp = false;
  g_timeUpForAllocation = false;
  g_live = false;
}

void checkBudget() {
  if (g_timeUp && g_refusedKind == 0)
    g_refusedKind = static_cast<int>(BudgetExhausted::Kind::kTime) + 1;
  if (std::optional<BudgetExhausted> const refusal = budgetRefusal())
    throw *refusal;
}

std::optional<BudgetExhausted> budgetRefusal() {
  int const kind = g_refusedKind;
  if (kind == 0 || !g_live)
    return std::nullopt;
  if (kind == static_cast<int>(BudgetExhausted::Kind::kTime) + 1)
    return timeExhausted();
  return BudgetExhausted(BudgetExhausted::Kind::kMemory, g_refusedHeld, g_refusedAsked, 0);
}

std::size_t bytesHeld() {
  return g_held;
}

namespace runBudgetDetail {

std::optional<BudgetExhausted> refuse(std::size_t bytes) noexcept {
  if (g_timeUpForAllocation.load(std::memory_order_relaxed) && g_timeUpForAllocation.exchange(false)) {
    g_refusedKind = static_cast<int>(BudgetExhausted::Kind::kTime) + 1;
    return timeExhausted();
  }
  std::size_t const held = g_held.load(std::memory_order_relaxed);
  std::size_t const limit = g_memoryLimit.load(std::memory_order_relaxed);
  if (held <= limit && bytes <= limit - held)
    return std::nullopt;
  g_refusedHeld = held;
  g_refusedAsked = bytes;
  g_refusedKind = static_cast<int>(BudgetExhausted::Kind::kMemory) + 1;
  return BudgetExhausted(BudgetExhausted::Kind::kMemory, held, bytes, 0);
}

// A load and a store rather than one atomic add: the tools allocate on one
// thread, and a locked add at every allocation and release cost a twentieth
// of a large run. Should a second thread allocate at once, a count may be
// lost, never the memory.
void count(std::ptrdiff_t bytes) noexcept {
  g_held.store(g_held.load(std::memory_order_relaxed) + static_cast<std::size_t>(bytes),
               std::memory_order_relaxed);
}

}  // namespace runBudgetDetail
