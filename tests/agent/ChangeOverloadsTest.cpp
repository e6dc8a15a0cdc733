// Each change operation, called directly: the overloads that doExecute()
// does not pass through share its code and keep their own behaviour.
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
#include "inmemory/ScopedLoggerSettings.h"
#include "support/logTexts.h"

namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Peer = CallbackDependencyAgentTestPeer;
using Block = std::vector<std::string>;
// Spelt out where a braced single path would pick the one-object overload.
using Objects = std::unordered_set<ObjectPath>;

using logTexts::existingLine;
using logTexts::newLine;

// Shortens the expected events: announced(true, "pumpLog") gives "nodeChanged(true, CBCK
// pumpLog)". The flag says whether a node was already stored when the callback was announced.
std::string announced(bool existing, std::string const& name) {
  return ChangeRecorder::announcement(existing, name);
}

// The member order matters: sink is built from the stream inside world.recorder, so it comes after
// world. Members are destroyed in reverse, so sink is gone before that stream is.
class ChangeOverloadsTest : public ::testing::Test {
 protected:
  ScopedLoggerSettings logging{true, 5};
  AgentWorld world;
  ScopedLoggerSettings sink{world.recorder.logSink()};
};

// Both sets walk the change as doExecute() does: the existing callbacks of
// each object once, then the new callbacks of every stored object, pump b's
// from before included.
TEST_F(ChangeOverloadsTest, ParameterAndObjectSetsAnnounceExistingCallbacksStoreThenReachEveryStoredObject) {
  // Each round builds its own world. In a shared one, the nodes stored by the first round would
  // turn the expected "false" announcements of the second into "true".
  for (bool const byParameters : {true, false}) {
    SCOPED_TRACE(byParameters ? "parameters" : "objects");
    AgentWorld w;
    ScopedLoggerSettings const caseSink(w.recorder.logSink());
    // Pump b is stored but is not part of the change, so it may turn up among the new callbacks
    // and not among the existing ones.
    Peer::storeExprObjects(w.agent, {w.pumpB});

    if (byParameters) {
      // Two of the three parameters belong to pump a. One block for pump a below shows that the
      // parameters are reduced to their objects before anything is announced.
      Peer::notifyChanges(w.agent, std::unordered_set<ParameterPath>{w.aSpeed, w.aTorque, w.vOpen},
                          w.model);
    } else {
      Peer::notifyChanges(w.agent, Objects{w.pumpA, w.valve}, w.model);
    }

    std::vector<Block> const found = ChangeRecorder::blocks(w.recorder.events());
    // Five blocks are two objects with existing callbacks (pump a, valve) plus three stored
    // objects with new ones (pump a, pump b, valve). There are no entry lines and no clearing,
    // because doExecute() is not run.
    ASSERT_EQ(found.size(), 5u) << ::testing::PrintToString(w.recorder.events());
    // The objects come out of an unordered set, so their blocks may swap, while the callbacks
    // within a block keep their order.
    EXPECT_THAT(
        std::vector<Block>(found.begin(), found.begin() + 2),
        UnorderedElementsAre(Block{existingLine(w.pumpA), announced(false, "pumpWatch"),
                                   announced(false, "pumpLog")},
                             Block{existingLine(w.valve), announced(false, "valveWatch")}));
    // The flags are now "true" because the first pass stored the nodes. This holds for pump b too:
    // a node is kept under the callback's name, not per object, and both pumps share the names.
    EXPECT_THAT(std::vector<Block>(found.begin() + 2, found.end()),
                UnorderedElementsAre(Block{newLine(w.pumpA), announced(true, "pumpWatch"),
                                           announced(true, "pumpLog")},
                                     Block{newLine(w.pumpB), announced(true, "pumpWatch"),
                                           announced(true, "pumpLog")},
                                     Block{newLine(w.valve), announced(true, "valveWatch")}));
    EXPECT_THAT(Peer::exprObjects(w.agent), UnorderedElementsAre(w.pumpA, w.pumpB, w.valve));
    // The pool's newness is doExecute's to end.
    EXPECT_FALSE(w.pool.getNewCallbackNamesWithAspect(ModelAspect("Pump")).empty());
  }
}

