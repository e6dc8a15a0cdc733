// The run's budgets as the tools' operator new (CountingNew.cpp, linked
// into this binary) and checkBudget() keep them: a refusal is a failed
// allocation, never a host failure; what is freed comes back; the time
// budget refuses the next allocation once and every check after.
#include "tools/frame/RunBudget.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kNoTime = 1000000;

double processorSeconds() {
  struct timespec now {};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Allocates `bytes` through the global operator new and frees them again.
void allocate(std::size_t bytes) {
  std::unique_ptr<char[]> memory(new char[bytes]);
  memory[0] = 1;
}

// Whether operator new is CountingNew.cpp's: valgrind puts its own in
// place of every program's.
bool counting() {
  std::size_t const before = bytesHeld();
  char* volatile probe = new char[100];
  bool const counted = bytesHeld() != before;
  delete[] probe;
  return counted;
}

class RunBudgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!counting())
      GTEST_SKIP() << "operator new is not the tools' own here";
  }
};

TEST_F(RunBudgetTest, AnAllocationPastTheMemoryBudgetIsRefusedAsAFailedAllocation) {
  RunBudget budget(bytesHeld() + kMiB, kNoTime, "");
  bool refused = false;
  try {
    allocate(2 * kMiB);
  } catch (std::runtime_error const&) {
    ADD_FAILURE() << "a refusal must not be a runtime_error, which node creation turns into "
                     "\"no node\"";
  } catch (std::bad_alloc const& failed) {
    refused = true;
    auto const* exhausted = dynamic_cast<BudgetExhausted const*>(&failed);
    ASSERT_NE(exhausted, nullptr);
    EXPECT_EQ(exhausted->kind(), BudgetExhausted::Kind::kMemory);
    EXPECT_EQ(exhausted->asked(), 2 * kMiB);
    EXPECT_LE(exhausted->held(), budget.memoryBytes());
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(::operator new(2 * kMiB, std::nothrow), nullptr);
  // Only what would pass the budget is refused...
  EXPECT_NO_THROW(allocate(1000));
  // ... but the refusal is kept for the checks between steps.
  ASSERT_TRUE(budgetRefusal().has_value());
  EXPECT_EQ(budgetRefusal()->kind(), BudgetExhausted::Kind::kMemory);
  EXPECT_THROW(checkBudget(), BudgetExhausted);

  budget.lift();
  EXPECT_NO_THROW(allocate(2 * kMiB));
  EXPECT_NO_THROW(checkBudget());
  EXPECT_FALSE(budgetRefusal().has_value());
}

TEST_F(RunBudgetTest, WhatIsFreedComesBackToTheBudget) {
  std::size_t const before = bytesHeld();
  char* const memory = new char[kMiB];
  EXPECT_GE(bytesHeld(), before + kMiB);
  delete[] memory;
  EXPECT_EQ(bytesHeld(), before);
  // Within a budget of one more MiB, a MiB can be taken and given back
  // again and again.
  RunBudget budget(bytesHeld() + kMiB + 4096, kNoTime, "");
  for (int i = 0; i < 100; ++i)
    EXPECT_NO_THROW(allocate(kMiB));
  EXPECT_NO_THROW(checkBudget());
}

TEST_F(RunBudgetTest, TheTimeBudgetRefusesTheNextAllocationOnceAndEveryCheckAfter) {
  double const start = processorSeconds();
  RunBudget budget(std::size_t{1} << 40, 1, "");
  bool refused = false;
  // Allocates until refused; 60 s of processor time bound the loop should
  // the timer never fire.
  while (!refused && processorSeconds() < start + 60) {
    try {
      allocate(64);
    } catch (BudgetExhausted const& exhausted) {
      refused = true;
      EXPECT_EQ(exhausted.kind(), BudgetExhausted::Kind::kTime);
      EXPECT_GE(exhausted.seconds(), 1.0);
    }
  }
  ASSERT_TRUE(refused);
  EXPECT_NO_THROW(allocate(64));
  EXPECT_THROW(checkBudget(), BudgetExhausted);
  budget.lift();
  EXPECT_NO_THROW(checkBudget());
}

// A run that goes on past its time budget without allocating or checking
// is ended by the signal handler kGraceSeconds later, with the message on
// standard error and status 2. In a child process, which it ends.
TEST_F(RunBudgetTest, ARunThatNeitherAllocatesNorChecksIsEndedAfterItsGraceTime) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  pid_t const child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(ends[1], STDERR_FILENO);
    RunBudget const budget(std::size_t{1} << 40, 1, "late: the run took too long\n");
    // Spins without allocating, for 3 * kGraceSeconds at most.
    double const start = processorSeconds();
    while (processorSeconds() < start + 3 * kGraceSeconds) {
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string said;
  char buffer[256];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(said, "late: the run took too long\n");
}

}  // namespace
