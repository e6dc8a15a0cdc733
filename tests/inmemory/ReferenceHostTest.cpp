// The reference host end to end with the real agent: when callbacks become
// pending, how the graph's edges follow the model, and what removing a
// callback does.
#include "inmemory/ReferenceHost.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Namespace-scope objects in one source file are initialised from top to bottom, so kMain and
// kTank have to stay above the parameter paths built from them.
ObjectPath const kMain("/Plant:p1/Pump:main");
ObjectPath const kTank("/Plant:p1/Tank:t1");
ParameterPath const kSpeed(kMain, "speed");
ParameterPath const kFlow(kMain, "flow");
ParameterPath const kLevel(kTank, "level");

// Expressions are keyed by the full text of their parameter path, callbacks by their bare name.
// Graph lookups below succeed only if type string and name both match what the host uses.
NodeInfo exrf(ParameterPath const& parameter) {
  return NodeInfo("EXRF", parameter.str());
}

NodeInfo cbck(std::string const& name) {
  return NodeInfo("CBCK", name);
}

ParameterValue expression(std::string const& text) {
  return RealParameter(Expression{text});
}

// Keeps the order of the input, so comparing the result with a literal vector checks the order as
// well as the content.
std::vector<std::string> names(std::vector<ParameterPath> const& parameters) {
  std::vector<std::string> result;
  for (ParameterPath const& parameter : parameters)
    result.push_back(parameter.str());
  return result;
}

// Watches and concerns the pumps.
std::shared_ptr<CallbackAgent> makePumps() {
  return std::make_shared<CallbackAgent>("pumps",
                                         std::vector<ObjectPath>{ObjectPath("/*:Plant/*:Pump")},
                                         std::vector<std::string>{"Pump"});
}

// Watches the tank and the pumps but concerns only the Tank type, so the
// agent announces it only for tank changes, while the graph links it under
// the pumps' expressions too.
std::shared_ptr<CallbackAgent> makeTank() {
  return std::make_shared<CallbackAgent>(
      "tank", std::vector<ObjectPath>{ObjectPath("/*:Plant/*:Tank"), ObjectPath("/*:Plant/*:Pump")},
      std::vector<std::string>{"Tank"});
}

// Starts each test from three plain numbers and both callbacks. Since no value is an expression
// yet, a callback gains its first parent only when a test sets or loads one.
class ReferenceHostTest : public ::testing::Test {
 protected:
  ReferenceHostTest() {
    host.loadParameter(kSpeed, RealParameter(1450.0));
    host.loadParameter(kFlow, RealParameter(12.5));
    host.loadParameter(kLevel, RealParameter(2.5));
    host.addCallback(pumps);
    host.addCallback(tank);
  }

  // Dereferences propagatingManager() unchecked. That holds for the default-constructed host here,
  // but the accessor returns null for a host that was given a manager.
  std::vector<NodeInfo> parents(std::string const& callback) const {
    return host.propagatingManager()->graph().parents(cbck(callback));
  }

  ReferenceHost host;
  // Default member initialisers run before the constructor body, so both agents exist by the time
  // the body passes them to addCallback.
  std::shared_ptr<CallbackAgent> pumps = makePumps();
  std::shared_ptr<CallbackAgent> tank = makeTank();
};