TEST_F(ChangeOverloadsTest, ObjectSetAnnouncesEachObjectsCallbacksAndStoresNothing) {
  Peer::notifyChangesForExistingCallbacks(world.agent, Objects{world.valve}, world.model);
  EXPECT_EQ(world.recorder.events(),
            (Block{existingLine(world.valve), announced(false, "valveWatch")}));

  // Only the record is emptied. The agent keeps the valve's node, which does not matter here since
  // the pumps use other names.
  world.recorder.clear();
  Peer::notifyChangesForExistingCallbacks(world.agent, Objects{world.pumpA, world.pumpB},
                                          world.model);
  std::vector<Block> const found = ChangeRecorder::blocks(world.recorder.events());
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(world.recorder.events());
  // Whichever pump comes first stores the nodes; the second hears them kept.
  EXPECT_THAT(found[0], testing::ElementsAre(
                            testing::AnyOf(existingLine(world.pumpA), existingLine(world.pumpB)),
                            announced(false, "pumpWatch"), announced(false, "pumpLog")));
  // The first line need only differ from that of the first block, which proves that the second
  // block is not the same pump again.
  EXPECT_THAT(found[1], testing::ElementsAre(testing::Ne(found[0][0]), announced(true, "pumpWatch"),
                                             announced(true, "pumpLog")));
  // The existing pass leaves storing to its caller, so announcing three objects has remembered
  // none of them.
  EXPECT_THAT(Peer::exprObjects(world.agent), IsEmpty());
}

// Pump a is stored twice and an empty set is added last. Neither makes a duplicate nor removes
// what is there.
TEST_F(ChangeOverloadsTest, StoringObjectsAddsEachOnceAndTellsNobody) {
  Peer::storeExprObjects(world.agent, {world.pumpA});
  Peer::storeExprObjects(world.agent, {world.pumpA, world.valve});
  Peer::storeExprObjects(world.agent, {});

  EXPECT_THAT(world.recorder.events(), IsEmpty());
  EXPECT_THAT(Peer::exprObjects(world.agent), UnorderedElementsAre(world.pumpA, world.valve));

  // A change then reaches the stored objects with the new callbacks.
  world.change({});
  // The five blocks are the two entry lines, one for each stored object, and the clearing. The
  // empty change adds no block for existing callbacks.
  std::vector<Block> const found = ChangeRecorder::blocks(world.recorder.events());
  ASSERT_EQ(found.size(), 5u) << ::testing::PrintToString(world.recorder.events());
  // Offsets 2 and 3 lie between the entry lines and the clearing. The flags are "false" since
  // storing an object creates no node for its callbacks.
  EXPECT_THAT(std::vector<Block>(found.begin() + 2, found.begin() + 4),
              UnorderedElementsAre(Block{newLine(world.pumpA), announced(false, "pumpWatch"),
                                         announced(false, "pumpLog")},
                                   Block{newLine(world.valve), announced(false, "valveWatch")}));
}

TEST_F(ChangeOverloadsTest, NameListAnnouncesEachNameInOrderWithoutALogLine) {
  // The list repeats valveWatch and ends with a name the pool was not given. The repeat is
  // announced again, now as "true", instead of being dropped.
  Peer::notifyChanges(world.agent, Block{"valveWatch", "pumpWatch", "valveWatch", "ghost"},
                      world.model);

  EXPECT_EQ(world.recorder.events(),
            (Block{announced(false, "valveWatch"), announced(false, "pumpWatch"),
                   announced(true, "valveWatch"), announced(false, "ghost")}));
  EXPECT_NE(world.node("valveWatch"), nullptr);
  // An unknown name is announced as "false" and still has no node afterwards, so an announcement
  // does not prove that a node exists.
  EXPECT_EQ(world.node("ghost"), nullptr);
}

