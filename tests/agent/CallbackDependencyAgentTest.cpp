/*
 * Tests which callbacks the agent announces for a change and which nodes it then serves. The tests
 * send changes through AgentWorld, compare the recorder's announcements in order, and look nodes
 * up by callback name. The flag in an announcement tells whether the agent already had a node for
 * that callback. Recorder contents accumulate, so tests clear them before the step they want to
 * examine.
 */
#include "agent/CallbackDependencyAgent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "agent/AgentWorld.h"
#include "agent/ChangeRecorder.h"
#include "host/CallbackAgent.h"
#include "host/IUpdateable.h"
#include "host/NodeInfo.h"
#include "inmemory/ScopedLoggerSettings.h"
#include "updateable/UpdateableCallbackSource.h"

namespace {

using Events = std::vector<std::string>;

std::string announced(bool existing, std::string const& name) {
  return ChangeRecorder::announcement(existing, name);
}

// Every test starts with no callback new, so a change of pump a announces
// "pumpWatch" and "pumpLog" once each.
class CallbackDependencyAgentTest : public ::testing::Test {
 protected:
  // AgentWorld's constructor adds three callbacks as new; left that way, they could add
  // announcements to a test's first change.
  CallbackDependencyAgentTest() {
    world.pool.clearNewCallbackNames();
    world.recorder.clear();
  }

  bool isPending(std::string const& name) { return world.pool.getCallback(name)->isPending(); }

