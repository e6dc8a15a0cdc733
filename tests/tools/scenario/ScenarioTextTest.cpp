// How the runner reads a scenario's text: a UTF-8 byte order mark at the
// start changes nothing, neither the run nor the places of errors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Runs the runner with `options` on `content`, written to "s.json" in a
// directory of its own, so two runs print the same file name.
RunnerResult runOn(std::string const& content, std::vector<std::string> options) {
  TemporaryDirectory const directory;
  options.push_back(directory.write("s.json", content));
  RunnerResult result = runRunner(options);
  // The directories differ; the rest of every message must not.
  for (std::string* text : {&result.out, &result.err}) {
    for (std::size_t at = text->find(directory.path()); at != std::string::npos;
         at = text->find(directory.path()))
      text->erase(at, directory.path().size());
  }
  return result;
}

TEST(ScenarioTextTest, AByteOrderMarkChangesNeitherTheRunNorThePlaceOfAnError) {
  struct Case {
    char const* name;
    std::string content;
    std::vector<std::string> options;
    int status;
  };
  std::string const plant = contentOf(kPlant);
  ASSERT_FALSE(plant.empty());
  Case const cases[] = {
      {"the example, its trace and graph", plant, {"--verbosity", "5", "--dot", "-"}, 0},
      {"the example as JSON", plant, {"--json"}, 0},
      {"an error placed on the first line", "{\"steps\": 1}", {}, 2},
      {"an error placed on a later line", "{\n \"steps\": [],\n \"steps\": []}", {}, 2},
      {"a syntax error on the first line", "{\"steps\" 1}", {}, 2},
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(test.name);
    RunnerResult const plain = runOn(test.content, test.options);
    RunnerResult const marked = runOn(kByteOrderMark + test.content, test.options);
    EXPECT_EQ(plain.status, test.status) << plain.err;
    EXPECT_EQ(marked.status, plain.status);
    EXPECT_EQ(marked.out, plain.out);
    EXPECT_EQ(marked.err, plain.err);
  }
}

}  // namespace
