/*
 * Runs a dependency manager against two fake node sources, one serving CBCK nodes and the other
 * EXRF nodes, and checks the graph and results it produces. A test gives nodes their parents in a
 * source, announces nodes through nodeChanged, and then calls runPass, which reads parents, links
 * edges and updates the nodes concerned. Counters on the fakes (lookups, parentReads, updates)
 * show what a pass asked for, beyond what it returned. Many tests need a first pass to build the
 * edges before the pass they are about, so they compare counters with a value taken in between or
 * reset them.
 */
#include "inmemory/PropagatingDependencyManager.h"

#include <map>
#include <set>
#include <string>
#include <utility>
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
  // The type strings must match those the callback() and expression() helpers put into a NodeInfo,
  // since the manager finds the source of a node by its type.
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
      // Parents are appended, not replaced, so a node that already has some keeps them; a caller
      // that reuses a name must reset the list itself.
      node.parents.push_back(expression(parent));
    }
    return node;
  }

  // The sources are declared before the manager, so they are destroyed after it and outlive its
  // registrations.
  FakeNodeSource callbacks;
  FakeNodeSource expressions;
  PropagatingDependencyManager manager;
};

// The limit counts the edges the graph would have after a re-link: the
// node's former parents go, its new ones come.
TEST(PropagatingDependencyManagerEdgeLimitTest, ARelinkPastTheLimitThrowsBeforeItLinks) {
  FakeNodeSource callbacks;
  FakeNodeSource expressions;
  PropagatingDependencyManager manager(3);
  manager.registerObjectSource("CBCK", callbacks);
  manager.registerObjectSource("EXRF", expressions);
  for (char const* name : {"e1", "e2", "e3"})
    expressions.node(expression(name));
  FakeNode& a = callbacks.node(callback("a"));
  FakeNode& b = callbacks.node(callback("b"));
  a.parents = {expression("e1"), expression("e2")};
  b.parents = {expression("e1"), expression("e2")};
  // Two edges, e1 to a and e2 to a, stay below the limit of 3.
  manager.nodeChanged(false, callback("a"));
  manager.runPass({});
  ASSERT_EQ(manager.graph().edgeCount(), 2u);

  // b has no former parents, so linking it would give 2 - 0 + 2 = 4 edges, one more than the
  // limit.
  manager.nodeChanged(false, callback("b"));
  try {
    manager.runPass({});
    ADD_FAILURE() << "b's two edges passed the limit of 3";
  } catch (PropagatingDependencyManager::EdgeLimitReached const& reached) {
    EXPECT_EQ(reached.limit(), 3u);
  }
  // The check comes before any change for b: it is no vertex, the count is still a's 2 edges, and
  // b was not updated.
  EXPECT_FALSE(manager.graph().contains(callback("b")));
  EXPECT_EQ(manager.graph().edgeCount(), 2u);
  EXPECT_EQ(b.updates, 0);

  // Re-linking a gives 2 - 2 + 3 = 3 edges, which is exactly the limit and allowed. Counting the
  // new parents without taking off the old ones would give 5 and throw. A retry of b's
  // announcement from the failed pass would also go past the limit, so this pass must not attempt
  // it.
  a.parents = {expression("e1"), expression("e2"), expression("e3")};
  manager.nodeChanged(true, callback("a"));
  manager.runPass({});
  EXPECT_EQ(manager.graph().edgeCount(), 3u);
}

