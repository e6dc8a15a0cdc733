#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "conformance/BrokenHostAdapter.h"
#include "conformance/HostBreak.h"
#include "conformance/HostConformanceTest.h"
#include "conformance/hostPromises.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Each broken stand-in and the one promise whose test it must fail.
struct BrokenHost {
  char const* name;
  HostBreak broken;
  char const* promise;
  char const* didInstead;  // part of the message the test must give
};

BrokenHost const kBrokenHosts[] = {
    {"selector 0 presents two entries", HostBreak::kSelectorZeroPresentsTwoEntries,
     "OwnEntrySelectorPresentsOnlyTheOwnEntry",
     "selector 0 on \"/Plant:p1/Pump:main\" presented \"/Plant:p1/Pump:main\", "
     "\"/Plant:p1/Pump:main\""},
    {"selector 0 presents the root", HostBreak::kSelectorZeroPresentsTheRoot,
     "OwnEntrySelectorPresentsOnlyTheOwnEntry",
     "selector 0 on \"/Plant:p1/Pump:main\" presented \"\""},
    {"visitors kept and applied later", HostBreak::kAppliesVisitorsLater,
     "EntriesAreAppliedBeforeApplyReturns", "the host kept 1 copies of the visitor"},
    {"selector 3 presents the object itself", HostBreak::kSelectorThreePresentsItself,
     "EntriesBelowSelectorPresentsTheObjectsBelow",
     "presented \"/Plant:p1\", which is not below it"},
    {"selector 3 presents nothing", HostBreak::kSelectorThreePresentsNothing,
     "EntriesBelowSelectorPresentsTheObjectsBelow", "presented none, without"},
    {"no object for an unknown path", HostBreak::kNoObjectForAnUnknownPath,
     "GetObjectNeverReturnsAnEmptyPointer",
     "getObject(\"/Plant:p1/Pump:nowhere\") returned an empty pointer"},
    {"no entries for an unknown path", HostBreak::kNoEntriesForAnUnknownPath,
     "GetEntriesNeverReturnsAnEmptyPointer",
     "getEntries() of \"/Plant:p1/Pump:nowhere\" returned an empty pointer"},
    {"stale entries", HostBreak::kStaleEntries, "ModelDataStaysCurrent",
     "still presented the value from before"},
    {"changes share one set", HostBreak::kChangesShareOneSet,
     "ChangedParametersHoldForTheWholeCall", "the set changedParameters() gave changed"},
    {"an unknown name gives a callback", HostBreak::kUnknownNameGivesACallback,
     "GetCallbackGivesTheNamedCallbackOrNone",
     "getCallback(\"nowhere\") gave the callback onPumps"},
    {"clearing keeps typed new names", HostBreak::kClearKeepsTypedNewNames,
     "NoCallbackIsNewAfterClear", "getNewCallbackNamesWithAspect(Pump) listed \"onPumps\""},
    {"a removed name is reused", HostBreak::kReusesNames, "PoolNeverReusesACallbackName",
     "getCallback(\"onPumps\") gave the new one"},
    {"the manager deletes nodes", HostBreak::kManagerDeletesNodes, "ManagerNeverDeletesANode",
     "the manager deleted the node"},
    {"the manager keeps withdrawn sources", HostBreak::kManagerKeepsWithdrawnSources,
     "ManagerStopsUsingAWithdrawnSource",
     "the manager called createUpdateableObject after the source was withdrawn"},
    {"the manager fetches while a node is announced", HostBreak::kManagerFetchesWhileAnnounced,
     "ManagerCallsOneAtATime",
     "the manager called createUpdateableObject while the plug-in was announcing"},
    {"the manager runs on another thread", HostBreak::kManagerRunsOnAnotherThread,
     "ManagerCallsOneAtATime", "from another thread"},
    {"a fresh callback at every call", HostBreak::kFreshCallbackPerCall,
     "GetCallbackGivesTheNamedCallbackOrNone",
     "the callback getCallback(\"onPumps\") gave was freed as soon as its pointer was released"},
    {"the set rewritten inside nodeChanged", HostBreak::kRewritesSetInNodeChanged,
     "ChangedParametersHoldWhileNodesAreAnnounced",
     "the set changedParameters() gave changed while nodes were announced"},
};

