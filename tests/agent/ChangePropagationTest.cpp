/*
 * Tests which callbacks a dependency agent announces to its host, and in what order, when
 * parameters with expressions change. The world's ChangeRecorder gathers log lines, nodeChanged()
 * calls and the clearing of the pool's new names into one sequence, which expectChange() cuts into
 * blocks and compares. A change runs in two passes: the first asks the pool for the callbacks of
 * the objects in the change, the second asks for the new callbacks of the objects remembered so
 * far, and the clearing comes last. Nodes, remembered objects and recorded events carry over
 * between changes in one world, so tests clear the recorder before a change they judge alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "agent/AgentWorld.h"
#include "agent/CallbackDependencyAgent.h"
#include "agent/ChangeRecorder.h"
#include "host/IModelChange.h"
#include "host/INodeListener.h"
#include "host/ModelAspect.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "support/CountingModelData.h"
#include "inmemory/ScopedLoggerSettings.h"
#include "support/faults/InjectedHostFault.h"
#include "support/logTexts.h"
#include "updateable/UpdateableCallbackSource.h"

namespace {

using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

using Events = std::vector<std::string>;
// A log line, or the clearing of the pool's new callbacks, with the
// announcements that follow it.
using Block = std::vector<std::string>;

std::string const& kEntryLine = logTexts::kEntry;
std::string const& kParamsLine = logTexts::kParams;
// Must equal the text that the pool notes in the recorder, since events are compared as whole
// strings.
std::string const kClear = "clearNewCallbackNames";

using logTexts::existingLine;
using logTexts::newLine;

// `existing` is false when the callback's node was made just now and true when it was there
// before, so a callback announced in both passes of one change goes from false to true.
std::string announced(bool existing, std::string const& name) {
  return ChangeRecorder::announcement(existing, name);
}

// Expects `events` to be one whole change: the two entry lines, the blocks
// of the existing callbacks in any order, those of the new callbacks in any
// order, and the clearing of the pool's new callbacks.
void expectChange(Events const& events, std::vector<Block> const& existing,
                  std::vector<Block> const& fresh) {
  // Two existing and two new blocks make 7 in all: the entry lines at 0 and 1, the existing at 2
  // and 3, the new at 4 and 5, the clearing at 6.
  std::vector<Block> const found = ChangeRecorder::blocks(events);
  // The indexes and iterators below rely on this size. ASSERT_EQ leaves only this helper on a
  // mismatch; the calling test goes on.
  ASSERT_EQ(found.size(), 3 + existing.size() + fresh.size()) << ::testing::PrintToString(events);
  EXPECT_EQ(found[0], Block{kEntryLine});
  EXPECT_EQ(found[1], Block{kParamsLine});
  auto const freshBegin = found.begin() + 2 + static_cast<std::ptrdiff_t>(existing.size());
  // The objects come from an unordered set, so the blocks may swap places, but the events inside a
  // block must match in order.
  EXPECT_THAT(std::vector<Block>(found.begin() + 2, freshBegin),
              UnorderedElementsAreArray(existing));
  EXPECT_THAT(std::vector<Block>(freshBegin, found.end() - 1), UnorderedElementsAreArray(fresh));
  EXPECT_EQ(found.back(), Block{kClear});
}

class ChangePropagationTest : public ::testing::Test {
 protected:
  // Ends the newness of the callbacks a world starts with, so that the second pass of the next
  // change has nothing to announce. The recorder is cleared last because the pool notes its own
  // clearing there.
  void clearNewCallbacks() {
    world.pool.clearNewCallbackNames();
    world.recorder.clear();
  }

  // Declared before `world`, so the settings hold while the world is built and until it is gone.
  // The expected log lines need verbosity 5: at 4 the sink stays empty.
  ScopedLoggerSettings logging{true, 5};
  AgentWorld world;
};

TEST_F(ChangePropagationTest, AChangeAnnouncesObjectByObjectTheExistingThenTheNewCallbacks) {
  // The flow is a plain real and adds nothing, so pump a is here for its speed alone. All three
  // callbacks are still new, so the second pass announces them again, now with nodes that exist.
  world.change({world.aSpeed, world.aFlow, world.vOpen});

  expectChange(
      world.recorder.events(),
      {{existingLine(world.pumpA), announced(false, "pumpWatch"), announced(false, "pumpLog")},
       {existingLine(world.valve), announced(false, "valveWatch")}},
      {{newLine(world.pumpA), announced(true, "pumpWatch"), announced(true, "pumpLog")},
       {newLine(world.valve), announced(true, "valveWatch")}});
  EXPECT_TRUE(world.pool.getNewCallbackNamesWithAspect(ModelAspect("Pump")).empty());
}

TEST_F(ChangePropagationTest, NewCallbacksReachEveryObjectRememberedFromEarlierChanges) {
  world.change({world.aSpeed});
  world.change({world.vOpen});
  world.pool.add("pumpLate", "Pump");
  world.pool.add("valveLate", "Valve");
  world.recorder.clear();

  // Without changed parameters the first pass has no objects, yet the second visits both, the pump
  // and the valve, each remembered from a different change.
  world.change({});
  expectChange(world.recorder.events(), {},
               {{newLine(world.pumpA), announced(false, "pumpLate")},
                {newLine(world.valve), announced(false, "valveLate")}});

  world.recorder.clear();
  // The change before ended the newness of the late callbacks, so the object lines come again but
  // no announcements follow them.
  world.change({});
  expectChange(world.recorder.events(), {}, {{newLine(world.pumpA)}, {newLine(world.valve)}});
}

TEST_F(ChangePropagationTest, AChangeWithoutExpressionsAnnouncesNothingButEndsNewness) {
  struct Case {
    char const* what;
    std::vector<std::pair<char const*, char const*>> changed;
  };
  // None of these names a parameter that holds an expression in the model, so only the two entry
  // lines and the clearing are expected.
  std::vector<Case> const cases = {
      {"no parameters", {}},
      {"plain real", {{"/Plant:p1/Pump:a", "flow"}}},
      {"string", {{"/Plant:p1/Pump:a", "label"}}},
      {"name the object lacks", {{"/Plant:p1/Pump:a", "pressure"}}},
      {"name differing in case", {{"/Plant:p1/Pump:a", "Speed"}}},
      {"object the model lacks", {{"/Plant:p1/Pump:zz", "speed"}}},
      {"all of those",
       {{"/Plant:p1/Pump:a", "flow"},
        {"/Plant:p1/Pump:a", "label"},
        {"/Plant:p1/Pump:a", "Speed"},
        {"/Plant:p1/Pump:zz", "speed"}}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own world: the second change below ends up remembering pump a, which
    // would show in the next case.
    auto fresh = std::make_unique<AgentWorld>();
    std::vector<ParameterPath> changed;
    for (auto const& [object, name] : c.changed)
      changed.emplace_back(ObjectPath(object), name);

    fresh->change(changed);
    expectChange(fresh->recorder.events(), {}, {});

    // Shows that the first change cleared the new names although it announced nothing: otherwise
    // pumpWatch and pumpLog would follow the second-pass line of pump a.
    fresh->recorder.clear();
    fresh->change({fresh->aSpeed});
    expectChange(
        fresh->recorder.events(),
        {{existingLine(fresh->pumpA), announced(false, "pumpWatch"), announced(false, "pumpLog")}},
        {{newLine(fresh->pumpA)}});
  }
}

TEST_F(ChangePropagationTest, TwoExpressionsInOneObjectMakeOnePassButTwoLookups) {
  clearNewCallbacks();
  CountingModelData counting(world.model);

  world.run(world.agent, counting, {world.aSpeed, world.aTorque});

  expectChange(
      world.recorder.events(),
      {{existingLine(world.pumpA), announced(false, "pumpWatch"), announced(false, "pumpLog")}},
      {{newLine(world.pumpA)}});
  // Each of the two parameters costs one lookup of pump a, but the pool is asked once, because the
  // callbacks are handled per object.
  EXPECT_EQ(counting.calls(world.pumpA), 2);
  EXPECT_EQ(counting.calls(), 2);
  EXPECT_EQ(world.pool.queries("Pump"), 1);
}

TEST_F(ChangePropagationTest, TwoObjectsOfOneTypeAreHandledApart) {
  clearNewCallbacks();

  world.change({world.aSpeed, world.bSpeed});

  EXPECT_EQ(world.pool.queries("Pump"), 2);
  EXPECT_EQ(world.pool.newQueries("Pump"), 2);
  // expectChange() does not fit here. Both pumps share the same callbacks, so whichever comes
  // first is announced with false and the other with true, and either may come first.
  std::vector<Block> const found = ChangeRecorder::blocks(world.recorder.events());
  ASSERT_EQ(found.size(), 7u) << ::testing::PrintToString(world.recorder.events());
  EXPECT_THAT((Events{found[2][0], found[3][0]}),
              UnorderedElementsAre(existingLine(world.pumpA), existingLine(world.pumpB)));
  EXPECT_EQ(Events(found[2].begin() + 1, found[2].end()),
            (Events{announced(false, "pumpWatch"), announced(false, "pumpLog")}));
  EXPECT_EQ(Events(found[3].begin() + 1, found[3].end()),
            (Events{announced(true, "pumpWatch"), announced(true, "pumpLog")}));
  EXPECT_THAT((std::vector<Block>{found[4], found[5]}),
              UnorderedElementsAre(Block{newLine(world.pumpA)}, Block{newLine(world.pumpB)}));
  EXPECT_EQ(found[6], Block{kClear});
}

TEST_F(ChangePropagationTest, LoggingOffLeavesTheSinkEmptyAndTheAnnouncementsAlike) {
  // Takes in both passes, a callback added late and an object first seen in the last change.
  auto scenario = [](AgentWorld& w) {
    w.change({w.aSpeed, w.vOpen});
    w.pool.add("pumpLate", "Pump");
    w.change({});
    w.change({w.bSpeed, w.aFlow});
  };
  scenario(world);
  Events withoutLogLines;
  for (std::string const& event : world.recorder.events()) {
    if (ChangeRecorder::isAnnouncement(event) || event == kClear)
      withoutLogLines.push_back(event);
  }
  // Makes sure that the reference run did log; otherwise the comparison below would show nothing
  // about logging.
  ASSERT_LT(withoutLogLines.size(), world.recorder.events().size());

  struct Case {
    bool initialized;
    int verbosity;
  };
  for (Case const& c : {Case{false, 5}, Case{true, 0}, Case{true, 4}}) {
    SCOPED_TRACE(::testing::Message()
                 << "initialized " << c.initialized << ", verbosity " << c.verbosity);
    // Replaces the fixture's settings until the end of this round, and comes before the world so
    // that the world is built under them.
    ScopedLoggerSettings off(c.initialized, c.verbosity);
    AgentWorld quiet;
    scenario(quiet);
    EXPECT_EQ(quiet.recorder.events(), withoutLogLines);
  }
}

TEST_F(ChangePropagationTest, AFailureAmongTheExistingCallbacksStoresNoObjectOfTheChange) {
  world.pool.failAtQuery(2);

  EXPECT_THROW(world.change({world.aSpeed, world.vOpen}), InjectedHostFault);

  std::vector<Block> const found = ChangeRecorder::blocks(world.recorder.events());
  // The log line of an object precedes its query, so the failing second query leaves 2 entry
  // lines, one finished object and one bare line, 4 blocks, with no second pass and no clearing.
  ASSERT_EQ(found.size(), 4u) << ::testing::PrintToString(world.recorder.events());
  Block const pumpBlock = {existingLine(world.pumpA), announced(false, "pumpWatch"),
                           announced(false, "pumpLog")};
  Block const valveBlock = {existingLine(world.valve), announced(false, "valveWatch")};
  // Either object can be the one finished before the failure, so the expectations follow the order
  // found.
  bool const pumpFirst = found[2] == pumpBlock;
  EXPECT_EQ(found[2], pumpFirst ? pumpBlock : valveBlock);
  EXPECT_EQ(found[3], Block{pumpFirst ? existingLine(world.valve) : existingLine(world.pumpA)});
  // Nodes made before the failure stay, even though their object is not remembered.
  for (std::string const& name : pumpFirst ? Events{"pumpWatch", "pumpLog"} : Events{"valveWatch"})
    EXPECT_NE(world.node(name), nullptr) << name;
  EXPECT_EQ(world.pool.getNewCallbackNamesWithAspect(ModelAspect("Pump")),
            (Events{"pumpWatch", "pumpLog"}));

  world.recorder.clear();
  // The Pump names are still new, but no object was stored that would ask for them, so this change
  // has no blocks of its own.
  world.change({});
  expectChange(world.recorder.events(), {}, {});
}

TEST_F(ChangePropagationTest, AFailureAmongTheNewCallbacksLeavesEveryObjectStored) {
  world.pool.failAtNewQuery(1);

  EXPECT_THROW(world.change({world.aSpeed, world.vOpen}), InjectedHostFault);

  Events const failed = world.recorder.events();
  ASSERT_FALSE(failed.empty());
  // The failing query is the first of the second pass, so the line of the object it was for is the
  // last event.
  EXPECT_THAT(failed.back(), ::testing::AnyOf(newLine(world.pumpA), newLine(world.valve)));
  EXPECT_EQ(std::count(failed.begin(), failed.end(), kClear), 0);

  world.recorder.clear();
  world.change({});
  // Both objects were stored before the second pass began, and the names stayed new without the
  // clearing. The flags are true because the first pass of the failed change had made the nodes.
  expectChange(world.recorder.events(), {},
               {{newLine(world.pumpA), announced(true, "pumpWatch"), announced(true, "pumpLog")},
                {newLine(world.valve), announced(true, "valveWatch")}});
}

TEST_F(ChangePropagationTest, AFailingListenerStopsTheChangeAfterTheNodeIsStored) {
  clearNewCallbacks();
  world.recorder.failAtNodeChanged(1);

  EXPECT_THROW(world.change({world.aSpeed}), InjectedHostFault);

  // The recorder notes a call before it throws, so the announcement of pumpWatch is the last
  // event. Its node is stored before the listener hears of it, and pumpLog is not reached.
  EXPECT_EQ(world.recorder.events(), (Events{kEntryLine, kParamsLine, existingLine(world.pumpA),
                                             announced(false, "pumpWatch")}));
  EXPECT_NE(world.node("pumpWatch"), nullptr);
  EXPECT_EQ(world.node("pumpLog"), nullptr);
}

// A host whose change lists a set that it empties inside nodeChanged(): the
// set stays valid for the whole doExecute(), but not unchanged.
class EmptyingHost : public INodeListener, public IModelChange {
 public:
  explicit EmptyingHost(INodeListener& forward) : forward_(forward) {}

  // The parameters of the next change.
  void next(std::vector<ParameterPath> const& changed) {
    changed_ = std::unordered_set<ParameterPath>(changed.begin(), changed.end());
  }

  void nodeChanged(bool existing, NodeInfo const& info) override {
    forward_.nodeChanged(existing, info);
    // The assignment destroys the elements, so references and iterators into the old contents
    // become invalid, while the reference that changedParameters() returned still names a live,
    // now empty set.
    changed_ = std::unordered_set<ParameterPath>();
  }

  std::unordered_set<ParameterPath> const& changedParameters() const override { return changed_; }

 private:
  INodeListener& forward_;
  std::unordered_set<ParameterPath> changed_;
};

TEST_F(ChangePropagationTest, AHostEmptyingTheChangeInsideNodeChangedGetsTheAnnouncementsOfTheSetAsRead) {
  EmptyingHost host(world.recorder);
  CallbackDependencyAgent agent(host, world.pool, UpdateableCallbackSource(world.pool, world.rules));
  // The agent is run through execute() here and not through world.change(), and expectChange()
  // needs the log lines in the recorder.
  ScopedLoggerSettings const sink(world.recorder.logSink());
  // Pump b and the valve are remembered from the first change, pump a is not.
  host.next({world.bSpeed, world.vOpen});
  agent.execute(world.model, world.model, host);
  world.pool.clearNewCallbackNames();
  world.recorder.clear();

  // The first change made the nodes of all three callbacks, so the flags are true whichever object
  // comes first. The set is empty after the first announcement, so the remaining blocks show that
  // the agent had read it by then.
  host.next({world.aSpeed, world.aTorque, world.bSpeed, world.vOpen});
  agent.execute(world.model, world.model, host);

  EXPECT_TRUE(host.changedParameters().empty());
  expectChange(
      world.recorder.events(),
      {{existingLine(world.pumpA), announced(true, "pumpWatch"), announced(true, "pumpLog")},
       {existingLine(world.pumpB), announced(true, "pumpWatch"), announced(true, "pumpLog")},
       {existingLine(world.valve), announced(true, "valveWatch")}},
      {{newLine(world.pumpA)}, {newLine(world.pumpB)}, {newLine(world.valve)}});

  // Pump a must now be remembered too, although the set was emptied while its change was still
  // running.
  world.recorder.clear();
  world.pool.add("valveLate", "Valve");
  host.next({});
  agent.execute(world.model, world.model, host);
  expectChange(world.recorder.events(), {},
               {{newLine(world.pumpA)}, {newLine(world.pumpB)},
                {newLine(world.valve), announced(false, "valveLate")}});
}

// A path without levels takes its type from its rootText, which equality
// ignores: the existing callbacks are asked under the text of the change's
// own path, while the new ones are asked under that of the remembered one.
TEST_F(ChangePropagationTest, ARootNamedWithAnotherRootTextIsAskedUnderTheChangesOwnText) {
  ObjectPath const stored({}, "Root");
  ObjectPath const renamed({}, "");
  // The value has to be an expression, since a plain real would announce nothing.
  world.model.setParameter(ParameterPath(stored, "x"), RealParameter(Expression{"1 + 1"}));
  world.pool.add("rootcb", "Root");
  world.pool.add("anon", "");
  world.change({ParameterPath(stored, "x")});
  world.pool.clearNewCallbackNames();
  world.pool.add("lateroot", "Root");
  world.recorder.clear();
  // The first change has already asked under "Root", so the checks below compare with the counts
  // taken here.
  int const rootQueries = world.pool.queries("Root");
  int const anonNewQueries = world.pool.newQueries("");

  world.change({ParameterPath(renamed, "x")});

  expectChange(world.recorder.events(), {{existingLine(renamed), announced(false, "anon")}},
               {{newLine(stored), announced(false, "lateroot")}});
  EXPECT_EQ(world.pool.queries(""), 1);
  EXPECT_EQ(world.pool.queries("Root"), rootQueries);
  // One query from each of the two changes: the remembered path keeps the text "Root" even after
  // the change that used the other text.
  EXPECT_EQ(world.pool.newQueries("Root"), 2);
  EXPECT_EQ(world.pool.newQueries(""), anonNewQueries);
}

}  // namespace
