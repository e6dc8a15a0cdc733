// Each checking decorator over a host stand-in that breaks what it watches:
// the first breach is recorded with the call that broke it, and the
// plug-in's side is kept from harm where the decorator can do so.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conformance/BrokenManager.h"
#include "conformance/BrokenModelData.h"
#include "conformance/BrokenPool.h"
#include "conformance/CheckingDependencyManager.h"
#include "conformance/CheckingModelData.h"
#include "conformance/CheckingPool.h"
#include "conformance/HostBreak.h"
#include "conformance/HostCallMonitor.h"
#include "conformance/HostPromiseBreach.h"
#include "host/ModelAspect.h"
#include "host/NodeTypes.h"
#include "inmemory/InMemoryModel.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/StateApplyable.h"
#include "support/FakeNodeSource.h"

namespace {

using testing::HasSubstr;
using Entry = ModelEntryT<ParameterValue>;

ObjectPath const kPump("/Plant:p1/Pump:main");
// No model in these tests gets an object at this path, so looking it up shows how a host answers
// for a path it does not hold.
ObjectPath const kUnknown("/Plant:p1/Pump:nowhere");
NodeInfo const kNode(kCallbackNodeType, "onPumps");

// Visits `path` through `data` as the plug-in does; returns how many entries
// the plug-in's own visitor saw, also later.
std::shared_ptr<int> visitOwnEntry(IModelData const& data, ObjectPath const& path) {
  // The count lives on the heap, shared with the visitor, because a host that keeps the visitor
  // may apply it after this function has returned. A local counter would be gone by then, and the
  // caller could not read the later value.
  auto const seen = std::make_shared<int>(0);
  auto count = [seen](Entry const&) { ++*seen; };
  auto every = [](Entry const&) { return true; };
  // Both returned pointers are used without a check, as a plug-in would use them. An empty one
  // must therefore be stopped by the decorator before it gets here.
  data.getObject(path)->getEntries()->apply(Applyable<Entry>(
      StateApplyable<decltype(count), kOwnEntrySelector, decltype(every)>(count, every)));
  return seen;
}

// Each call makes a separate agent, so two calls with the same name give two different callbacks;
// the test of reused names depends on that. "Pump" is the aspect under which the pool tests ask
// for it.
std::shared_ptr<CallbackAgent> callback(std::string const& name) {
  return std::make_shared<CallbackAgent>(name, std::vector<ObjectPath>{ObjectPath("/Plant:*")},
                                         std::vector<std::string>{"Pump"});
}

// One row of a table: the break to switch on and the full text expected from firstBreach(). The
// manager test uses the same rows, and `name` labels a failing one.
struct ModelCase {
  char const* name;
  HostBreak broken;
  std::string breach;
};

TEST(CheckingModelDataTest, CatchesAModelThatBreaksAPromise) {
  // The texts are compared whole, so a change in a decorator's wording has to be made here too.
  ModelCase const cases[] = {
      {"two own entries", HostBreak::kSelectorZeroPresentsTwoEntries,
       "selector 0 presents exactly one entry, the object's own: IModelEntries::apply(selector 0) "
       "of \"/Plant:p1/Pump:main\" presented 2"},
      {"the root's entry", HostBreak::kSelectorZeroPresentsTheRoot,
       "selector 0 presents exactly one entry, the object's own: IModelEntries::apply(selector 0) "
       "of \"/Plant:p1/Pump:main\" presented the entry of \"\""},
      {"an entry after apply returned", HostBreak::kAppliesVisitorsLater,
       "every IApplyable::apply happens before IModelEntries::apply returns: the host presented "
       "the entry of \"/Plant:p1/Pump:main\" after IModelEntries::apply(selector 0) of "
       "\"/Plant:p1/Pump:main\" had returned"},
  };
  for (ModelCase const& c : cases) {
    SCOPED_TRACE(c.name);
    // Model, host and monitor are new for each row. The monitor keeps the first breach, so a
    // shared one would show the first row's text for the later rows.
    InMemoryModel model;
    model.addObject(kPump);
    BrokenModelData broken(model, c.broken);
    HostCallMonitor monitor;
    CheckingModelData const data(broken, monitor);
    // Two visits are needed because kAppliesVisitorsLater applies the kept visitor at the next
    // visit. For a break that shows at the first visit, the second changes nothing, as the first
    // breach stays.
    std::shared_ptr<int> const first = visitOwnEntry(data, kPump);
    // Taken before the second visit: if the late entry were passed on to the first visitor,
    // `*first` would rise above this value.
    int const seenByThen = *first;
    visitOwnEntry(data, kPump);
    EXPECT_EQ(monitor.firstBreach(), c.breach);
    // The plug-in's visitor never hears of an entry presented too late.
    EXPECT_EQ(*first, seenByThen);
    // The visits above ran to their end although a promise was broken, since the breach was merely
    // recorded. This call turns the record into an exception.
    EXPECT_THROW(monitor.throwIfBreached(), HostPromiseBreach);
  }
}

TEST(CheckingModelDataTest, ThrowsOnAnEmptyObjectOrEntriesSinceThePlugInWouldUseThem) {
  ModelCase const cases[] = {
      {"no object", HostBreak::kNoObjectForAnUnknownPath,
       "getObject never returns an empty pointer: "
       "IModelData::getObject(\"/Plant:p1/Pump:nowhere\") "
       "returned one"},
      {"no entries", HostBreak::kNoEntriesForAnUnknownPath,
       "getEntries never returns an empty pointer: IModelObject::getEntries() of "
       "\"/Plant:p1/Pump:nowhere\" returned one"},
  };
  for (ModelCase const& c : cases) {
    SCOPED_TRACE(c.name);
    // Left empty, so kUnknown has no object and the break applies.
    InMemoryModel model;
    BrokenModelData broken(model, c.broken);
    HostCallMonitor monitor;
    CheckingModelData const data(broken, monitor);
    // Here recording is not enough: the next step of the visit would dereference the empty
    // pointer, so the decorator has to throw in the middle of it. The breach is recorded as well,
    // as the next line checks.
    EXPECT_THROW(visitOwnEntry(data, kUnknown), HostPromiseBreach);
    EXPECT_EQ(monitor.firstBreach(), c.breach);
  }
}

TEST(CheckingModelDataTest, PassesAKeptPromiseWithoutABreach) {
  InMemoryModel model;
  model.addObject(kPump);
  HostCallMonitor monitor;
  CheckingModelData const data(model, monitor);
  EXPECT_EQ(*visitOwnEntry(data, kPump), 1);
  // A path without an object still presents one own entry, so the decorator must not take it for a
  // breach.
  EXPECT_EQ(*visitOwnEntry(data, kUnknown), 1);
  EXPECT_FALSE(monitor.breached()) << monitor.firstBreach();
}

TEST(CheckingPoolTest, CatchesNewCallbacksListedRightAfterClearing) {
  BrokenPool broken(HostBreak::kClearKeepsTypedNewNames);
  broken.offer(callback("onPumps"));
  HostCallMonitor monitor;
  CheckingPool pool(broken, monitor);
  // The plug-in asks about the pumps' type, then clears.
  EXPECT_EQ(pool.getNewCallbackNamesWithAspect(ModelAspect("Pump")),
            std::vector<std::string>{"onPumps"});
  // Listing a new callback before the clear is allowed. Checking here ties the breach below to the
  // clear alone.
  EXPECT_FALSE(monitor.breached());
  // No further question from the test is needed: the breach is there once this call returns, and
  // its text names the aspect asked about above.
  pool.clearNewCallbackNames();
  EXPECT_EQ(monitor.firstBreach(),
            "getNewCallbackNamesWithAspect right after clearNewCallbackNames() is empty: for Pump "
            "it listed \"onPumps\"");
}

TEST(CheckingPoolTest, CatchesANameGivenToAnotherCallback) {
  BrokenPool broken(HostBreak::kReusesNames);
  broken.offer(callback("onPumps"));
  HostCallMonitor monitor;
  CheckingPool const pool(broken, monitor);
  // The decorator needs this first answer, as the breach below is a difference from the callback
  // the name gave before.
  ASSERT_NE(pool.getCallback("onPumps"), nullptr);
  broken.removeCallback("onPumps");
  // A removed name that gives null keeps the promise. It must not wipe out what was remembered
  // either, or the reuse below would go unnoticed.
  EXPECT_EQ(pool.getCallback("onPumps"), nullptr);
  EXPECT_FALSE(monitor.breached());
  // A second agent under the old name: the same text, but another object.
  broken.offer(callback("onPumps"));
  pool.getCallback("onPumps");
  EXPECT_EQ(monitor.firstBreach(),
            "a pool never reuses a callback's name while the agent lives: "
            "CallbackPool::getCallback(\"onPumps\") gave another callback than it gave before");
}

// Each copy is freed as soon as the plug-in lets go of it, so the next one
// may take its address: the pool tells them apart by the reference it keeps,
// which also keeps the copy a node refers to alive.
TEST(CheckingPoolTest, CatchesAFreshCallbackAtEveryCallAndKeepsTheOneGivenAlive) {
  BrokenPool broken(HostBreak::kFreshCallbackPerCall);
  broken.offer(callback("onPumps"));
  HostCallMonitor monitor;
  CheckingPool const pool(broken, monitor);
  std::weak_ptr<CallbackAgent> const first = pool.getCallback("onPumps");
  EXPECT_FALSE(first.expired());
  EXPECT_FALSE(monitor.breached());
  pool.getCallback("onPumps");
  EXPECT_EQ(monitor.firstBreach(),
            "getCallback gives for a name the callback it gave before, which the pool keeps alive "
            "while nodes refer to it: CallbackPool::getCallback(\"onPumps\") gave another "
            "callback than it gave before (a fresh copy at each call?)");
  EXPECT_FALSE(first.expired());
}

// The plug-in announces a name the pool lists whatever getCallback answers;
// an empty answer then is no broken promise, but likely a slip of the host.
TEST(CheckingPoolTest, NotesOnceAnEmptyAnswerForANameThePoolListed) {
  BrokenPool broken(HostBreak::kListsANameItLacks);
  broken.offer(callback("onPumps"));
  HostCallMonitor monitor;
  CheckingPool pool(broken, monitor);
  EXPECT_EQ(pool.getCallback("ghost"), nullptr);
  EXPECT_TRUE(monitor.notices().empty()) << "not listed yet";
  EXPECT_EQ(pool.getCallbackNamesWithAspect(ModelAspect("Pump")),
            (std::vector<std::string>{"onPumps", "ghost"}));
  for (int call = 0; call < 2; ++call)
    EXPECT_EQ(pool.getCallback("ghost"), nullptr);
  EXPECT_EQ(pool.getCallback("nowhere"), nullptr);
  EXPECT_EQ(monitor.notices(),
            std::vector<std::string>{
                "CallbackPool::getCallback(\"ghost\") gave no callback for a name the pool "
                "listed: the agent announces it like any other, and its node finds no callback"});
  EXPECT_FALSE(monitor.breached()) << monitor.firstBreach();
}

TEST(CheckingPoolTest, PassesAKeptPromiseWithoutABreach) {
  CallbackPool inner;
  inner.addCallback(callback("onPumps"));
  HostCallMonitor monitor;
  CheckingPool pool(inner, monitor);
  EXPECT_EQ(pool.getNewCallbackNamesWithAspect(ModelAspect("Pump")).size(), 1u);
  pool.getCallback("onPumps");
  // This and the lookup after the removal repeat the steps of the two tests above on a pool that
  // behaves, so a check that is too strict would show here.
  pool.clearNewCallbackNames();
  inner.removeCallback("onPumps");
  EXPECT_EQ(pool.getCallback("onPumps"), nullptr);
  EXPECT_FALSE(monitor.breached()) << monitor.firstBreach();
}

// What a checking manager over a broken one records when the plug-in
// registers a source of one node and announces it twice, the host runs its
// manager after each announcement and withdraws the source between them,
// and last the host's manager goes. `updates` is how often the node was
// updated.
std::string managerBreach(HostBreak broken, int* updates) {
  // Source and monitor are declared first, so they outlive both managers, which go on using them
  // until the end.
  FakeNodeSource source;
  FakeNode const& node = source.node(kNode);
  HostCallMonitor monitor;
  // Held in an optional so that it can be destroyed in mid-function while the checking manager,
  // the source and the monitor are still alive.
  std::optional<BrokenManager> inner(std::in_place, broken);
  CheckingDependencyManager checking(*inner, monitor);
  checking.registerObjectSource(kCallbackNodeType, source);
  checking.nodeChanged(false, kNode);
  inner->run({});
  checking.withdrawObjectSource(kCallbackNodeType, source);
  // Announced after the withdrawal: a manager that kept the source asks it for the node in the
  // next run, while one that let it go has nobody to ask.
  checking.nodeChanged(true, kNode);
  inner->run({});
  // The host's manager goes before the checking one, as it would before
  // the plug-in's agent.
  inner.reset();
  *updates = node.updates;
  // Read after the host's manager is gone, because kManagerDeletesNodes deletes its nodes at that
  // moment.
  return monitor.firstBreach();
}

TEST(CheckingDependencyManagerTest, CatchesAManagerThatBreaksAPromise) {
  ModelCase const cases[] = {
      {"deletes a node", HostBreak::kManagerDeletesNodes,
       "the dependency manager never deletes a node pointer it got: the host deleted the node "
       "for CBCK onPumps that createUpdateableObject gave it"},
      {"keeps a withdrawn source", HostBreak::kManagerKeepsWithdrawnSources,
       "the dependency manager stops using a source after unregisterObjectSource: the host called "
       "createUpdateableObject(CBCK onPumps) of a CBCK source after withdrawing it"},
      {"fetches while a node is announced", HostBreak::kManagerFetchesWhileAnnounced,
       "calls come one at a time: the host called createUpdateableObject(CBCK onPumps) of a CBCK "
       "source while INodeListener::nodeChanged(CBCK onPumps) was running"},
  };
  for (ModelCase const& c : cases) {
    SCOPED_TRACE(c.name);
    int updates = 0;
    EXPECT_EQ(managerBreach(c.broken, &updates), c.breach);
  }
}

TEST(CheckingDependencyManagerTest, PassesAKeptPromiseAndTheNodeIsServedThroughIt) {
  int updates = 0;
  // An empty text means that no breach was recorded.
  EXPECT_EQ(managerBreach(HostBreak::kNone, &updates), "");
  // The run after the first announcement updates the node. The second run adds nothing, as the
  // source is withdrawn by then, so the count is 1 and not 2.
  EXPECT_EQ(updates, 1);
}

}  // namespace
