// The runner's --check-host: the example scenarios run on the reference
// host through the checking decorators and give the very trace they give
// without them, since the reference host keeps its promises.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunnerInvocation.h"

namespace {

TEST(CheckHostTest, TheExamplesGiveTheSameTraceWithTheHostChecked) {
  for (char const* example : {"plant.json", "every-kind.json"}) {
    SCOPED_TRACE(example);
    std::string const scenario = std::string(VORN_SOURCE_DIR "/examples/") + example;
    RunnerResult const plain = runRunner({"--json", "-v", "5", scenario});
    RunnerResult const checked = runRunner({"--check-host", "--json", "-v", "5", scenario});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.out, plain.out);
  }
}

TEST(CheckHostTest, HelpDescribesTheOption) {
  RunnerResult const help = runRunner({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, testing::HasSubstr("--check-host"));
}

}  // namespace
