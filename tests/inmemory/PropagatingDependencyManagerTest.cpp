#include "inmemory/PropagatingDependencyManager.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/FakeNodeSource.h"

namespace {

NodeInfo callback(std::string const& name) {
  return NodeInfo("CBCK", name);
}

NodeInfo expression(std::string const& name) {
  return NodeInfo("EXRF", name);
}

class PropagatingDependencyManagerTest : public ::testing::Test {
 protected:
  PropagatingDependencyManagerTest() {
    manager.registerObjectSource("CBCK", callbacks);
    manager.registerObjectSource("EXRF", expressions);
  }

  // Makes the callback node `name` depend on `parents`, which become
  // served expression nodes.
  FakeNode& callbackNode(std::string const& name, std::vector<std::string> const& parents) {
    FakeNode& node = callbacks.node(callback(name));
    for (std::string const& parent : parents) {
      expressions.node(expression(parent));
      node.parents.push_back(expression(parent));
    }
    return node;
  }

  FakeNodeSource callbacks;
  FakeNodeSource expressions;
  PropagatingDependencyManager manager;
};

TEST_F(PropagatingDependencyManagerTest, NodeChangedOnlyRecords) {
  callbackNode("a", {"e"});
  manager.nodeChanged(false, callback("a"));
  manager.nodeChanged(true, callback("a"));

  EXPECT_EQ(callbacks.lookups, 0);
  ASSERT_EQ(manager.announcements().size(), 2u);
  EXPECT_FALSE(manager.announcements()[0].existing);
  EXPECT_TRUE(manager.announcements()[1].existing);
  EXPECT_TRUE(manager.graph().nodes().empty());
}

TEST_F(PropagatingDependencyManagerTest, PassLinksAnnouncedNodesUnderTheirParents) {
  FakeNode& a = callbackNode("a", {"e1", "e2"});
  manager.nodeChanged(false, callback("a"));
  manager.clearAnnouncements();  // the record only; the pass still sees it
  PropagatingDependencyManager::PassResult const result = manager.runPass({});

  EXPECT_EQ(result.updated, std::vector<NodeInfo>{callback("a")});
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(manager.graph().parents(callback("a")),
            (std::vector<NodeInfo>{expression("e1"), expression("e2")}));

  a.parents = {expression("e2")};
  manager.nodeChanged(true, callback("a"));
  manager.runPass({});
  EXPECT_EQ(manager.graph().parents(callback("a")), std::vector<NodeInfo>{expression("e2")});
  EXPECT_TRUE(manager.graph().children(expression("e1")).empty());
}

// After a first pass has linked a under e1 and b under e2, which nodes does
// a second pass update, and how often?
TEST_F(PropagatingDependencyManagerTest,
       EachNodeIsUpdatedOncePerPassByAnnouncementOrChangedParent) {
  struct Case {
    char const* name;
    std::vector<std::string> announced;
    std::vector<std::string> changed;
    std::set<std::string> expected;
  };
  Case const cases[] = {
      {"nothing", {}, {}, {}},
      {"announced", {"a"}, {}, {"a"}},
      {"announced twice", {"a", "a"}, {}, {"a"}},
      {"below a changed parent", {}, {"e1"}, {"a"}},
      {"announced and below a changed parent", {"a"}, {"e1"}, {"a"}},
      {"parent changed twice", {}, {"e1", "e1"}, {"a"}},
      {"two parents changed", {}, {"e1", "e2"}, {"a", "b"}},
      {"a parent without children", {}, {"lonely"}, {}},
  };
  FakeNode& a = callbackNode("a", {"e1"});
  FakeNode& b = callbackNode("b", {"e2"});
  expressions.node(expression("lonely"));
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    manager.nodeChanged(false, callback("a"));
    manager.nodeChanged(false, callback("b"));
    manager.runPass({});
    a.updates = b.updates = 0;

    for (std::string const& name : c.announced)
      manager.nodeChanged(true, callback(name));
    std::vector<NodeInfo> changed;
    for (std::string const& name : c.changed)
      changed.push_back(expression(name));
    PropagatingDependencyManager::PassResult const result = manager.runPass(changed);

    std::set<std::string> updated;
    for (NodeInfo const& node : result.updated)
      updated.insert(node.name());
    EXPECT_EQ(updated, c.expected);
    EXPECT_EQ(result.updated.size(), c.expected.size());
    EXPECT_EQ(a.updates, static_cast<int>(c.expected.count("a")));
    EXPECT_EQ(b.updates, static_cast<int>(c.expected.count("b")));
    EXPECT_EQ(expressions.node(expression("e1")).updates, 0);
  }
}

