// The reference host end to end with the real agent: when callbacks become
// pending, how the graph's edges follow the model, and what removing a
// callback does.
#include "inmemory/ReferenceHost.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <random>
#include <set>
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

// A host with pumps and tank whose first change linked pumps under the main
// pump's speed, and tank under it and the tank's level; the main pump's
// flow holds a plain value.
struct LinkedHost {
  LinkedHost() {
    host.addCallback(pumps);
    host.addCallback(tank);
    host.loadParameter(kFlow, RealParameter(1.0));
    host.setParameter(kSpeed, expression("v"));
    host.setParameter(kLevel, expression("h"));
    first = host.applyChange();
  }

  ReferenceHost host;
  std::shared_ptr<CallbackAgent> const pumps = makePumps();
  std::shared_ptr<CallbackAgent> const tank = makeTank();
  ReferenceHost::ChangeResult first;
};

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
    LinkedHost linked;
    EXPECT_EQ(linked.first.announcements.size(), 4u) << "each callback twice: existing, then new";
    EXPECT_EQ(linked.pumps->pendingMarks(), 1);
    EXPECT_EQ(linked.tank->pendingMarks(), 1);
    linked.host.resetPending();

    linked.host.setParameter(c.parameter, c.value);
    linked.host.applyChange();
    EXPECT_EQ(linked.pumps->pendingMarks(), c.pumpsMarks);
    EXPECT_EQ(linked.tank->pendingMarks(), c.tankMarks);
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