TEST_F(ChangeOverloadsTest, OneObjectAnnouncesAllOrOnlyTheNewCallbacksOfItsTypeWithoutALogLine) {
  // Ends the newness of the callbacks the world starts with, so pumpLate is the one new name. The
  // recorder is emptied afterwards so that the events begin with the call under test.
  world.pool.clearNewCallbackNames();
  world.pool.add("pumpLate", "Pump");
  world.recorder.clear();

  // This overload ignores newness: the two older pump callbacks are announced together with
  // pumpLate.
  Peer::notifyChangesForExistingCallbacks(world.agent, world.pumpA, world.model);
  EXPECT_EQ(world.recorder.events(),
            (Block{announced(false, "pumpWatch"), announced(false, "pumpLog"),
                   announced(false, "pumpLate")}));

  world.recorder.clear();
  // The valve has no new callback and adds no event. Pump b adds pumpLate alone, as "true",
  // because the call for pump a has already stored that node.
  Peer::notifyChangesForNewCallbacks(world.agent, world.valve, world.model);
  Peer::notifyChangesForNewCallbacks(world.agent, world.pumpB, world.model);
  EXPECT_EQ(world.recorder.events(), (Block{announced(true, "pumpLate")}));
  EXPECT_THAT(Peer::exprObjects(world.agent), IsEmpty());
}

TEST_F(ChangeOverloadsTest, NewCallbacksOfAnObjectSetStoreTheObjectsThenReachEveryStoredObject) {
  // The valve is stored first and left out of the set, so its block below can come only from the
  // stored objects.
  Peer::storeExprObjects(world.agent, {world.valve});

  Peer::notifyChangesForNewCallbacks(world.agent, Objects{world.pumpA},
                                     world.model);

  // The flags are "false" because no pass over existing callbacks came first; here the new pass
  // makes the nodes itself.
  EXPECT_THAT(ChangeRecorder::blocks(world.recorder.events()),
              UnorderedElementsAre(Block{newLine(world.pumpA), announced(false, "pumpWatch"),
                                         announced(false, "pumpLog")},
                                   Block{newLine(world.valve), announced(false, "valveWatch")}));
  EXPECT_THAT(Peer::exprObjects(world.agent), UnorderedElementsAre(world.pumpA, world.valve));
}

TEST_F(ChangeOverloadsTest, NewCallbacksOfTheStoredObjectsWriteOneLineForEachAndStoreNothing) {
  // With nothing stored there is no object to walk, so not even a log line appears, although the
  // pool holds new callbacks.
  Peer::notifyChangesForNewCallbacks(world.agent, world.model);
  EXPECT_THAT(world.recorder.events(), IsEmpty());

  Peer::storeExprObjects(world.agent, {world.pumpB, world.valve});
  Peer::notifyChangesForNewCallbacks(world.agent, world.model);

  EXPECT_THAT(ChangeRecorder::blocks(world.recorder.events()),
              UnorderedElementsAre(Block{newLine(world.pumpB), announced(false, "pumpWatch"),
                                         announced(false, "pumpLog")},
                                   Block{newLine(world.valve), announced(false, "valveWatch")}));
  EXPECT_THAT(Peer::exprObjects(world.agent), UnorderedElementsAre(world.pumpB, world.valve));
  // The pass reads the new names without using them up. Clearing them here would hide them from a
  // later pass.
  EXPECT_FALSE(world.pool.getNewCallbackNamesWithAspect(ModelAspect("Valve")).empty());
}

// A stored node is served on, and the fresh node that creation would build
// for it would be dropped; the pool is still asked for the callback each
// time, as node creation asks it, also once it no longer knows the name.
TEST_F(ChangeOverloadsTest, AnnouncingAStoredNodeStillLooksUpItsCallback) {
  world.change({world.aSpeed});
  IUpdateable* const stored = world.node("pumpWatch");
  ASSERT_NE(stored, nullptr);
  // One lookup comes from the existing pass and one from the new pass, which announces pumpWatch
  // again while it is still new.
  EXPECT_EQ(world.pool.lookups("pumpWatch"), 2);

  world.pool.forget("pumpWatch");
  world.recorder.clear();
  world.change({world.aSpeed});

  // The first change ended the newness, so only the existing pass asks this time: 2 + 1 = 3.
  EXPECT_EQ(world.pool.lookups("pumpWatch"), 3);
  // Index 2 skips the two entry lines. The forgotten callback is still listed for its type and is
  // announced as "true".
  EXPECT_THAT(ChangeRecorder::blocks(world.recorder.events())[2],
              testing::ElementsAre(existingLine(world.pumpA), announced(true, "pumpWatch"),
                                   announced(true, "pumpLog")));
  // The same address shows that the node was neither rebuilt nor replaced by an empty one after
  // the failed lookup.
  EXPECT_EQ(world.node("pumpWatch"), stored);
}

}  // namespace
