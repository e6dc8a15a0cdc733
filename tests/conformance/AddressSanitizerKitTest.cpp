// The kit built with AddressSanitizer, and the checking mode in a process
// that runs with it, against a host that frees the model data it handed out
// at its next edit: the kit fails the promise whose check reads the freed
// model data, with AddressSanitizer's report, and runs every other; the
// checking mode records the breach instead of reading it.
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conformance/BrokenHostAdapter.h"
#include "conformance/CheckedRun.h"
#include "conformance/HostBreak.h"
#include "conformance/addressSanitizer.h"
#include "conformance/hostPromises.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

std::unique_ptr<HostAdapter> freeingHost() {
  return std::make_unique<BrokenHostAdapter>(HostBreak::kFreesModelDataOnEdit);
}

TEST(AddressSanitizerKitTest, RunsWithAddressSanitizer) {
  EXPECT_TRUE(addressSanitizerRuns());
}

TEST(AddressSanitizerKitTest, TheKitFailsTheCheckThatReadsFreedModelDataAndRunsEveryOther) {
  int failed = 0;
  for (HostPromise const& promise : hostPromises()) {
    std::string const breach = checkHostPromise(promise, freeingHost);
    if (promise.name != "ModelDataStaysCurrent") {
      EXPECT_EQ(breach, "") << promise.name;
      continue;
    }
    ++failed;
    EXPECT_THAT(breach, StartsWith("host promise broken: " + promise.statement +
                                   "; the check did not finish: the process running it ended "
                                   "with "));
    EXPECT_THAT(breach, HasSubstr("AddressSanitizer's report above says which call used what "
                                  "memory, and where it was freed"));
  }
  EXPECT_EQ(failed, 1);
}

TEST(AddressSanitizerKitTest, TheCheckingModeRecordsFreedModelDataAsABreachAndDoesNotReadIt) {
  BrokenHostAdapter host(HostBreak::kFreesModelDataOnEdit);
  CheckedRun const run = runCheckedPlugIn(host);
  EXPECT_EQ(run.breach,
            "the model data handed to an agent stays alive while the nodes made with it are in "
            "use: IModelData::getObject(\"/Plant:p1/Pump:main\") came through model data the host "
            "had freed");
  EXPECT_GE(run.breachesThrown, 1);
}

}  // namespace
