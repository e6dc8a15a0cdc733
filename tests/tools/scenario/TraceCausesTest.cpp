// The causes of each update in the runner's trace, as the propagation pass
// recorded them, in text and JSON; --explain, and the "affected" lines that
// show only what changed.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunnerInvocation.h"

namespace {

using json = nlohmann::json;

// The callback "cb" watches the objects of types P and T, but concerns only
// type T. Step 1 makes /T:t#x and /P:p's a and b expressions; step 2 changes
// all three again, so that cb is announced for /T:t and hangs below all three
// changed parameters.
char const* const kFourCauses = R"({
 "objects": [
  {"path": "/P:p", "parameters": {"a": {"kind": "Real", "value": 1}, "b": {"kind": "Real", "value": 2}}},
  {"path": "/T:t", "parameters": {"x": {"kind": "Real", "value": 3}}}],
 "callbacks": [{"name": "cb", "patterns": ["/*:P", "/*:T"], "types": ["T"]}],
 "steps": [
  {"set": [{"object": "/P:p", "parameter": "a", "kind": "Real", "value": {"expression": "1"}},
           {"object": "/P:p", "parameter": "b", "kind": "Real", "value": {"expression": "2"}},
           {"object": "/T:t", "parameter": "x", "kind": "Real", "value": {"expression": "3"}}]},
  {"set": [{"object": "/P:p", "parameter": "a", "kind": "Real", "value": {"expression": "4"}},
           {"object": "/P:p", "parameter": "b", "kind": "Real", "value": {"expression": "5"}},
           {"object": "/T:t", "parameter": "x", "kind": "Real", "value": {"expression": "6"}}]}]})";

// The lines of step `number` (from 1) of a text trace.
std::vector<std::string> stepLines(std::string const& text, int number) {
  std::vector<std::string> result;
  bool inside = false;
  for (std::string const& line : linesOf(text)) {
    if (line.rfind("Step ", 0) == 0)
      inside = line.rfind("Step " + std::to_string(number), 0) == 0;
    else if (inside && !line.empty())
      result.push_back(line);
  }
  return result;
}

// The causes of the pending line of `callback` among `lines`, as a set.
std::set<std::string> pendingCauses(std::vector<std::string> const& lines,
                                    std::string const& callback) {
  std::string const start = "  pending      " + callback + "  because ";
  for (std::string const& line : lines) {
    if (line.rfind(start, 0) != 0)
      continue;
    std::set<std::string> causes;
    std::string rest = line.substr(start.size());
    for (std::size_t at; (at = rest.find("; ")) != std::string::npos; rest = rest.substr(at + 2))
      causes.insert(rest.substr(0, at));
    causes.insert(rest);
    return causes;
  }
  return {};
}

TEST(TraceCausesTest, CallbackPendingForSeveralCausesInOneStepNamesThemAll) {
  TemporaryDirectory const directory;
  std::string const scenario = directory.write("s.json", kFourCauses);

  RunnerResult const text = runRunner({scenario});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(pendingCauses(stepLines(text.out, 1), "cb"),
            (std::set<std::string>{"announced for changed object /T:t",
                                   "announced as new callback for /T:t"}))
      << text.out;
  EXPECT_EQ(pendingCauses(stepLines(text.out, 2), "cb"),
            (std::set<std::string>{"announced for changed object /T:t", "/P:p#a changed",
                                   "/P:p#b changed", "/T:t#x changed"}))
      << text.out;

  RunnerResult const structured = runRunner({"--json", scenario});
  ASSERT_EQ(structured.status, 0) << structured.err;
  json const updated = json::parse(structured.out)["steps"][1]["updated"];
  ASSERT_EQ(updated.size(), 1u);
  EXPECT_EQ(updated[0]["causes"]["announced"],
            json::parse(R"([{"existing": true, "object": "/T:t", "round": "existingCallbacks"}])"));
  std::vector<std::string> parents = updated[0]["causes"]["changedParents"];
  std::sort(parents.begin(), parents.end());
  EXPECT_EQ(parents, (std::vector<std::string>{"/P:p#a", "/P:p#b", "/T:t#x"}));
}