TEST_F(PropagatingDependencyManagerTest, NodeChangedOnlyRecords) {
  callbackNode("a", {"e"});
  manager.nodeChanged(false, callback("a"));
  manager.nodeChanged(true, callback("a"));

  // No lookup means the source is not asked until a pass runs; the two announcements of the same
  // node are kept apart, in call order, each with its own flag.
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

  // A re-link has to replace the edges and not add to them, so the lost edge is checked from both
  // ends: a no longer lists e1, and e1 has no child left.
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
  // Names in announced and expected are callbacks, names in changed are expressions.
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
    // The cases share one manager, so both nodes are announced and passed again first; this leaves
    // no announcement pending from the case before.
    manager.nodeChanged(false, callback("a"));
    manager.nodeChanged(false, callback("b"));
    manager.runPass({});
    // Clears the updates made by the set-up pass, so that the checks below count those of the
    // second pass alone.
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
    // The set hides duplicates, so the list's size is compared as well: a listed twice would give
    // 2 against an expected 1.
    EXPECT_EQ(result.updated.size(), c.expected.size());
    EXPECT_EQ(a.updates, static_cast<int>(c.expected.count("a")));
    EXPECT_EQ(b.updates, static_cast<int>(c.expected.count("b")));
    // A changed node starts the propagation but is not updated itself. This counter is never
    // reset, so it covers the set-up passes too.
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
  // Told that the structure is unchanged, the pass still asks the orphan.
  PropagatingDependencyManager::PassResult const result =
      manager.runPass({expression("e1")}, PropagatingDependencyManager::Structure::kUnchanged);

  // The node that is gone from its source leaves the graph, and its former child a is left with
  // the parents the source now gives.
  EXPECT_FALSE(manager.graph().contains(expression("e1")));
  EXPECT_EQ(manager.graph().parents(callback("a")), std::vector<NodeInfo>{expression("e2")});
  EXPECT_EQ(a.parentReads, readsBefore + 1);
  // Losing a parent re-links a but does not update it; the single update is the one from the first
  // pass.
  EXPECT_TRUE(result.updated.empty());
  EXPECT_EQ(a.updates, 1);
}

