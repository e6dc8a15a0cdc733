/*
 * Checks how the dependency manager keeps node sources by type, searches them for a node and
 * records announcements. A search asks the sources of the node's type in the order they were
 * registered and takes the first node found. Announcing is separate from searching and asks no
 * source. The fixture registers one fake source for "CBCK", and the tests add others behind it.
 */
#include "host/DependencyManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/FakeNodeSource.h"

namespace {

NodeInfo callback(std::string const& name) {
  return NodeInfo("CBCK", name);
}

class DependencyManagerTest : public ::testing::Test {
 protected:
  DependencyManagerTest() { manager.registerObjectSource("CBCK", first); }

  FakeNodeSource first;
  DependencyManager manager;
};

TEST_F(DependencyManagerTest, SourcesForOneTypeAreAskedInRegistrationOrder) {
  FakeNodeSource second;
  manager.registerObjectSource("CBCK", second);
  FakeNode& onlyInSecond = second.node(callback("b"));
  // Both sources have a node "a"; the one registered first must win.
  FakeNode& inBoth = first.node(callback("a"));
  second.node(callback("a"));

  EXPECT_EQ(manager.sources("CBCK"), (std::vector<IUpdateableObjectSource*>{&first, &second}));
  EXPECT_EQ(manager.findNode(callback("a")), &inBoth);
  EXPECT_EQ(manager.findNode(callback("b")), &onlyInSecond);
  EXPECT_EQ(manager.findNode(callback("c")), nullptr);
  EXPECT_EQ(manager.findNode(NodeInfo("OTHER", "a")), nullptr);
}

TEST_F(DependencyManagerTest, NodeChangedRecordsInOrderAndCallsNothingBack) {
  first.node(callback("a"));
  manager.nodeChanged(false, callback("a"));
  manager.nodeChanged(true, callback("a"));

  // The source does have the node, so a count of zero shows that announcing made no lookup.
  EXPECT_EQ(first.lookups, 0);
  ASSERT_EQ(manager.announcements().size(), 2u);
  EXPECT_FALSE(manager.announcements()[0].existing);
  EXPECT_TRUE(manager.announcements()[1].existing);
  manager.clearAnnouncements();
  EXPECT_TRUE(manager.announcements().empty());
}

TEST_F(DependencyManagerTest, WithdrawnSourceIsNeverAskedAgainAndMayBeDeleted) {
  auto withdrawn = std::make_unique<FakeNodeSource>();
  FakeNodeSource last;
  manager.registerObjectSource("CBCK", *withdrawn);
  manager.registerObjectSource("EXRF", *withdrawn);
  manager.registerObjectSource("CBCK", *withdrawn);  // twice: both go
  manager.registerObjectSource("CBCK", last);
  // This source comes before the last one and also has "a", so the search would stop here if it
  // were still registered.
  withdrawn->node(callback("a"));
  FakeNode& served = last.node(callback("a"));

  // One call removes both "CBCK" entries but leaves the "EXRF" entry, which needs a call of its
  // own.
  manager.unregisterObjectSource("CBCK", *withdrawn);
  manager.unregisterObjectSource("CBCK", *withdrawn);  // not registered any more: nothing
  manager.unregisterObjectSource("NONE", last);        // no such type: nothing

  EXPECT_EQ(manager.sources("CBCK"), (std::vector<IUpdateableObjectSource*>{&first, &last}));
  EXPECT_EQ(manager.sources("EXRF"), std::vector<IUpdateableObjectSource*>{withdrawn.get()});
  manager.unregisterObjectSource("EXRF", *withdrawn);
  EXPECT_TRUE(manager.sources("EXRF").empty());
  // The source may be destroyed only after it has left both types, since the manager keeps plain
  // pointers. The searches below would otherwise reach a dead object.
  withdrawn.reset();
  EXPECT_EQ(manager.findNode(callback("a")), &served);
  EXPECT_EQ(manager.findNode(NodeInfo("EXRF", "a")), nullptr);
}

}  // namespace
