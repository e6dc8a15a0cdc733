// Hosts that break a promise in ways that do not show at once, as careless
// integrators build them, run through the checking mode with the plug-in:
// each is reported with a message that names the promise, and the run goes
// on without harm. (The kit's side of each is in BrokenHostsTest; a host
// that frees its model data, in AddressSanitizerKitTest.)
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conformance/BrokenHostAdapter.h"
#include "conformance/CheckedRun.h"
#include "conformance/HostBreak.h"
#include "conformance/HostPromise.h"
#include "conformance/hostPromises.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

TEST(CarelessHostsTest, TheCheckingModeReportsEachWithItsPromiseAndTheRunGoesOn) {
  struct Case {
    char const* name;
    HostBreak broken;
    std::string breach;  // its start
  };
  Case const cases[] = {
      // Each copy would take the freed one's address; the plug-in's node
      // refers to the first, which the checks keep alive.
      {"a fresh callback at every call", HostBreak::kFreshCallbackPerCall,
       "getCallback gives for a name the callback it gave before, which the pool keeps alive "
       "while nodes refer to it: CallbackPool::getCallback(\"onPumps\") gave another callback "
       "than it gave before"},
      {"the set rewritten inside nodeChanged", HostBreak::kRewritesSetInNodeChanged,
       "changedParameters() answers the same set, unchanged, for the whole execute call: the set "
       "of the first answer had changed at the end of execute"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    BrokenHostAdapter host(c.broken);
    CheckedRun const run = runCheckedPlugIn(host);
    EXPECT_THAT(run.breach, StartsWith(c.breach));
    EXPECT_EQ(run.breachesThrown, 0);
    EXPECT_THAT(run.notices, IsEmpty());
  }
}

TEST(CarelessHostsTest, ANameThePoolListsButDoesNotGiveIsANoticeNotABreach) {
  BrokenHostAdapter host(HostBreak::kListsANameItLacks);
  CheckedRun const run = runCheckedPlugIn(host);
  EXPECT_EQ(run.breach, "");
  // Once, although the agent announces the name at each change.
  EXPECT_THAT(run.notices,
              ElementsAre("CallbackPool::getCallback(\"ghost\") gave no callback for a name the "
                          "pool listed: the agent announces it like any other, and its node "
                          "finds no callback"));
  // Nor does the kit count it as a broken promise.
  for (HostPromise const& promise : hostPromises()) {
    EXPECT_EQ(checkHostPromise(promise, [] {
                return std::make_unique<BrokenHostAdapter>(HostBreak::kListsANameItLacks);
              }),
              "")
        << promise.name;
  }
}

TEST(CarelessHostsTest, AHostThatKeepsItsPromisesGivesNeitherBreachNorNotice) {
  BrokenHostAdapter host(HostBreak::kNone);
  CheckedRun const run = runCheckedPlugIn(host);
  EXPECT_EQ(run.breach, "");
  EXPECT_THAT(run.notices, IsEmpty());
}

// A check that the host crashes fails its own promise, with advice on how
// to see where, and the kit goes on with the next promise.
TEST(CarelessHostsTest, ACheckTheHostCrashesFailsItsPromiseOnlyAndTheNextOnesStillRun) {
  HostPromise const crashing{"Crashes", "the host does not crash", [](auto const&) {
                               std::raise(SIGSEGV);
                               return std::string();
                             }};
  std::string const breach = checkHostPromise(
      crashing, [] { return std::make_unique<BrokenHostAdapter>(HostBreak::kNone); });
  EXPECT_THAT(breach, StartsWith("host promise broken: the host does not crash; the check did not "
                                 "finish: the process running it ended with "));
  EXPECT_THAT(breach, HasSubstr("AddressSanitizer"));
  for (HostPromise const& promise : hostPromises()) {
    EXPECT_EQ(checkHostPromise(promise,
                               [] { return std::make_unique<BrokenHostAdapter>(HostBreak::kNone); }),
              "")
        << promise.name;
  }
}

}  // namespace
