// How the runner reads a scenario's text: a UTF-8 byte order mark at the
// start changes nothing, neither the run nor the places of errors; nor does
// the order of the document's members, though the elements of each are read
// as the text goes.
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

TEST(ScenarioTextTest, TheOrderOfTheDocumentsMembersChangesNothing) {
  std::string const objects =
      R"("objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": 1}}}])";
  std::string const callbacks =
      R"("callbacks": [{"name": "cb", "patterns": ["/*:A"], "types": ["A"]}])";
  std::string const description = R"("description": "d")";
  struct Case {
    char const* name;
    std::string steps;
    int status;
  };
  Case const cases[] = {
      {"steps that run",
       R"("steps": [{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 2}]},
                    {"removeCallbacks": ["cb"]}])",
       0},
      {"a step naming an object not declared",
       R"("steps": [{"set": [{"object": "/B", "parameter": "x", "kind": "Real", "value": 2}]}])",
       2},
      {"a step removing a callback not in the pool", R"("steps": [{"removeCallbacks": ["x"]}])",
       2},
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(test.name);
    RunnerResult const inOrder = runOn(
        "{" + description + ", " + objects + ", " + callbacks + ", " + test.steps + "}", {});
    EXPECT_EQ(inOrder.status, test.status) << inOrder.err;
    for (std::string const& reordered :
         {"{" + test.steps + ", " + callbacks + ", " + objects + ", " + description + "}",
          "{" + callbacks + ", " + test.steps + ",\n" + objects + ", " + description + "}",
          "{" + objects + ", " + test.steps + ", " + callbacks + ", " + description + "}"}) {
      SCOPED_TRACE(reordered);
      RunnerResult const run = runOn(reordered, {});
      EXPECT_EQ(run.status, inOrder.status);
      EXPECT_EQ(run.out, inOrder.out);
      // The places differ with the order; the problem must not.
      std::string const problem = inOrder.err.substr(inOrder.err.rfind(": ") + 1);
      EXPECT_NE(run.err.find(problem), std::string::npos) << run.err;
    }
  }
}

}  // namespace
