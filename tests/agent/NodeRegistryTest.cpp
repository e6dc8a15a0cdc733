/*
 * Checks how the registry stores nodes by type and name and what it tells its listener. Adding a
 * node updates the entry first and then calls nodeChanged(), whose flag says whether the entry
 * held a node before. The first node stored under a key stays, and an entry without a node counts
 * as none. The tests use strict mocks, addresses and reference counts to see announcements,
 * identity and ownership.
 */
#include "agent/NodeRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "host/INodeListener.h"
#include "host/NodeInfo.h"
#include "support/FakeNodeSource.h"
#include "support/faults/FaultKind.h"
#include "support/faults/InjectedHostFault.h"

namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::StrictMock;

class MockNodeListener : public INodeListener {
 public:
  MOCK_METHOD(void, nodeChanged, (bool existing, NodeInfo const& info), (override));
};

NodeInfo const kPump("CBCK", "pump");

class NodeRegistryTest : public ::testing::Test {
 protected:
  // Strict, so an announcement that a test does not expect fails it. It is declared before the
  // registry, which is constructed from it.
  StrictMock<MockNodeListener> listener;
  NodeRegistry registry{listener};
  // The fixture holds one reference to each node, so a use count of 2 means that one other owner
  // exists.
  std::shared_ptr<IUpdateable> const first = std::make_shared<FakeNode>();
  std::shared_ptr<IUpdateable> const second = std::make_shared<FakeNode>();
};

TEST_F(NodeRegistryTest, FirstNodeStaysAndTheListenerSeesTheUpdatedEntry) {
  std::vector<IUpdateable*> seenByListener;
  // Looks the node up from inside the callback, which shows what the entry holds at the moment of
  // the announcement.
  auto lookUp = [&](bool, NodeInfo const& info) {
    seenByListener.push_back(registry.getNode(info));
  };
  {
    InSequence inOrder;
    EXPECT_CALL(listener, nodeChanged(false, kPump)).WillOnce(lookUp);
    EXPECT_CALL(listener, nodeChanged(true, kPump)).Times(2).WillRepeatedly(lookUp);
  }

  registry.addNode(kPump, first);
  registry.addNode(kPump, second);
  // A null node for a filled entry is announced as "true" like any other and does not displace the
  // first one.
  registry.addNode(kPump, nullptr);

  EXPECT_EQ(seenByListener, (std::vector<IUpdateable*>{first.get(), first.get(), first.get()}));
  EXPECT_EQ(registry.getNode(kPump), first.get());
  // One owner is the fixture and one the registry. The rejected second node is back to its single
  // owner.
  EXPECT_EQ(first.use_count(), 2);
  EXPECT_EQ(second.use_count(), 1);
}

TEST_F(NodeRegistryTest, AnEmptyEntryCountsAsNoNode) {
  struct Case {
    char const* how;
    bool byLookup;
  };
  for (Case const& c : {Case{"entry left by a lookup", true}, Case{"null node stored", false}}) {
    SCOPED_TRACE(c.how);
    StrictMock<MockNodeListener> caseListener;
    NodeRegistry fresh(caseListener);
    InSequence inOrder;
    if (c.byLookup) {
      // A lookup of an unknown key returns null without telling the listener, but it leaves an
      // empty entry behind.
      EXPECT_EQ(fresh.getNode(kPump), nullptr);
    } else {
      // Both calls say "false": storing null fills nothing, so the second finds no node either.
      EXPECT_CALL(caseListener, nodeChanged(false, kPump)).Times(2);
      fresh.addNode(kPump, nullptr);
      fresh.addNode(kPump, nullptr);
      EXPECT_EQ(fresh.getNode(kPump), nullptr);
    }
    // Empty entries are counted, so size() is not the number of nodes.
    EXPECT_EQ(fresh.size(), 1u);

    EXPECT_CALL(caseListener, nodeChanged(false, kPump));
    fresh.addNode(kPump, first);
    EXPECT_EQ(fresh.getNode(kPump), first.get());
    EXPECT_EQ(fresh.size(), 1u);
  }
}

TEST_F(NodeRegistryTest, KeysDifferingInTypeOrSplitAreSeparateEntries) {
  // Joined into one string, "CB" with "CKpump" and "CBCKpump" with "" would both equal "CBCK" with
  // "pump". The key must therefore compare type and name apart, and case counts too.
  std::vector<NodeInfo> const infos = {NodeInfo("CBCK", "pump"), NodeInfo("EXRF", "pump"),
                                       NodeInfo("cbck", "pump"), NodeInfo("CB", "CKpump"),
                                       NodeInfo("CBCKpump", ""), NodeInfo("pump", "CBCK")};
  std::vector<std::shared_ptr<IUpdateable>> nodes;
  EXPECT_CALL(listener, nodeChanged(false, _)).Times(static_cast<int>(infos.size()));
  for (NodeInfo const& info : infos) {
    nodes.push_back(std::make_shared<FakeNode>());
    registry.addNode(info, nodes.back());
  }
  for (std::size_t i = 0; i < infos.size(); ++i) {
    SCOPED_TRACE(infos[i].type() + "|" + infos[i].name());
    EXPECT_EQ(registry.getNode(infos[i]), nodes[i].get());
  }
  EXPECT_EQ(registry.size(), infos.size());
}