  // Declared before `world`, so it is in place before the world is built and outlives it.
  ScopedLoggerSettings logging{false, 0};
  AgentWorld world;
};

TEST_F(CallbackDependencyAgentTest, AspectCoversTheWholeModel) {
  EXPECT_TRUE(world.agent.aspect().isAll());
}

// The early lookup must leave no trace: the following change still announces both callbacks as not
// existing and creates their nodes.
TEST_F(CallbackDependencyAgentTest, ALookupBeforeTheFirstAnnouncementFindsNothingAndBlocksNothing) {
  EXPECT_EQ(world.node("pumpWatch"), nullptr);

  world.change({world.aSpeed});

  EXPECT_EQ(world.recorder.announcements(),
            (Events{announced(false, "pumpWatch"), announced(false, "pumpLog")}));
  IUpdateable* const node = world.node("pumpWatch");
  ASSERT_NE(node, nullptr);
  // Updating one node marks only its own callback pending, although both were announced by the
  // same change.
  node->update();
  EXPECT_TRUE(isPending("pumpWatch"));
  EXPECT_FALSE(isPending("pumpLog"));
}

// The pool is asked once per announcement, so the count goes from 1 to 2, while the node pointer
// stays the same.
TEST_F(CallbackDependencyAgentTest, LaterAnnouncementsKeepTheFirstNodeAndLookTheCallbackUpAgain) {
  world.change({world.aSpeed});
  IUpdateable* const first = world.node("pumpWatch");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(world.pool.lookups("pumpWatch"), 1);
  world.recorder.clear();

  world.change({world.aSpeed});

  EXPECT_EQ(world.recorder.announcements(),
            (Events{announced(true, "pumpWatch"), announced(true, "pumpLog")}));
  EXPECT_EQ(world.pool.lookups("pumpWatch"), 2);
  EXPECT_EQ(world.node("pumpWatch"), first);
}

TEST_F(CallbackDependencyAgentTest, OnlyCallbackNodesAreServed) {
  world.change({world.aSpeed});
  // Shows that the name does have a node, so the null results below can only come from the type.
  ASSERT_NE(world.node("pumpWatch"), nullptr);
  // Near misses in case and blanks, an empty type and another node type: the match must be exact.
  for (char const* type : {"EXRF", "cbck", "CBCK ", " CBCK", ""}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(world.agent.createUpdateableObject(NodeInfo(type, "pumpWatch")), nullptr);
  }
}

// With no node ever stored, "pumpWatch" is announced as not existing both times, while "pumpLog"
// turns to existing on the second change.
TEST_F(CallbackDependencyAgentTest, ACallbackThePoolNeverResolvedGetsNoNode) {
  world.pool.forget("pumpWatch");

  world.change({world.aSpeed});
  world.change({world.aSpeed});

  EXPECT_EQ(world.recorder.announcements(),
            (Events{announced(false, "pumpWatch"), announced(false, "pumpLog"),
                    announced(false, "pumpWatch"), announced(true, "pumpLog")}));
  EXPECT_EQ(world.node("pumpWatch"), nullptr);
}

// Here the callback is forgotten only after its node was stored, so it is still announced as
// existing and the old node is served.
TEST_F(CallbackDependencyAgentTest, ACallbackThePoolNoLongerResolvesKeepsItsNode) {
  world.change({world.aSpeed});
  IUpdateable* const stored = world.node("pumpWatch");
  world.pool.forget("pumpWatch");
  world.recorder.clear();

  world.change({world.aSpeed});

  EXPECT_EQ(world.recorder.announcements(),
            (Events{announced(true, "pumpWatch"), announced(true, "pumpLog")}));
  EXPECT_EQ(world.node("pumpWatch"), stored);
}

// Copies share the nodes stored so far, but a node stored later in one does not appear in the
// other. The original sits in a unique_ptr so that it can be destroyed while the copy lives on.
TEST_F(CallbackDependencyAgentTest, ACopyServesTheSameNodesThenStoresApart) {
  auto original = std::make_unique<CallbackDependencyAgent>(
      world.recorder, world.pool, UpdateableCallbackSource(world.pool, world.rules));
  world.run(*original, world.model, {world.aSpeed});
  IUpdateable* const stored = AgentWorld::node(*original, "pumpWatch");
  ASSERT_NE(stored, nullptr);

  CallbackDependencyAgent copy(*original);
  EXPECT_EQ(AgentWorld::node(copy, "pumpWatch"), stored);

  world.run(copy, world.model, {world.vOpen});
  EXPECT_NE(AgentWorld::node(copy, "valveWatch"), nullptr);
  EXPECT_EQ(AgentWorld::node(*original, "valveWatch"), nullptr);

  original.reset();
  EXPECT_EQ(AgentWorld::node(copy, "pumpWatch"), stored);
  // The node must still work after the original agent is gone, so the copy has to keep it alive.
  stored->update();
  EXPECT_TRUE(isPending("pumpWatch"));

  world.pool.add("pumpLate", "Pump");
  world.recorder.clear();
  // The change names no parameter, so the announcement can only come from the objects the copy
  // remembers: pump a, taken over from the original, matches the new Pump callback.
  world.run(copy, world.model, {});
  EXPECT_EQ(world.recorder.announcements(), Events{announced(false, "pumpLate")});
}

// Uses the moved-from agent on purpose: it must still accept calls, but with no nodes and no
// remembered objects.
TEST_F(CallbackDependencyAgentTest, MovingTakesTheNodesAndTheRememberedObjects) {
  world.change({world.aSpeed});
  IUpdateable* const stored = world.node("pumpWatch");
  ASSERT_NE(stored, nullptr);

  CallbackDependencyAgent moved(std::move(world.agent));
  EXPECT_EQ(AgentWorld::node(moved, "pumpWatch"), stored);
  EXPECT_EQ(world.node("pumpWatch"), nullptr);

  world.pool.add("pumpLate", "Pump");
  world.recorder.clear();
  world.run(moved, world.model, {});
  EXPECT_EQ(world.recorder.announcements(), Events{announced(false, "pumpLate")});

  world.pool.add("pumpLater", "Pump");
  world.recorder.clear();
  // Runs the moved-from `world.agent`. It remembers no pump, so the new Pump callback is neither
  // announced nor given a node.
  world.change({});
  EXPECT_EQ(world.recorder.announcements(), Events{});
  EXPECT_EQ(world.node("pumpLater"), nullptr);
}

}  // namespace