// Every broken stand-in fails the test of the promise it breaks, with a
// message that names the promise and says what the host did, and passes
// every other test: so each test of the kit can fail, and fails for its own
// promise only.
TEST(BrokenHostsTest, EachFailsExactlyTheTestOfThePromiseItBreaks) {
  for (BrokenHost const& host : kBrokenHosts) {
    SCOPED_TRACE(host.name);
    auto const makeAdapter = [&host] { return std::make_unique<BrokenHostAdapter>(host.broken); };
    int failed = 0;
    for (HostPromise const& promise : hostPromises()) {
      std::string const breach = checkHostPromise(promise, makeAdapter);
      if (promise.name != host.promise) {
        EXPECT_EQ(breach, "") << "the test of " << promise.name << " failed too";
        continue;
      }
      ++failed;
      EXPECT_THAT(breach, StartsWith("host promise broken: " + promise.statement + "; "));
      EXPECT_THAT(breach, HasSubstr(host.didInstead));
    }
    EXPECT_EQ(failed, 1) << "no promise is called " << host.promise;
  }
}

// The other way round: no promise goes without a stand-in that breaks it.
TEST(BrokenHostsTest, EveryPromiseHasAStandInThatBreaksIt) {
  for (HostPromise const& promise : hostPromises()) {
    bool covered = false;
    for (BrokenHost const& host : kBrokenHosts)
      covered = covered || promise.name == host.promise;
    EXPECT_TRUE(covered) << promise.name;
  }
}

// The stand-ins with no break keep every promise, so what the broken ones
// fail comes from their breaks.
TEST(BrokenHostsTest, UnbrokenStandInKeepsEveryPromise) {
  auto const makeAdapter = [] { return std::make_unique<BrokenHostAdapter>(HostBreak::kNone); };
  for (HostPromise const& promise : hostPromises())
    EXPECT_EQ(checkHostPromise(promise, makeAdapter), "") << promise.name;
}

// The kit's tests themselves, as a host runs them: each reports one failure,
// with the breach as its message, for a stand-in that breaks its promise.
using BrokenHostConformance = HostConformanceTest;

TEST_P(BrokenHostConformance, FailsForAHostThatBreaksIt) {
  HostPromise const& promise = GetParam();
  for (BrokenHost const& host : kBrokenHosts) {
    if (promise.name != host.promise)
      continue;
    SCOPED_TRACE(host.name);
    testing::TestPartResultArray failures;
    {
      testing::ScopedFakeTestPartResultReporter const reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      checkPromise([&host] { return std::make_unique<BrokenHostAdapter>(host.broken); });
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_THAT(failures.GetTestPartResult(0).message(),
                HasSubstr("host promise broken: " + promise.statement + "; "));
  }
}

INSTANTIATE_TEST_SUITE_P(Kit, BrokenHostConformance, testing::ValuesIn(hostPromises()),
                         hostPromiseTestName);

}  // namespace

// The kit's GoogleTest face reports a breach as one failure that names the
// promise and the kit's own file as the kit's (not as a path in the tree the
// kit was built in), and reports nothing for the promises the host keeps.
class KitFailureTest : public HostConformanceTest {};

TEST_P(KitFailureTest, NamesThePromiseAndTheKitsOwnFile) {
  testing::TestPartResultArray results;
  {
    testing::ScopedFakeTestPartResultReporter const reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    checkPromise(
        [] { return std::make_unique<BrokenHostAdapter>(HostBreak::kNoObjectForAnUnknownPath); });
  }
  if (GetParam().name != "GetObjectNeverReturnsAnEmptyPointer") {
    EXPECT_EQ(results.size(), 0);
    return;
  }
  ASSERT_EQ(results.size(), 1);
  testing::TestPartResult const& failure = results.GetTestPartResult(0);
  EXPECT_STREQ(failure.file_name(), "conformance/HostConformanceTest.cpp");
  EXPECT_THAT(failure.message(), HasSubstr("\nhost promise broken: " + GetParam().statement));
}

INSTANTIATE_TEST_SUITE_P(BrokenHost, KitFailureTest, testing::ValuesIn(hostPromises()),
                         hostPromiseTestName);
