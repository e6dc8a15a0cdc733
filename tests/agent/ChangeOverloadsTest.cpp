// The overloads of the change handling that doExecute() does not pass
// through keep their behaviour: each is called here directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "agent/AgentWorld.h"
#include "agent/ChangeRecorder.h"
#include "host/ModelAspect.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"
#include "support/CallbackDependencyAgentTestPeer.h"
#include "support/ScopedLoggerSettings.h"
#include "support/logTexts.h"

namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Peer = CallbackDependencyAgentTestPeer;
using Block = std::vector<std::string>;

using logTexts::existingLine;
using logTexts::newLine;

std::string announced(bool existing, std::string const& name) {
  return ChangeRecorder::announcement(existing, name);
}

class ChangeOverloadsTest : public ::testing::Test {
 protected:
  ScopedLoggerSettings logging{true, 5};
  AgentWorld world;
  ScopedLoggerSettings sink{world.recorder.logSink()};
};

TEST_F(ChangeOverloadsTest, ParameterSetCollectsEachObjectOnceStoresThemAndAnnouncesNewCallbacks) {
  Peer::notifyChanges(world.agent, {world.aSpeed, world.aTorque, world.vOpen}, world.model);

  std::vector<Block> const found = ChangeRecorder::blocks(world.recorder.events());
  ASSERT_EQ(found.size(), 4u) << ::testing::PrintToString(world.recorder.events());
  EXPECT_THAT(
      std::vector<Block>(found.begin(), found.begin() + 2),
      UnorderedElementsAre(Block{existingLine(world.pumpA), announced(false, "pumpWatch"),
                                 announced(false, "pumpLog")},
                           Block{existingLine(world.valve), announced(false, "valveWatch")}));
  EXPECT_THAT(std::vector<Block>(found.begin() + 2, found.end()),
              UnorderedElementsAre(Block{newLine(world.pumpA), announced(true, "pumpWatch"),
                                         announced(true, "pumpLog")},
                                   Block{newLine(world.valve), announced(true, "valveWatch")}));
  EXPECT_THAT(Peer::exprObjects(world.agent), UnorderedElementsAre(world.pumpA, world.valve));
  // The pool's newness is doExecute's to end.
  EXPECT_FALSE(world.pool.getNewCallbackNamesWithAspect(ModelAspect("Pump")).empty());
}

TEST_F(ChangeOverloadsTest, ObjectSetAnnouncesEachObjectsCallbacksAndStoresNothing) {
  Peer::notifyChangesForExistingCallbacks(world.agent, {world.valve}, world.model);
  EXPECT_EQ(world.recorder.events(),
            (Block{existingLine(world.valve), announced(false, "valveWatch")}));

  world.recorder.clear();
  Peer::notifyChangesForExistingCallbacks(world.agent, {world.pumpA, world.pumpB}, world.model);
  std::vector<Block> const found = ChangeRecorder::blocks(world.recorder.events());
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(world.recorder.events());
  // Whichever pump comes first stores the nodes; the second hears them kept.
  EXPECT_THAT(found[0], testing::ElementsAre(
                            testing::AnyOf(existingLine(world.pumpA), existingLine(world.pumpB)),
                            announced(false, "pumpWatch"), announced(false, "pumpLog")));
  EXPECT_THAT(found[1], testing::ElementsAre(testing::Ne(found[0][0]), announced(true, "pumpWatch"),
                                             announced(true, "pumpLog")));
  EXPECT_THAT(Peer::exprObjects(world.agent), IsEmpty());
}

TEST_F(ChangeOverloadsTest, StoringObjectsAddsEachOnceAndTellsNobody) {
  Peer::storeExprObjects(world.agent, {world.pumpA});
  Peer::storeExprObjects(world.agent, {world.pumpA, world.valve});
  Peer::storeExprObjects(world.agent, {});

  EXPECT_THAT(world.recorder.events(), IsEmpty());
  EXPECT_THAT(Peer::exprObjects(world.agent), UnorderedElementsAre(world.pumpA, world.valve));

  // A change then reaches the stored objects with the new callbacks.
  world.change({});
  std::vector<Block> const found = ChangeRecorder::blocks(world.recorder.events());
  ASSERT_EQ(found.size(), 5u) << ::testing::PrintToString(world.recorder.events());
  EXPECT_THAT(std::vector<Block>(found.begin() + 2, found.begin() + 4),
              UnorderedElementsAre(Block{newLine(world.pumpA), announced(false, "pumpWatch"),
                                         announced(false, "pumpLog")},
                                   Block{newLine(world.valve), announced(false, "valveWatch")}));
}

// A stored node is served on, and the fresh node that creation would build
// for it would be dropped; the pool is still asked for the callback each
// time, as node creation asks it, also once it no longer knows the name.
TEST_F(ChangeOverloadsTest, AnnouncingAStoredNodeStillLooksUpItsCallback) {
  world.change({world.aSpeed});
  IUpdateable* const stored = world.node("pumpWatch");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(world.pool.lookups("pumpWatch"), 2);

  world.pool.forget("pumpWatch");
  world.recorder.clear();
  world.change({world.aSpeed});

  EXPECT_EQ(world.pool.lookups("pumpWatch"), 3);
  EXPECT_THAT(ChangeRecorder::blocks(world.recorder.events())[2],
              testing::ElementsAre(existingLine(world.pumpA), announced(true, "pumpWatch"),
                                   announced(true, "pumpLog")));
  EXPECT_EQ(world.node("pumpWatch"), stored);
}

}  // namespace