// Each case runs two changes on a new host: the first builds the edges, the second is measured. In
// the speed case pumps is both announced and a child of the changed node, yet the expected count
// is 1, not 2.
TEST(ReferenceHostPassTest, ACallbackBecomesPendingOncePerPassByAnnouncementOrChangedParent) {
  struct Case {
    char const* name;
    ParameterPath parameter;
    ParameterValue value;
    int pumpsMarks;
    int tankMarks;
  };
  // After the first change, pumps hangs below speed, tank below level and
  // speed.
  Case const cases[] = {
      {"tank announced", kLevel, expression("h + 1"), 0, 1},
      {"pumps announced, tank through its parent speed", kSpeed, expression("v + 1"), 1, 1},
      {"a new expression: tank has no edge to it yet", kFlow, expression("q"), 1, 0},
      {"a plain value", kFlow, RealParameter(3.0), 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // A host and agents per case keep edges and marks of one case from reaching the next.
    ReferenceHost fresh;
    std::shared_ptr<CallbackAgent> const pumps = makePumps();
    std::shared_ptr<CallbackAgent> const tank = makeTank();
    fresh.addCallback(pumps);
    fresh.addCallback(tank);
    fresh.setParameter(kSpeed, expression("v"));
    fresh.setParameter(kLevel, expression("h"));
    ReferenceHost::ChangeResult const first = fresh.applyChange();
    // Two callbacks times two phases gives 4 announcements, while the mark counts below stay at 1
    // each.
    EXPECT_EQ(first.announcements.size(), 4u) << "each callback twice: existing, then new";
    EXPECT_EQ(pumps->pendingMarks(), 1);
    EXPECT_EQ(tank->pendingMarks(), 1);
    // Clears the marks of the linking change; otherwise the counts below would include them.
    fresh.resetPending();

    fresh.setParameter(c.parameter, c.value);
    fresh.applyChange();
    EXPECT_EQ(pumps->pendingMarks(), c.pumpsMarks);
    EXPECT_EQ(tank->pendingMarks(), c.tankMarks);
  }
}

TEST_F(ReferenceHostTest, EdgesFollowTheModelWhenExpressionsComeAndGo) {
  host.setParameter(kSpeed, expression("v"));
  host.applyChange();
  // Flow still holds the plain 12.5 from the fixture, so speed is the only parent.
  EXPECT_EQ(parents("pumps"), std::vector<NodeInfo>{exrf(kSpeed)});

  host.setParameter(kFlow, expression("q"));
  host.applyChange();
  // Vector equality is order-sensitive: flow is expected ahead of speed although speed got its
  // expression first.
  EXPECT_EQ(parents("pumps"), (std::vector<NodeInfo>{exrf(kFlow), exrf(kSpeed)}));
  EXPECT_EQ(names(pumps->affectedExprParams()),
            (std::vector<std::string>{kFlow.str(), kSpeed.str()}));

  // The two changes above marked pumps, so without this reset the check for an empty pending list
  // would fail.
  host.resetPending();
  host.setParameter(kSpeed, RealParameter(1500.0));
  host.applyChange();
  EXPECT_FALSE(host.propagatingManager()->graph().contains(exrf(kSpeed)));
  EXPECT_EQ(parents("pumps"), std::vector<NodeInfo>{exrf(kFlow)});
  EXPECT_EQ(names(pumps->affectedExprParams()), std::vector<std::string>{kFlow.str()});
  EXPECT_TRUE(host.pendingCallbacks().empty()) << "losing an expression marks nothing";

  // Removing the parameter has to clean up just as replacing its expression by a number did: node,
  // edge and the agent's own list all lose it.
  host.removeParameter(kFlow);
  host.applyChange();
  EXPECT_FALSE(host.propagatingManager()->graph().contains(exrf(kFlow)));
  EXPECT_TRUE(parents("pumps").empty());
  EXPECT_TRUE(pumps->affectedExprParams().empty());
}

// After a first change has linked pumps under the main pump's speed, an
// expression comes outside a change, or on a pump the model did not hold:
// a later change of an expression's text alone still links pumps under it.
TEST(ReferenceHostStructureTest, ExpressionsThatCameBetweenChangesAreLinkedAtTheNextOne) {
  ObjectPath const spare("/Plant:p1/Pump:spare");
  struct Case {
    char const* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*edit)(ReferenceHost& host, ParameterPath const& parameter);
    ParameterPath parameter;
  };
  Case const cases[] = {
      {"loaded into a held object",
       [](ReferenceHost& host, ParameterPath const& parameter) {
         host.loadParameter(parameter, expression("q"));
       },
       kFlow},
      {"loaded into a new object",
       [](ReferenceHost& host, ParameterPath const& parameter) {
         host.loadParameter(parameter, expression("q"));
       },
       ParameterPath(spare, "speed")},
      {"set on a new object with the change",
       [](ReferenceHost& host, ParameterPath const& parameter) {
         host.setParameter(parameter, expression("q"));
       },
       ParameterPath(spare, "speed")},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    ReferenceHost host;
    std::shared_ptr<CallbackAgent> const pumps = makePumps();
    host.addCallback(pumps);
    // Speed is loaded as an expression and then set to another text, so the first change already
    // has an old and a new expression to link pumps under.
    host.loadParameter(kSpeed, expression("v"));
    host.setParameter(kSpeed, expression("v + 1"));
    host.applyChange();
    // The two loading edits take place outside a change. The setParameter edit joins the speed
    // edit below and is applied together with it.
    c.edit(host, c.parameter);
    host.setParameter(kSpeed, expression("v + 2"));
    host.applyChange();
    // Another change of text alone, so the checks see the edges after a pass that brought no new
    // expression.
    host.setParameter(kSpeed, expression("v + 3"));
    host.applyChange();
    std::vector<NodeInfo> parents = host.propagatingManager()->graph().parents(cbck("pumps"));
    // The two parents are speed and the parameter of the case; the size check also rules out
    // duplicates.
    EXPECT_EQ(parents.size(), 2u);
    EXPECT_NE(std::find(parents.begin(), parents.end(), exrf(c.parameter)), parents.end());
    EXPECT_EQ(names(pumps->affectedExprParams()).size(), 2u);
  }
}