// The log is captured whatever the verbosity: it shows or not, but the
// announcements and the causes stay the same.
TEST(TraceCausesTest, VerbosityChangesOnlyTheLogLinesShown) {
  RunnerResult const quiet = runRunner({"--json", "--verbosity", "0", kPlant});
  RunnerResult const loud = runRunner({"--json", "--verbosity", "5", kPlant});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  ASSERT_EQ(loud.status, 0) << loud.err;
  json quietTrace = json::parse(quiet.out);
  json loudTrace = json::parse(loud.out);
  for (json* trace : {&quietTrace, &loudTrace}) {
    for (json& step : (*trace)["steps"]) {
      json events = json::array();
      for (json const& event : step["events"]) {
        if (!event.contains("log"))
          events.push_back(event);
      }
      EXPECT_EQ(events.size() == step["events"].size(), trace == &quietTrace);
      step["events"] = events;
    }
  }
  // Across objects the order may differ from run to run; the sets may not.
  for (std::size_t i = 0; i < quietTrace["steps"].size(); ++i) {
    SCOPED_TRACE(i + 1);
    json const& a = quietTrace["steps"][i];
    json const& b = loudTrace["steps"][i];
    EXPECT_EQ(std::multiset<json>(a["events"].begin(), a["events"].end()),
              std::multiset<json>(b["events"].begin(), b["events"].end()));
    std::multiset<json> causesA, causesB;
    for (json const& entry : a["updated"])
      for (json const& cause : entry["causes"]["announced"])
        causesA.insert(json{{"node", entry["name"]}, {"cause", cause}});
    for (json const& entry : b["updated"])
      for (json const& cause : entry["causes"]["announced"])
        causesB.insert(json{{"node", entry["name"]}, {"cause", cause}});
    EXPECT_EQ(causesA, causesB);
  }
}

TEST(TraceCausesTest, EveryPendingCallbackOfTheExampleHasACause) {
  RunnerResult const run = runRunner({kPlant});
  ASSERT_EQ(run.status, 0) << run.err;
  int pending = 0;
  for (std::string const& line : linesOf(run.out)) {
    if (line.rfind("  pending      ", 0) != 0 || line == "  pending      (none)")
      continue;
    ++pending;
    EXPECT_NE(line.find("  because "), std::string::npos) << line;
  }
  EXPECT_EQ(pending, 7);
}

TEST(TraceCausesTest, AffectedLinesShowOnlyChangedListsUnlessAllAreAsked) {
  RunnerResult const changed = runRunner({kPlant});
  RunnerResult const all = runRunner({"--all-affected", kPlant});
  ASSERT_EQ(changed.status, 0) << changed.err;
  ASSERT_EQ(all.status, 0) << all.err;
  // Step 3 adds logPumps and changes no other callback's list.
  std::vector<std::string> const expected = {
      "  affected     logPumps: /Plant:p1/Pump:main#flow, /Plant:p1/Pump:main#speed"};
  std::vector<std::string> affected;
  for (std::string const& line : stepLines(changed.out, 3)) {
    if (line.rfind("  affected", 0) == 0)
      affected.push_back(line);
  }
  EXPECT_EQ(affected, expected);
  int allAffected = 0;
  for (std::string const& line : stepLines(all.out, 3))
    allAffected += line.rfind("  affected", 0) == 0;
  EXPECT_EQ(allAffected, 3);
  // Step 4 changes no list: onPumps went, the others stay.
  for (std::string const& line : stepLines(changed.out, 4))
    EXPECT_NE(line.rfind("  affected", 0), 0u) << line;
}

