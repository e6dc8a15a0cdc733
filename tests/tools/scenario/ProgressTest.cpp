// The progress line of a long run: shown on a terminal only, and only once
// the run has lasted about a second; erased for other output and at the
// end.
#include "tools/scenario/Progress.h"

#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

// A clock that the test moves.
struct FakeClock {
  TimePoint now{};
  // The returned function holds a pointer to this clock, so the clock must outlive the Progress
  // that uses it and must not be moved; the tests declare it first.
  Progress::Clock function() {
    return [this] { return now; };
  }
};

TEST(ProgressTest, NothingShowsForARunShorterThanTheDelay) {
  FakeClock clock;
  std::ostringstream out;
  {
    Progress progress(out, true, "s.json", 3, clock.function());
    // The updates come at 300, 600 and 900 ms, all before the delay is over. The inner scope ends
    // `progress` before the output is checked, so its end must write nothing either.
    for (std::size_t step = 1; step <= 3; ++step) {
      clock.now += milliseconds(300);
      progress.clear();
      progress.at(step);
    }
  }
  EXPECT_EQ(out.str(), "");
}

TEST(ProgressTest, ALongRunShowsStepsDoneOfHowManyAndErasesTheLineAtTheEnd) {
  FakeClock clock;
  std::ostringstream out;
  {
    // The newline in the name is shown as `\n` in two characters, which keeps the progress on one
    // line.
    Progress progress(out, true, "s\n.json", 40, clock.function());
    clock.now += kProgressDelay;
    progress.at(7);
    clock.now += milliseconds(10);
    progress.at(8);                                           // within the interval: not drawn
    progress.at(8, "laying out its picture for the report");  // a new activity: drawn at once
    // The interval runs from the last drawing, and reaching it exactly is enough to draw again.
    clock.now += kProgressInterval;
    progress.at(9);
  }
  // Each drawing returns to the line's start and erases what remains to its right, so a shorter
  // text leaves no tail of a longer one. The last pair is written when `progress` is destroyed.
  EXPECT_EQ(out.str(),
            "\rs\\n.json: step 7 of 40\x1b[K"
            "\rs\\n.json: step 8 of 40, laying out its picture for the report\x1b[K"
            "\rs\\n.json: step 9 of 40\x1b[K"
            "\r\x1b[K");
}

TEST(ProgressTest, ALineClearedForOtherOutputIsDrawnAgainAtTheNextUpdate) {
  FakeClock clock;
  std::ostringstream out;
  Progress progress(out, true, "s.json", 2, clock.function());
  clock.now += kProgressDelay;
  progress.at(1);
  progress.clear();
  progress.clear();  // nothing drawn: nothing to erase
  // The clock hasn't moved since step 1 was drawn, so clearing also lifts the wait for the
  // interval.
  progress.at(2);
  // `progress` is still alive here, so the expected text has no final erasure.
  EXPECT_EQ(out.str(), "\rs.json: step 1 of 2\x1b[K\r\x1b[K\rs.json: step 2 of 2\x1b[K");
}

TEST(ProgressTest, NothingShowsWhenNotShownHoweverLongTheRun) {
  FakeClock clock;
  std::ostringstream out;
  {
    Progress progress(out, false, "s.json", 2, clock.function());
    clock.now += 10 * kProgressDelay;
    progress.at(1);
    progress.clear();
  }
  EXPECT_EQ(out.str(), "");
}

TEST(ProgressTest, ProgressShowsOnATerminalOnlyNotOnAPipeOrAFile) {
  int terminal = -1;
  int follower = -1;
  ASSERT_EQ(::openpty(&terminal, &follower, nullptr, nullptr, nullptr), 0);
  // The follower end of the pair is a terminal to the process that writes to it.
  EXPECT_TRUE(showsProgress(follower));
  ::close(terminal);
  ::close(follower);

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  EXPECT_FALSE(showsProgress(pipe[1]));
  ::close(pipe[0]);
  ::close(pipe[1]);

  // mkstemp() writes the chosen name over the X's, so this must be a writable array.
  char name[] = "/tmp/vorn-progress-XXXXXX";
  int const file = ::mkstemp(name);
  ASSERT_GE(file, 0);
  EXPECT_FALSE(showsProgress(file));
  ::close(file);
  ::unlink(name);

  // A descriptor that isn't open counts as no terminal.
  EXPECT_FALSE(showsProgress(-1));
}

}  // namespace
