/*
 * Checks how a node for a callback finds its parents: the callback's object patterns are resolved
 * in the model, the parameters there that hold an expression become EXRF nodes, and the callback
 * is handed the same parameters as paths. The fixture fills one model, and discover() runs the
 * bare search through the test peer on a short-lived node. The last two tests keep a node alive
 * instead and call findParents(), which also stores the list, so they can change the model or make
 * it fail between calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/NodeInfo.h"
#include "host/ObjectPathOutput.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "support/CountingModelData.h"
#include "support/UpdateableCallbackTestPeer.h"
#include "updateable/UpdateableCallback.h"
#include "updateable/resolveObjectPattern.h"

namespace {

using Texts = std::vector<std::string>;

Texts texts(std::vector<NodeInfo> const& nodes) {
  Texts found;
  for (NodeInfo const& node : nodes)
    found.push_back(node.type() + " " + node.name());
  return found;
}

Texts texts(std::vector<ParameterPath> const& parameters) {
  Texts found;
  for (ParameterPath const& parameter : parameters)
    found.push_back(parameter.str());
  return found;
}

// A callback that keeps every list of expression parameters it is handed.
class RecordingCallback : public CallbackAgent {
 public:
  explicit RecordingCallback(std::vector<char const*> const& patterns)
      : CallbackAgent("watch", paths(patterns), {}) {}

  void replaceAffectedExprParams(std::vector<ParameterPath> const& params) override {
    handed.push_back(texts(params));
    CallbackAgent::replaceAffectedExprParams(params);
  }

  std::vector<Texts> handed;

 private:
  static std::vector<ObjectPath> paths(std::vector<char const*> const& patterns) {
    std::vector<ObjectPath> found;
    for (char const* pattern : patterns)
      found.emplace_back(pattern);
    return found;
  }
};

// The model, with objects added in an order that differs from their names:
//   /                  level (real expression)
//   /Plant:p1          pressure (real expression)
//   /Plant:p1/Pump:b   flow (integer expression)
//   /Plant:p1/Pump:a   speed (real expression), label (string),
//                      limits (real list with an expression), count (integer)
//   /Plant:p1/Valve:v  open (logical expression)
//   /Plant:p2/Pump:c   on (logical list with an expression), tags (string list)
//   /Plant:p2/Gauge:g  reading (real)
class ParentDiscoveryTest : public ::testing::Test {
 protected:
  ParentDiscoveryTest() {
    set("/", "level", RealParameter(Expression{"tank"}));
    set("/Plant:p1", "pressure", RealParameter(Expression{"inlet"}));
    set("/Plant:p1/Pump:b", "flow", IntegerParameter(Expression{"demand"}));
    set("/Plant:p1/Pump:a", "speed", RealParameter(Expression{"2 * base"}));
    set("/Plant:p1/Pump:a", "label", StringParameter("main"));
    set("/Plant:p1/Pump:a", "limits",
        RealListParameter{{RealParameter(1.0), RealParameter(Expression{"max"})}});
    set("/Plant:p1/Pump:a", "count", IntegerParameter(3));
    set("/Plant:p1/Valve:v", "open", LogicalParameter(Expression{"speed > 0"}));
    set("/Plant:p2/Pump:c", "on", LogicalListParameter{{LogicalParameter(Expression{"run"})}});
    set("/Plant:p2/Pump:c", "tags", StringListParameter{{"spare"}});
    set("/Plant:p2/Gauge:g", "reading", RealParameter(2.0));
  }

  void set(char const* object, char const* name, ParameterValue const& value) {
    model.setParameter(ParameterPath(ObjectPath(object), name), value);
  }

  // The parents that a node for a callback watching `patterns` appends to
  // `found`. The callback stays in `callback`.
  Texts discover(std::vector<char const*> const& patterns, std::vector<NodeInfo> found = {}) {
    // A new callback for each call starts with nothing recorded, and as a member it outlives the
    // local node, so tests can read `handed` afterwards.
    callback = std::make_unique<RecordingCallback>(patterns);
    UpdateableCallback const node(*callback, rules, model, pool);
    UpdateableCallbackTestPeer::doFindParents(node, found);
    // The bare search only appends to `found`; storing the result in the node is left to
    // findParents().
    EXPECT_TRUE(UpdateableCallbackTestPeer::storedParents(node).empty());
    return texts(found);
  }

  static Texts parents(Texts const& parameters) {
    Texts found;
    for (std::string const& parameter : parameters)
      found.push_back("EXRF " + parameter);
    return found;
  }

  // Pump:b comes before Pump:a because it was added first, but within Pump:a the names are sorted:
  // `limits` before `speed`, though `speed` was set first. `label`, `count` and `tags` are missing
  // since they hold no expression.
  Texts const pumpParameters = {"/Plant:p1/Pump:b#flow", "/Plant:p1/Pump:a#limits",
                                "/Plant:p1/Pump:a#speed", "/Plant:p2/Pump:c#on"};

  InMemoryModel model;
  BasicRules const rules;
  CallbackPool const pool;
  std::unique_ptr<RecordingCallback> callback;
};

// Only the text after the colon in a pattern counts, and it is compared with the text before the
// colon in the object: "/x:Plant" finds "/Plant:p1". The visits add up level by level:
// "/x:Plant/y:Pump" takes 1 for the root and 2 for the plants, 3 in all, and a third level adds 1
// for each of the 3 pumps, making 6. A level that matches nothing ends the walk, so
// "/x:Pipe/y:Pump/z:Pump" stops at 1.
TEST_F(ParentDiscoveryTest, ResolvingWalksLevelByLevelOnTheSecondTextsOnly) {
  struct Case {
    char const* pattern;
    Texts objects;
    int visits;
  };
  Texts const pumps = {"/Plant:p1/Pump:b", "/Plant:p1/Pump:a", "/Plant:p2/Pump:c"};
  std::vector<Case> const cases = {
      {"/", {}, 0},
      {"/x:Plant", {"/Plant:p1", "/Plant:p2"}, 1},
      {"/x:Plant/y:Pump", pumps, 3},
      {"/:Plant/:Pump", pumps, 3},
      {"/Pump:Plant/Plant:Pump", pumps, 3},
      {"/x:Plant/y:Valve", {"/Plant:p1/Valve:v"}, 3},
      {"/x:Plant/y:Gauge", {"/Plant:p2/Gauge:g"}, 3},
      {"/x:Plant/y:pump", {}, 3},
      {"/Plant/Pump", {}, 1},
      {"/x:Pipe/y:Pump/z:Pump", {}, 1},
      {"/x:Plant/y:Pump/z:Pump", {}, 6},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.pattern);
    CountingModelData counting(model);
    Texts found;
    for (ObjectPath const& object : resolveObjectPattern(counting, ObjectPath(c.pattern)))
      found.push_back(objectText(object));
    EXPECT_EQ(found, c.objects);
    EXPECT_EQ(counting.calls(), c.visits);
  }
}

TEST_F(ParentDiscoveryTest, ParentsFollowThePatternsThenTheResolutionThenTheParameterNames) {
  Texts const expected = {"/Plant:p1/Valve:v#open", "/Plant:p1/Pump:b#flow",
                          "/Plant:p1/Pump:a#limits", "/Plant:p1/Pump:a#speed",
                          "/Plant:p2/Pump:c#on"};

  EXPECT_EQ(discover({"/x:Plant/y:Valve", "/x:Plant/y:Pump"}), parents(expected));
  EXPECT_EQ(callback->handed, std::vector<Texts>{expected});
}

// The first texts x, y, q and r play no part, so both patterns name the same valve, and neither
// list drops the repeat.
TEST_F(ParentDiscoveryTest, AnObjectTwoPatternsDesignateCountsTwice) {
  Texts const expected = {"/Plant:p1/Valve:v#open", "/Plant:p1/Valve:v#open"};

  EXPECT_EQ(discover({"/x:Plant/y:Valve", "/q:Plant/r:Valve"}), parents(expected));
  EXPECT_EQ(callback->handed, std::vector<Texts>{expected});
}

// One empty list is expected, not zero lists: the hand-over replaces what the callback held, so
// skipping it would leave old parameters in place. The pattern "/" finds nothing even though the
// root has the expression `level`.
TEST_F(ParentDiscoveryTest, PatternsWithoutExpressionParametersStillHandTheCallbackAnEmptyList) {
  std::vector<std::vector<char const*>> const cases = {
      {}, {"/"}, {"/x:Plant/y:Gauge"}, {"/x:Plant/y:Pipe"}, {"/", "/x:Pipe/y:Pump"}};
  for (auto const& patterns : cases) {
    SCOPED_TRACE(patterns.size() == 0 ? "no patterns" : patterns.back());
    EXPECT_EQ(discover(patterns), Texts{});
    EXPECT_EQ(callback->handed, std::vector<Texts>{Texts{}});
  }
}

// New parents go after the held ones with no check for repeats, and the callback gets only what
// this search found, not the held nodes.
TEST_F(ParentDiscoveryTest, FoundParentsKeepsWhatItHeld) {
  std::vector<NodeInfo> const held = {NodeInfo("CBCK", "other"),
                                      NodeInfo("EXRF", "/Plant:p1/Valve:v#open")};

  EXPECT_EQ(discover({"/x:Plant/y:Valve"}, held),
            (Texts{"CBCK other", "EXRF /Plant:p1/Valve:v#open", "EXRF /Plant:p1/Valve:v#open"}));
  EXPECT_EQ(callback->handed, std::vector<Texts>{Texts{"/Plant:p1/Valve:v#open"}});
}

TEST_F(ParentDiscoveryTest, FindParentsFollowsTheModelAtEveryCall) {
  RecordingCallback watcher({"/x:Plant/y:Pump"});
  UpdateableCallback const node(watcher, rules, model, pool);
  auto expectParents = [&](Texts const& parameters) {
    EXPECT_EQ(texts(node.findParents()), parents(parameters));
    EXPECT_EQ(texts(UpdateableCallbackTestPeer::storedParents(node)), parents(parameters));
    ASSERT_FALSE(watcher.handed.empty());
    EXPECT_EQ(watcher.handed.back(), parameters);
  };

  expectParents(pumpParameters);

  set("/Plant:p1/Pump:a", "torque", RealParameter(Expression{"load"}));
  expectParents({"/Plant:p1/Pump:b#flow", "/Plant:p1/Pump:a#limits", "/Plant:p1/Pump:a#speed",
                 "/Plant:p1/Pump:a#torque", "/Plant:p2/Pump:c#on"});

  // Removing `speed` and making `flow` a plain 4 leave Pump:b with no expression, so it vanishes
  // from the list altogether.
  model.removeParameter(ParameterPath(ObjectPath("/Plant:p1/Pump:a"), "speed"));
  set("/Plant:p1/Pump:b", "flow", IntegerParameter(4));
  expectParents({"/Plant:p1/Pump:a#limits", "/Plant:p1/Pump:a#torque", "/Plant:p2/Pump:c#on"});
  EXPECT_EQ(watcher.handed.size(), 3u);
}

TEST_F(ParentDiscoveryTest, AFailedDiscoveryPassesTheExceptionAndKeepsTheFormerParents) {
  CountingModelData counting(model);
  RecordingCallback watcher({"/x:Plant/y:Pump"});
  UpdateableCallback const node(watcher, rules, counting, pool);
  node.findParents();
  set("/Plant:p1/Pump:a", "torque", RealParameter(Expression{"load"}));
  // Armed after the first search, so there is a former list to keep. Resolving this pattern alone
  // takes 3 calls, so a failure at the second stops the search midway.
  counting.failAtCall(2);

  EXPECT_THROW(node.findParents(), std::runtime_error);

  EXPECT_EQ(texts(UpdateableCallbackTestPeer::storedParents(node)), parents(pumpParameters));
  // Still the one list from the first search: the failed one handed the callback nothing, so node
  // and callback keep agreeing.
  EXPECT_EQ(watcher.handed.size(), 1u);
  EXPECT_EQ(texts(watcher.affectedExprParams()), pumpParameters);

  // The failure does not last: the next search finds the four pump parameters and `torque`, 5 in
  // all.
  EXPECT_EQ(texts(node.findParents()).size(), pumpParameters.size() + 1);
}

}  // namespace