// A change of the structure asks for parents again only the callbacks with
// a pattern of the types of an object that came or whose expressions came
// or went; each of pumps and tank is updated at every step here (a pump's
// and the tank's expressions change with it), so how often each list of
// affected parameters was replaced tells which were asked.
TEST(ReferenceHostStructureTest, AStructureChangeAsksOnlyTheCallbacksItConcerns) {
  ObjectPath const valve("/Plant:p1/Valve:v1");
  struct Case {
    char const* name;
    ParameterPath parameter;
    ParameterValue value;
    bool pumpsAsked;
    bool tankAsked;
  };
  // pumps watches the pumps; tank the tank and the pumps; valves the valves.
  Case const cases[] = {
      {"an expression's text", kFlow, RealParameter(2.0), false, false},
      {"a pump gains an expression", kFlow, expression("q"), true, true},
      {"a pump comes", ParameterPath(ObjectPath("/Plant:p1/Pump:spare"), "speed"),
       RealParameter(1.0), true, true},
      {"a valve comes with an expression", ParameterPath(valve, "open"), expression("o"), false,
       false},
      {"an object of a type no pattern names comes",
       ParameterPath(ObjectPath("/Plant:p1/Pump:main/Seal:s1"), "wear"), expression("w"), false,
       false},
      {"a plant comes", ParameterPath(ObjectPath("/Plant:p2/Tank:t2"), "level"), RealParameter(1.0),
       false, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    LinkedHost linked;
    std::size_t const pumpsBefore = linked.pumps->affectedReplacements();
    std::size_t const tankBefore = linked.tank->affectedReplacements();

    linked.host.setParameter(c.parameter, c.value);
    linked.host.setParameter(kSpeed, expression("v + 1"));
    linked.host.setParameter(kLevel, expression("h + 1"));
    ReferenceHost::ChangeResult const result = linked.host.applyChange();
    ASSERT_EQ(result.pass.updated.size(), 2u);
    EXPECT_EQ(linked.pumps->affectedReplacements(), pumpsBefore + (c.pumpsAsked ? 1 : 0));
    EXPECT_EQ(linked.tank->affectedReplacements(), tankBefore + (c.tankAsked ? 1 : 0));
  }
}

// A callback that a change of the structure concerns, but that its pass
// does not update, is asked for its parents when it is next updated.
TEST(ReferenceHostStructureTest, ACallbackConcernedButNotUpdatedIsAskedAtItsNextUpdate) {
  LinkedHost linked;
  // Only pumps is announced for the spare pump; tank watches it too.
  ParameterPath const spare(ObjectPath("/Plant:p1/Pump:spare"), "speed");
  linked.host.setParameter(spare, expression("s"));
  ReferenceHost::ChangeResult const structural = linked.host.applyChange();
  EXPECT_EQ(structural.pass.updated, std::vector<NodeInfo>{cbck("pumps")});

  linked.host.setParameter(kLevel, expression("h + 1"));
  linked.host.applyChange();
  EXPECT_EQ(linked.host.propagatingManager()->graph().parents(cbck("tank")),
            (std::vector<NodeInfo>{exrf(kSpeed), exrf(spare), exrf(kLevel)}));
}

// Steps of random edits over a small model (objects that come, expressions
// that come, go and change), with callbacks of several patterns: after each
// step, every node its pass updated hangs below exactly the expressions of
// the objects its patterns designate, as a plain model of our own tells
// them, whether or not the host asked it for its parents.
TEST(ReferenceHostStructureTest, UpdatedCallbacksHangBelowWhatTheirPatternsDesignate) {
  struct Watcher {
    char const* name;
    std::vector<std::string> types;  // the pattern's, level by level
    char const* concerns;
  };
  Watcher const watchers[] = {
      {"pumps", {"Plant", "Pump"}, "Pump"},         {"tanks", {"Plant", "Tank"}, "Tank"},
      {"tanksAndPumps", {"Plant", "Tank"}, "Pump"}, {"plants", {"Plant"}, "Plant"},
      {"seals", {"Plant", "Pump", "Seal"}, "Seal"},
  };
  char const* const objects[] = {
      "/Plant:p1",        "/Plant:p2",        "/Plant:p1/Pump:a", "/Plant:p1/Pump:b",
      "/Plant:p2/Pump:c", "/Plant:p1/Tank:t", "/Plant:p2/Tank:u", "/Plant:p1/Pump:a/Seal:s"};
  char const* const parameters[] = {"x", "y"};
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ReferenceHost host;
    for (Watcher const& w : watchers) {
      std::string pattern;
      for (std::string const& type : w.types)
        pattern += "/*:" + type;
      host.addCallback(std::make_shared<CallbackAgent>(w.name,
                                                       std::vector<ObjectPath>{ObjectPath(pattern)},
                                                       std::vector<std::string>{w.concerns}));
    }
    // The plain model: which parameters hold an expression, and which
    // objects exist (with those above them).
    std::set<std::string> expressions;
    std::set<std::string> present;
    auto const addPresent = [&present](std::string path) {
      for (; !path.empty(); path = path.substr(0, path.rfind('/')))
        present.insert(path);
    };
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      int const edits = 1 + static_cast<int>(random() % 3);
      for (int e = 0; e < edits; ++e) {
        std::string const object = objects[random() % 8];
        ParameterPath const parameter(ObjectPath(object), parameters[random() % 2]);
        bool const holdsExpression = random() % 3 != 0;
        host.setParameter(parameter, holdsExpression
                                         ? expression("e" + std::to_string(random() % 4))
                                         : ParameterValue(RealParameter(1.0)));
        addPresent(object);
        if (holdsExpression)
          expressions.insert(parameter.str());
        else
          expressions.erase(parameter.str());
      }
      ReferenceHost::ChangeResult const result = host.applyChange();
      for (NodeInfo const& node : result.pass.updated) {
        Watcher const& w =
            *std::find_if(std::begin(watchers), std::end(watchers),
                          [&node](Watcher const& x) { return node.name() == x.name; });
        std::vector<NodeInfo> expected;
        for (std::string const& name : expressions) {
          std::string const object = name.substr(0, name.find('#'));
          std::vector<std::string> types;
          for (std::size_t at = object.find('/'); at != std::string::npos;
               at = object.find('/', at + 1))
            types.push_back(object.substr(at + 1, object.find(':', at) - at - 1));
          if (types == w.types && present.count(object) != 0)
            expected.push_back(
                exrf(ParameterPath(ObjectPath(object), name.substr(name.find('#') + 1))));
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(host.propagatingManager()->graph().parents(node), expected) << node.name();
      }
    }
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

namespace {

// Reads, from the building down: a plain base value, a tank level that
// reads it, a pump speed that reads the level; "pumps" hangs below the
// speed only.
class ReferenceHostReadsTest : public ::testing::Test {
 protected:
  ReferenceHostReadsTest() {
    host.loadParameter(kBase, RealParameter(1.0));
    host.loadParameter(kLevel, expression("base * 2"), {kBase});
    host.loadParameter(kSpeed, expression("level * 600"), {kLevel});
    host.addCallback(pumps);
    host.setParameter(kSpeed, expression("level * 600"), {kLevel});
    host.applyChange();
    host.resetPending();
  }

  DependencyGraph const& graph() const { return host.propagatingManager()->graph(); }

  ParameterPath const kBase{ObjectPath("/Plant:p1"), "base"};
  ReferenceHost host;
  std::shared_ptr<CallbackAgent> pumps = makePumps();
};

TEST_F(ReferenceHostReadsTest, APlainParameterReadIsANodeAboveTheExpressionsThatReadIt) {
  EXPECT_EQ(graph().parents(exrf(kLevel)), std::vector<NodeInfo>{exrf(kBase)});
  EXPECT_EQ(graph().parents(exrf(kSpeed)), std::vector<NodeInfo>{exrf(kLevel)});
  EXPECT_EQ(graph().parents(cbck("pumps")), std::vector<NodeInfo>{exrf(kSpeed)});
}

TEST_F(ReferenceHostReadsTest, AChangeOfAReadParameterMakesTheCallbacksBelowTheChainPending) {
  host.setParameter(kBase, RealParameter(2.0));
  ReferenceHost::ChangeResult const result = host.applyChange();

  EXPECT_TRUE(result.announcements.empty()) << "the plug-in hears of no expression";
  EXPECT_EQ(result.pass.updated,
            (std::vector<NodeInfo>{exrf(kLevel), exrf(kSpeed), cbck("pumps")}));
  EXPECT_EQ(host.pendingCallbacks(), std::vector<std::string>{"pumps"});
}

TEST_F(ReferenceHostReadsTest, AParameterNoLongerReadLeavesTheChain) {
  host.setParameter(kLevel, expression("7"));
  host.applyChange();
  host.resetPending();
  EXPECT_TRUE(graph().parents(exrf(kLevel)).empty());
  EXPECT_TRUE(graph().children(exrf(kBase)).empty());

  host.setParameter(kBase, RealParameter(3.0));
  host.applyChange();
  EXPECT_TRUE(host.pendingCallbacks().empty());
}

TEST_F(ReferenceHostReadsTest, AnExpressionRemovedWhileReadLeavesTheParentsOfTheCallbacks) {
  host.setParameter(kFlow, expression("speed / 10"), {kSpeed});
  host.applyChange();
  ASSERT_EQ(graph().parents(cbck("pumps")), (std::vector<NodeInfo>{exrf(kFlow), exrf(kSpeed)}));

  host.removeParameter(kSpeed);
  host.applyChange();
  // The speed's node stays, since the flow reads it, but the speed is no
  // expression parameter of the pump any more.
  EXPECT_EQ(graph().parents(exrf(kFlow)), std::vector<NodeInfo>{exrf(kSpeed)});
  EXPECT_EQ(graph().parents(cbck("pumps")), std::vector<NodeInfo>{exrf(kFlow)});
  EXPECT_EQ(names(pumps->affectedExprParams()), std::vector<std::string>{kFlow.str()});
}

TEST_F(ReferenceHostReadsTest, RemovingTheObjectOfAReadParameterKeepsItsNodeWhileItIsRead) {
  host.removeObject(kTank);
  ReferenceHost::ChangeResult const result = host.applyChange();
  EXPECT_EQ(result.changed, std::vector<ParameterPath>{kLevel});
  // The speed still reads the level, which is no longer in the model: the
  // host serves its node all the same, and a later level reaches the pumps.
  EXPECT_EQ(graph().parents(exrf(kSpeed)), std::vector<NodeInfo>{exrf(kLevel)});
  host.resetPending();
  host.addObject(kTank);
  host.setParameter(kLevel, RealParameter(4.0));
  host.applyChange();
  EXPECT_EQ(host.pendingCallbacks(), std::vector<std::string>{"pumps"});
}

}  // namespace