TEST_F(ReferenceHostTest, RemovedCallbackLeavesTheGraphAndIsNeverPendingAgain) {
  host.setParameter(kSpeed, expression("v"));
  host.setParameter(kLevel, expression("h"));
  host.applyChange();
  EXPECT_EQ(host.pendingCallbacks(), (std::vector<std::string>{"pumps", "tank"}));
  host.resetPending();

  // Only the host's graph drops the node; the dependency manager still finds it, which is why the
  // two lookups below differ.
  host.removeCallback("pumps");
  EXPECT_FALSE(host.propagatingManager()->graph().contains(cbck("pumps")));
  EXPECT_NE(host.dependencyManager().findNode(cbck("pumps")), nullptr)
      << "the agent keeps the node it stored";

  // Speed was a parent of pumps and is of a type pumps concerns, so either route could have marked
  // it. Tank does not concern pumps, hence no announcement, but it is still marked through its
  // edge from speed.
  host.setParameter(kSpeed, expression("v + 1"));
  ReferenceHost::ChangeResult const result = host.applyChange();
  EXPECT_TRUE(result.announcements.empty());
  EXPECT_EQ(pumps->pendingMarks(), 0);
  EXPECT_EQ(host.pendingCallbacks(), std::vector<std::string>{"tank"});
  EXPECT_FALSE(host.propagatingManager()->graph().contains(cbck("pumps")));
}

TEST_F(ReferenceHostTest, LoadedExpressionsAreNotAChangeButTheGraphKnowsThem) {
  host.loadParameter(kLevel, expression("h"));
  EXPECT_NE(host.dependencyManager().findNode(exrf(kLevel)), nullptr);
  // Nothing was set since the load, so this change is empty.
  ReferenceHost::ChangeResult const nothing = host.applyChange();
  EXPECT_TRUE(nothing.announcements.empty()) << "the agent hears nothing of loaded values";

  ParameterPath const volume(kTank, "volume");
  host.setParameter(volume, expression("w"));
  host.applyChange();
  // Only volume was part of the change, yet level, loaded earlier, is linked by the same pass.
  EXPECT_EQ(parents("tank"), (std::vector<NodeInfo>{exrf(kLevel), exrf(volume)}));
}

}  // namespace

namespace {

// A host wired to a manager of the test's own: the agent announces to it,
// no pass runs, and the host withdraws its sources before the agent goes.
TEST(ReferenceHostWithAGivenManagerTest,
     AnnouncesToItAndWithdrawsTheSourcesBeforeDeletingTheAgent) {
  // Declared outside the inner block so that it outlives the host and can be questioned after the
  // host's destructor has run.
  DependencyManager manager;
  {
    ReferenceHost host(manager);
    EXPECT_EQ(host.propagatingManager(), nullptr);
    ASSERT_EQ(manager.sources("CBCK").size(), 1u);
    ASSERT_EQ(manager.sources("EXRF").size(), 1u);
    host.addCallback(makePumps());
    host.setParameter(kSpeed, expression("2 * base"));
    ReferenceHost::ChangeResult const result = host.applyChange();

    // Must abort on failure, because front() on an empty vector is undefined.
    ASSERT_FALSE(result.announcements.empty());
    EXPECT_EQ(result.announcements.front().info, cbck("pumps"));
    EXPECT_TRUE(result.pass.updated.empty());
    IUpdateable* node = manager.findNode(cbck("pumps"));
    ASSERT_NE(node, nullptr);
    // With no pass to do it, the test updates the node by hand, and that call is what makes the
    // callback pending.
    node->update();
    EXPECT_EQ(host.pendingCallbacks(), std::vector<std::string>{"pumps"});
  }
  EXPECT_TRUE(manager.sources("CBCK").empty());
  EXPECT_TRUE(manager.sources("EXRF").empty());
  EXPECT_EQ(manager.findNode(cbck("pumps")), nullptr);  // asks no deleted source
}

}  // namespace