TEST_F(NodeRegistryTest, AThrowingListenerFindsTheEntryUpdated) {
  // Throws from the listener after the entry was updated, so the exception reaches the caller but
  // the node stays.
  EXPECT_CALL(listener, nodeChanged(false, kPump))
      .WillOnce(::testing::Throw(InjectedHostFault(kInjectedFaultMessage)));
  EXPECT_THROW(registry.addNode(kPump, first), InjectedHostFault);
  EXPECT_EQ(registry.getNode(kPump), first.get());
}

// The agent's way in: the node is asked for with whether the entry holds
// one, and only a node made where none is stored is kept; a lookup that the
// making causes (the host may look nodes up) does not stop it being stored.
TEST_F(NodeRegistryTest, AnnouncingByKeyKeepsOnlyANodeMadeWhereNoneIsStored) {
  std::vector<bool> asked;
  auto making = [&](std::shared_ptr<IUpdateable> const& node) {
    // The node is captured by value because the parameter is a reference that may be gone when the
    // registry calls the function.
    return [&, node](bool existing) {
      asked.push_back(existing);
      // This lookup creates the empty entry while the node is still being made, and the registry
      // must cope with its own change.
      registry.getNode(kPump);
      return existing ? nullptr : node;
    };
  };
  {
    InSequence inOrder;
    EXPECT_CALL(listener, nodeChanged(false, kPump));
    EXPECT_CALL(listener, nodeChanged(true, kPump));
  }

  registry.addNode({"CBCK", "pump"}, kPump, making(first));
  registry.addNode({"CBCK", "pump"}, kPump, making(second));

  EXPECT_EQ(asked, (std::vector<bool>{false, true}));
  EXPECT_EQ(registry.getNode(kPump), first.get());
  EXPECT_EQ(registry.size(), 1u);
}

TEST_F(NodeRegistryTest, AFailureWhileTheNodeIsMadeLeavesRegistryAndListenerUntouched) {
  auto failing = [](bool) -> std::shared_ptr<IUpdateable> { throwFault(FaultKind::kBadAlloc); };

  EXPECT_THROW(registry.addNode({"CBCK", "pump"}, kPump, failing), std::bad_alloc);

  // The entry is not created ahead of the making, so a failure leaves none behind.
  EXPECT_EQ(registry.size(), 0u);
}

TEST_F(NodeRegistryTest, ACopySharesTheStoredNodesThenStoresOnItsOwn) {
  NodeInfo const valve("CBCK", "valve");
  auto node = std::make_shared<FakeNode>();
  IUpdateable* const stored = node.get();
  std::weak_ptr<IUpdateable> const watch = node;
  EXPECT_CALL(listener, nodeChanged(false, kPump));
  registry.addNode(kPump, node);
  // Leaves the registry as the only owner, so the weak pointer tells whether the node lives on.
  node.reset();

  auto copy = std::make_unique<NodeRegistry>(registry);
  EXPECT_EQ(copy->getNode(kPump), stored);

  // Copy and original report to the same listener. Both say "false", since each has its own entry
  // for the valve.
  EXPECT_CALL(listener, nodeChanged(false, valve)).Times(2);
  copy->addNode(valve, first);
  // The copy's node is not visible here. The lookup leaves an empty entry, which still counts as
  // no node for the next call.
  EXPECT_EQ(registry.getNode(valve), nullptr);
  registry.addNode(valve, second);
  EXPECT_EQ(copy->getNode(valve), first.get());

  copy.reset();
  // Destroying the copy gives up its share only; the original keeps the pump's node alive.
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(registry.getNode(kPump), stored);
  EXPECT_EQ(first.use_count(), 1);
}

TEST_F(NodeRegistryTest, MovingTakesEveryEntryAndLeavesTheSourceEmpty) {
  EXPECT_CALL(listener, nodeChanged(false, kPump));
  registry.addNode(kPump, first);
  // Leaves an empty entry, so the move has two entries to take and not just the filled one.
  EXPECT_EQ(registry.getNode(NodeInfo("EXRF", "x")), nullptr);

  NodeRegistry moved(std::move(registry));
  EXPECT_EQ(registry.size(), 0u);
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved.getNode(kPump), first.get());
  // Still 2: the reference was handed over, not duplicated.
  EXPECT_EQ(first.use_count(), 2);

  // The source can be used again after the move. It finds no pump, announces the next one as
  // "false" and does not affect the entries moved away.
  EXPECT_EQ(registry.getNode(kPump), nullptr);
  EXPECT_CALL(listener, nodeChanged(false, kPump));
  registry.addNode(kPump, second);
  EXPECT_EQ(moved.getNode(kPump), first.get());
}

}  // namespace