// The callback watches /A:a and /A:b. Step 1 gives it [a#x]; step 2 gives
// it the same list again; step 3 the list [b#x], as long but another; step
// 4 the same again.
char const* const kListsOfOneLength = R"({
 "objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": {"expression": "1"}}}},
             {"path": "/A:b", "parameters": {"x": {"kind": "Real", "value": 2}}}],
 "callbacks": [{"name": "cb", "patterns": ["/*:A"], "types": ["A"]}],
 "steps": [
  {"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": {"expression": "3"}}]},
  {"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": {"expression": "4"}}]},
  {"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 5},
           {"object": "/A:b", "parameter": "x", "kind": "Real", "value": {"expression": "6"}}]},
  {"set": [{"object": "/A:b", "parameter": "x", "kind": "Real", "value": {"expression": "7"}}]}]})";

TEST(TraceCausesTest, AListReplacedIsChangedWhenItsNamesDifferNotWhenItIsAsLong) {
  TemporaryDirectory const directory;
  std::string const scenario = directory.write("s.json", kListsOfOneLength);
  RunnerResult const text = runRunner({scenario});
  RunnerResult const asJson = runRunner({"--json", scenario});
  ASSERT_EQ(text.status, 0) << text.err;
  ASSERT_EQ(asJson.status, 0) << asJson.err;
  struct Expected {
    std::vector<std::string> lines;  // the step's "affected" lines
    bool changed;
    std::vector<std::string> parameters;
  };
  std::vector<Expected> const expected = {
      {{"  affected     cb: /A:a#x"}, true, {"/A:a#x"}},
      {{}, false, {"/A:a#x"}},
      {{"  affected     cb: /A:b#x"}, true, {"/A:b#x"}},
      {{}, false, {"/A:b#x"}},
  };
  json const steps = json::parse(asJson.out).at("steps");
  ASSERT_EQ(steps.size(), expected.size());
  for (std::size_t step = 0; step < expected.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    std::vector<std::string> lines;
    for (std::string const& line : stepLines(text.out, static_cast<int>(step + 1))) {
      if (line.rfind("  affected", 0) == 0)
        lines.push_back(line);
    }
    EXPECT_EQ(lines, expected[step].lines);
    json const& affected = steps[step].at("affected").at(0);
    EXPECT_EQ(affected.at("changed"), expected[step].changed);
    EXPECT_EQ(affected.at("parameters").get<std::vector<std::string>>(),
              expected[step].parameters);
  }
}

TEST(TraceCausesTest, ExplainLimitsTheTraceToOneCallback) {
  RunnerResult const run = runRunner({"--verbosity", "5", "--explain", "tankBalance", kPlant});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> const lines = linesOf(run.out);
  ASSERT_FALSE(lines.empty());
  // The description and the step titles, which name other callbacks, stay.
  for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
    if (line->rfind("Step ", 0) == 0)
      continue;
    EXPECT_EQ(line->find("onPumps"), std::string::npos) << *line;
    EXPECT_EQ(line->find("logPumps"), std::string::npos) << *line;
    EXPECT_NE(line->rfind("  log", 0), 0u) << *line;
  }
  EXPECT_EQ(stepLines(run.out, 2),
            (std::vector<std::string>{
                "  changedParents  /Plant:p1/Pump:main#flow, /Plant:p1/Pump:main#speed",
                "  updated      CBCK tankBalance",
                "  pending      tankBalance  because /Plant:p1/Pump:main#speed changed",
                "  affected     tankBalance: /Plant:p1/Tank:t1#inflow, /Plant:p1/Pump:main#flow, "
                "/Plant:p1/Pump:main#speed"}));
  // Step 3 changes only a parameter that is no parent of tankBalance: the
  // line names the parents, so it cannot be read as "the step changed none".
  EXPECT_EQ(stepLines(run.out, 3),
            (std::vector<std::string>{"  changedParents  (none)", "  pending      (none)"}));
}

TEST(TraceCausesTest, ExplainOfACallbackTheScenarioDoesNotHaveIsBadInput) {
  RunnerResult const run = runRunner({"--explain", "nobody", kPlant});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("--explain: the scenario has no callback named \"nobody\""),
            std::string::npos)
      << run.err;
}

}  // namespace