TEST_F(PropagatingDependencyManagerTest,
       ChangedNodeThatIsNoLongerServedLosesItsEdgesAndItsChildrenAreRelinked) {
  FakeNode& a = callbackNode("a", {"e1", "e2"});
  manager.nodeChanged(false, callback("a"));
  manager.runPass({});

  expressions.drop(expression("e1"));
  a.parents = {expression("e2")};
  int const readsBefore = a.parentReads;
  PropagatingDependencyManager::PassResult const result = manager.runPass({expression("e1")});

  EXPECT_FALSE(manager.graph().contains(expression("e1")));
  EXPECT_EQ(manager.graph().parents(callback("a")), std::vector<NodeInfo>{expression("e2")});
  EXPECT_EQ(a.parentReads, readsBefore + 1);
  EXPECT_TRUE(result.updated.empty());
  EXPECT_EQ(a.updates, 1);
}

TEST_F(PropagatingDependencyManagerTest, ChangedNodeThatIsServedBecomesAVertex) {
  expressions.node(expression("e"));
  manager.runPass({expression("e"), expression("unknown")});
  EXPECT_EQ(manager.graph().nodes(), std::vector<NodeInfo>{expression("e")});
}

TEST_F(PropagatingDependencyManagerTest, AnnouncedNodeThatIsNotServedIsDroppedNotUpdated) {
  callbackNode("a", {"e"});
  manager.nodeChanged(false, callback("a"));
  manager.runPass({});
  callbacks.drop(callback("a"));

  manager.nodeChanged(true, callback("a"));
  manager.nodeChanged(false, callback("never"));
  PropagatingDependencyManager::PassResult const result = manager.runPass({});

  EXPECT_TRUE(result.updated.empty());
  EXPECT_EQ(manager.graph().nodes(), std::vector<NodeInfo>{expression("e")});
}

TEST_F(PropagatingDependencyManagerTest, StatusesOtherThanCodeOneAreReported) {
  callbackNode("ok", {});
  callbackNode("zero", {}).status = UpdateStatus{0, "zero"};
  callbackNode("two", {}).status = UpdateStatus{2, "broken"};
  for (char const* name : {"ok", "zero", "two"})
    manager.nodeChanged(false, callback(name));
  PropagatingDependencyManager::PassResult const result = manager.runPass({});

  EXPECT_EQ(result.updated.size(), 3u);
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(result.failures[0].node, callback("zero"));
  EXPECT_EQ(result.failures[0].status.code, 0);
  EXPECT_EQ(result.failures[1].node, callback("two"));
  EXPECT_EQ(result.failures[1].status.code, 2);
  EXPECT_EQ(result.failures[1].status.message, "broken");
}

TEST_F(PropagatingDependencyManagerTest, NodesAreUpdatedInDependencyOrder) {
  // c depends on b, b on a; they are announced the other way round.
  callbacks.node(callback("a"));
  callbacks.node(callback("b")).parents = {callback("a")};
  callbacks.node(callback("c")).parents = {callback("b")};
  for (char const* name : {"c", "b", "a"})
    manager.nodeChanged(false, callback(name));
  EXPECT_EQ(manager.runPass({}).updated,
            (std::vector<NodeInfo>{callback("a"), callback("b"), callback("c")}));
}

TEST_F(PropagatingDependencyManagerTest,
       RemovedNodeLeavesTheGraphAndItsPendingAnnouncementIsForgotten) {
  FakeNode& a = callbackNode("a", {"e"});
  manager.nodeChanged(false, callback("a"));
  manager.runPass({});
  manager.nodeChanged(true, callback("a"));
  manager.removeNode(callback("a"));
  a.updates = 0;

  PropagatingDependencyManager::PassResult const result = manager.runPass({expression("e")});

  EXPECT_TRUE(result.updated.empty());
  EXPECT_EQ(a.updates, 0);
  EXPECT_FALSE(manager.graph().contains(callback("a")));
  EXPECT_TRUE(manager.graph().children(expression("e")).empty());
}

}  // namespace
