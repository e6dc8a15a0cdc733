// Runs the example scenarios through the runner's command line and compares
// the --json trace, with the causes of every update, (and the --dot graph)
// with the golden files. Across
// objects the library announces in the sets' iteration order, which is not
// fixed, so both sides are first brought to a canonical order there; the
// order within one object, and everything else, is compared as it is.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunnerInvocation.h"

namespace {

using json = nlohmann::json;

// The part of a log line that names the object, or the empty text.
std::string phaseOf(json const& group) {
  if (!group[0].contains("log"))
    return std::string();
  std::string const text = group[0]["log"].get<std::string>();
  std::size_t const at = text.find("notifying changes for: ");
  return at == std::string::npos ? text : text.substr(0, at);
}

// The events with every run of per-object groups (an object's log line and
// the nodeChanged calls that follow it) of one phase sorted.
json canonicalEvents(json const& events) {
  std::vector<json> groups;
  for (json const& event : events) {
    if (event.contains("log") || groups.empty())
      groups.push_back(json::array());
    groups.back().push_back(event);
  }
  for (std::size_t begin = 0; begin < groups.size();) {
    std::size_t end = begin + 1;
    while (end < groups.size() && phaseOf(groups[end]) == phaseOf(groups[begin]))
      ++end;
    std::sort(groups.begin() + static_cast<std::ptrdiff_t>(begin),
              groups.begin() + static_cast<std::ptrdiff_t>(end),
              [](json const& a, json const& b) { return a.dump() < b.dump(); });
    begin = end;
  }
  json result = json::array();
  for (json const& group : groups) {
    for (json const& event : group)
      result.push_back(event);
  }
  return result;
}

void sortByText(json& list) {
  std::sort(list.begin(), list.end(),
            [](json const& a, json const& b) { return a.dump() < b.dump(); });
}

json canonical(json trace) {
  for (json& step : trace["steps"]) {
    step["events"] = canonicalEvents(step["events"]);
    // A node's announcements come in the order of the objects, and its
    // changed parents in the change's order: both are compared as sets.
    for (json& updated : step["updated"]) {
      sortByText(updated["causes"]["announced"]);
      sortByText(updated["causes"]["changedParents"]);
      if (updated["causes"].contains("through"))
        sortByText(updated["causes"]["through"]);
    }
    sortByText(step["updated"]);
  }
  return trace;
}

class ScenarioGoldenTest : public ::testing::TestWithParam<char const*> {};

TEST_P(ScenarioGoldenTest, JsonTraceMatchesTheGoldenFile) {
  std::string const name = GetParam();
  RunnerResult const run =
      runRunner({"--json", "--verbosity", "5", VORN_SOURCE_DIR "/examples/" + name + ".json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  json const actual = canonical(json::parse(run.out));
  json const expected = canonical(
      json::parse(contentOf(VORN_SOURCE_DIR "/tests/tools/scenario/golden/" + name + ".json")));
  EXPECT_EQ(actual, expected) << "actual:\n" << actual.dump(2);
}

INSTANTIATE_TEST_SUITE_P(Examples, ScenarioGoldenTest,
                         ::testing::Values("plant", "every-kind", "name-collision", "node-life",
                                           "building"));

// The building's graph holds the edges from the parameters an expression
// reads to the expression.
TEST(ScenarioGoldenDotTest, GraphAfterTheLastStepMatchesTheGoldenFile) {
  for (char const* name : {"plant", "building"}) {
    SCOPED_TRACE(name);
    TemporaryDirectory const directory;
    std::string const dot = directory.path() + "/" + name + ".dot";
    RunnerResult const run =
        runRunner({VORN_SOURCE_DIR "/examples/" + std::string(name) + ".json", "--dot", dot});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(contentOf(dot), contentOf(VORN_SOURCE_DIR "/tests/tools/scenario/golden/" +
                                        std::string(name) + ".dot"));
  }
}

}  // namespace