// After a first pass has linked a under e1, is a asked for its parents
// again when it is announced in a second pass?
TEST_F(PropagatingDependencyManagerTest, ParentsAreAskedAgainOnlyWhenTheStructureMayHaveChanged) {
  using Structure = PropagatingDependencyManager::Structure;
  struct Case {
    char const* name;
    Structure structure;
    bool removedBetween;  // removeNode(a) between the passes
    bool asked;
  };
  Case const cases[] = {
      {"structure may have changed", Structure::kMayHaveChanged, false, true},
      {"structure unchanged", Structure::kUnchanged, false, false},
      {"structure unchanged, node removed and announced again", Structure::kUnchanged, true, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each case starts with an empty graph, so its first pass has to ask for a's
    // parents whatever the structure argument says.
    PropagatingDependencyManager fresh;
    fresh.registerObjectSource("CBCK", callbacks);
    fresh.registerObjectSource("EXRF", expressions);
    FakeNode& a = callbackNode("a", {"e1"});
    // The sources are shared by the cases, and callbackNode appends: after a case that ended with
    // e1 and e2, a would have e1, e2, e1. The reset brings it back to e1 alone.
    a.parents = {expression("e1")};
    fresh.nodeChanged(false, callback("a"));
    fresh.runPass({}, c.structure);
    // Removal discards the edges the graph knew, so the next link has nothing to reuse and must
    // read the parents even under kUnchanged.
    if (c.removedBetween)
      fresh.removeNode(callback("a"));

    // The source now gives a second parent, which shows up in the graph only if the pass asks
    // again; otherwise the edge to e1 stays as it was.
    a.parents = {expression("e1"), expression("e2")};
    int const readsBefore = a.parentReads;
    fresh.nodeChanged(true, callback("a"));
    fresh.runPass({}, c.structure);
    EXPECT_EQ(a.parentReads, readsBefore + (c.asked ? 1 : 0));
    EXPECT_EQ(fresh.graph().parents(callback("a")),
              c.asked ? a.parents : std::vector<NodeInfo>{expression("e1")});
    fresh.unregisterObjectSource("CBCK", callbacks);
    fresh.unregisterObjectSource("EXRF", expressions);
  }
}

// A node named as one that may have other parents is asked again at its
// next re-link, in the pass that names it or in a later one told nothing;
// a node not named keeps the parents it was given. Each case has nodes of
// its own.
TEST_F(PropagatingDependencyManagerTest, NodesNamedAsHavingOtherParentsAreAskedAgainOnce) {
  struct Case {
    char const* name;
    bool named;            // named as one that may have other parents
    bool announcedInPass;  // announced in the pass that names it
  };
  Case const cases[] = {
      {"named and announced", true, true},
      {"named, announced in the next pass", true, false},
      {"not named", false, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string const suffix = c.name;
    NodeInfo const a = callback("a " + suffix);
    NodeInfo const b = callback("b " + suffix);
    FakeNode& aNode = callbackNode(a.name(), {"e1"});
    FakeNode& bNode = callbackNode(b.name(), {"e1"});
    auto const announceBoth = [&] {
      manager.nodeChanged(true, a);
      manager.nodeChanged(true, b);
    };
    announceBoth();
    // An empty list says that no node may have other parents, unlike a call without a second
    // argument, after which an announced node is asked again. Both nodes are new to the graph, so
    // they are asked here all the same, although announced as existing.
    manager.runPass({}, std::vector<NodeInfo>{});
    int const aReads = aNode.parentReads;
    int const bReads = bNode.parentReads;

    aNode.parents = {expression("e1"), expression("e2")};
    bNode.parents = aNode.parents;
    if (c.announcedInPass)
      announceBoth();
    manager.runPass({}, c.named ? std::vector<NodeInfo>{a} : std::vector<NodeInfo>{});
    // Naming a node does not read its parents by itself: a was not announced, so the count stands
    // still and the request waits for the next pass that re-links it.
    if (!c.announcedInPass) {
      EXPECT_EQ(aNode.parentReads, aReads);
      announceBoth();
      manager.runPass({}, std::vector<NodeInfo>{});
    }
    EXPECT_EQ(aNode.parentReads, aReads + (c.named ? 1 : 0));
    EXPECT_EQ(bNode.parentReads, bReads);
    EXPECT_EQ(manager.graph().parents(a),
              c.named ? aNode.parents : std::vector<NodeInfo>{expression("e1")});
    EXPECT_EQ(manager.graph().parents(b), std::vector<NodeInfo>{expression("e1")});

    // One more announcement shows that the request was used up by the read: a named node stays at
    // one extra read, not two.
    manager.nodeChanged(true, a);
    manager.runPass({}, std::vector<NodeInfo>{});
    EXPECT_EQ(aNode.parentReads, aReads + (c.named ? 1 : 0)) << "asked once, not at every pass";
  }
}

TEST_F(PropagatingDependencyManagerTest, ChangedNodeThatIsServedBecomesAVertex) {
  expressions.node(expression("e"));
  // Changed nodes need no announcement to enter the graph, but a source has to serve them; the
  // unknown one is skipped without an error.
  manager.runPass({expression("e"), expression("unknown")});
  EXPECT_EQ(manager.graph().nodes(), std::vector<NodeInfo>{expression("e")});
}

TEST_F(PropagatingDependencyManagerTest, AnnouncedNodeThatIsNotServedIsDroppedNotUpdated) {
  callbackNode("a", {"e"});
  manager.nodeChanged(false, callback("a"));
  manager.runPass({});
  callbacks.drop(callback("a"));

  // Two ways of not being served: a was linked by the first pass and then dropped from its source,
  // while the other was never there. Neither is updated, and a's vertex goes while its parent e
  // stays, now without children.
  manager.nodeChanged(true, callback("a"));
  manager.nodeChanged(false, callback("never"));
  PropagatingDependencyManager::PassResult const result = manager.runPass({});

  EXPECT_TRUE(result.updated.empty());
  EXPECT_EQ(manager.graph().nodes(), std::vector<NodeInfo>{expression("e")});
}

TEST_F(PropagatingDependencyManagerTest, StatusesOtherThanCodeOneAreReported) {
  callbackNode("ok", {});
  // Code 1 alone counts as success, so 0 is reported like any other code.
  callbackNode("zero", {}).status = UpdateStatus{0, "zero"};
  callbackNode("two", {}).status = UpdateStatus{2, "broken"};
  for (char const* name : {"ok", "zero", "two"})
    manager.nodeChanged(false, callback(name));
  PropagatingDependencyManager::PassResult const result = manager.runPass({});

  // A failed update still counts as an update: all three nodes are listed, and two of them appear
  // among the failures as well.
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
  // The order must come from the edges: c is announced first but updated last, so updating nodes
  // as they are announced would fail here.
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
  // Two things could now bring a into the next pass, this announcement and its edge below e, which
  // that pass names as changed. removeNode has to clear both.
  manager.nodeChanged(true, callback("a"));
  manager.removeNode(callback("a"));
  a.updates = 0;

  PropagatingDependencyManager::PassResult const result = manager.runPass({expression("e")});

  EXPECT_TRUE(result.updated.empty());
  EXPECT_EQ(a.updates, 0);
  EXPECT_FALSE(manager.graph().contains(callback("a")));
  EXPECT_TRUE(manager.graph().children(expression("e")).empty());
}

// Each update's causes are what brought the node into the pass: its
// announcements since the previous pass (their places among all of that
// pass's nodeChanged calls, and their flags) and the changed nodes above it,
// also through another vertex.
TEST_F(PropagatingDependencyManagerTest, EachUpdateCarriesTheAnnouncementsAndChangedNodesAboveIt) {
  callbackNode("a", {"e1", "e2"});
  callbackNode("b", {"e2"});
  callbacks.node(callback("c")).parents = {callback("b")};
  callbackNode("gone", {});
  for (char const* name : {"a", "b", "c"})
    manager.nodeChanged(false, callback(name));
  manager.runPass({});

  // These calls take places 0, 1 and 2. Removing the node at place 1 must not renumber the rest,
  // so a keeps places 0 and 2.
  manager.nodeChanged(false, callback("a"));
  manager.nodeChanged(true, callback("gone"));
  manager.nodeChanged(true, callback("a"));
  manager.removeNode(callback("gone"));
  PropagatingDependencyManager::PassResult const result =
      manager.runPass({expression("e1"), expression("e2")});

  struct Expected {
    std::vector<std::pair<std::size_t, bool>> announcements;
    std::vector<NodeInfo> changedAbove;
  };
  // a has both changed nodes as parents. b was not announced and comes in through e2 alone; c has
  // no expression parent and reaches e2 through b.
  std::map<NodeInfo, Expected> const expected = {
      {callback("a"), {{{0, false}, {2, true}}, {expression("e1"), expression("e2")}}},
      {callback("b"), {{}, {expression("e2")}}},
      {callback("c"), {{}, {expression("e2")}}},
  };
  // Causes and updated nodes run in parallel, entry i of one belonging to entry i of the other, so
  // the loop relies on equal sizes.
  ASSERT_EQ(result.causes.size(), result.updated.size());
  ASSERT_EQ(result.updated.size(), expected.size());
  for (std::size_t i = 0; i < result.updated.size(); ++i) {
    SCOPED_TRACE(result.updated[i].name());
    // Checked first because at() throws for a node that is not in the map.
    ASSERT_EQ(expected.count(result.updated[i]), 1u);
    Expected const& want = expected.at(result.updated[i]);
    std::vector<std::pair<std::size_t, bool>> announcements;
    for (auto const& cause : result.causes[i].announcements)
      announcements.emplace_back(cause.index, cause.existing);
    EXPECT_EQ(announcements, want.announcements);
    EXPECT_EQ(result.causes[i].changedAbove, want.changedAbove);
  }
}

TEST_F(PropagatingDependencyManagerTest, AnnouncementPlacesCountFromTheStartOfEachPass) {
  callbackNode("a", {});
  manager.nodeChanged(false, callback("a"));
  manager.nodeChanged(true, callback("a"));
  manager.runPass({});
  manager.clearAnnouncements();
  // The first pass used places 0 and 1; a count that ran on would give this announcement place 2
  // instead of 0.
  manager.nodeChanged(true, callback("a"));

  PropagatingDependencyManager::PassResult const result = manager.runPass({});

  ASSERT_EQ(result.causes.size(), 1u);
  ASSERT_EQ(result.causes[0].announcements.size(), 1u);
  EXPECT_EQ(result.causes[0].announcements[0].index, 0u);
  EXPECT_TRUE(result.causes[0].announcements[0].existing);
  EXPECT_TRUE(result.causes[0].changedAbove.empty());
}

}  // namespace
