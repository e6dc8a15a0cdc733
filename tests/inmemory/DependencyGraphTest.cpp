#include "inmemory/DependencyGraph.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

NodeInfo n(std::string const& name) {
  return NodeInfo("T", name);
}

std::vector<NodeInfo> ns(std::vector<std::string> const& names) {
  std::vector<NodeInfo> nodes;
  for (std::string const& name : names)
    nodes.push_back(n(name));
  return nodes;
}

TEST(DependencyGraphTest, LinkReplacesParentsKeepsChildrenAndAddsParentVertices) {
  DependencyGraph graph;
  graph.link(n("child"), ns({"p1", "p2", "p1"}));
  graph.link(n("grandchild"), ns({"child"}));
  EXPECT_EQ(graph.nodes(), ns({"child", "grandchild", "p1", "p2"}));
  EXPECT_EQ(graph.parents(n("child")), ns({"p1", "p2"}));

  graph.link(n("child"), ns({"p3"}));
  EXPECT_EQ(graph.parents(n("child")), ns({"p3"}));
  EXPECT_TRUE(graph.children(n("p1")).empty());
  EXPECT_TRUE(graph.contains(n("p1")));
  EXPECT_EQ(graph.children(n("child")), ns({"grandchild"}));
}

// A child linked under p1 and p2 is linked again: which parents has it
// then, and which children have they?
TEST(DependencyGraphTest, RelinkingComparesTheParentsAsASet) {
  struct Case {
    char const* name;
    std::vector<std::string> parents;
    std::vector<std::string> expected;
  };
  Case const cases[] = {
      {"the same", {"p1", "p2"}, {"p1", "p2"}},
      {"another order, repeats", {"p2", "p1", "p2"}, {"p1", "p2"}},
      {"as many, one repeated", {"p1", "p1"}, {"p1"}},
      {"fewer", {"p2"}, {"p2"}},
      {"more", {"p2", "p3", "p1"}, {"p1", "p2", "p3"}},
      {"none", {}, {}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    DependencyGraph graph;
    graph.link(n("child"), ns({"p1", "p2"}));
    graph.link(n("child"), ns(c.parents));
    EXPECT_EQ(graph.parents(n("child")), ns(c.expected));
    for (char const* parent : {"p1", "p2", "p3"}) {
      bool const linked =
          std::find(c.expected.begin(), c.expected.end(), parent) != c.expected.end();
      EXPECT_EQ(graph.children(n(parent)), linked ? ns({"child"}) : ns({})) << parent;
    }
  }
}

// The parents are found in the graph in step with their order, and the
// missing ones are put in between the vertices there: b, d and f, with f
// the child of d.
TEST(DependencyGraphTest, LinkFindsAndAddsParentsBetweenTheVertices) {
  struct Case {
    char const* name;
    std::string child;
    std::vector<std::string> parents;
    std::vector<std::string> expectedParents;
    std::vector<std::string> expectedNodes;
  };
  Case const cases[] = {
      {"in order, present and missing ones", "c", {"a", "b", "c", "d", "g"},
       {"a", "b", "c", "d", "g"}, {"a", "b", "c", "d", "f", "g"}},
      {"out of order, with repeats", "c", {"g", "b", "a", "d", "b", "a"},
       {"a", "b", "d", "g"}, {"a", "b", "c", "d", "f", "g"}},
      {"the child among them, present", "d", {"f", "d", "a"}, {"a", "d", "f"},
       {"a", "b", "d", "f"}},
      {"all before the first vertex", "e", {"a1", "a0"}, {"a0", "a1"},
       {"a0", "a1", "b", "d", "e", "f"}},
      {"all after the last vertex", "a", {"h", "g"}, {"g", "h"},
       {"a", "b", "d", "f", "g", "h"}},
      {"only present ones, in order", "b", {"b", "d", "f"}, {"b", "d", "f"},
       {"b", "d", "f"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    DependencyGraph graph;
    graph.add(n("b"));
    graph.link(n("f"), ns({"d"}));
    graph.link(n(c.child), ns(c.parents));
    EXPECT_EQ(graph.nodes(), ns(c.expectedNodes));
    EXPECT_EQ(graph.parents(n(c.child)), ns(c.expectedParents));
    std::size_t const kept = c.child == "f" ? 0 : 1;  // f under d
    EXPECT_EQ(graph.edgeCount(), c.expectedParents.size() + kept);
    for (std::string const& parent : c.expectedParents) {
      std::vector<NodeInfo> const children = graph.children(n(parent));
      EXPECT_EQ(std::count(children.begin(), children.end(), n(c.child)), 1) << parent;
    }
  }
}

TEST(DependencyGraphTest, RemoveDropsTheVertexAndEdgesBothWays) {
  DependencyGraph graph;
  graph.link(n("b"), ns({"a"}));
  graph.link(n("c"), ns({"b"}));
  graph.remove(n("b"));
  graph.remove(n("absent"));
  EXPECT_EQ(graph.nodes(), ns({"a", "c"}));
  EXPECT_TRUE(graph.children(n("a")).empty());
  EXPECT_TRUE(graph.parents(n("c")).empty());
  EXPECT_TRUE(graph.parents(n("b")).empty());
}

// Edges refer to their ends inside the graph: a copy must name its own.
TEST(DependencyGraphTest, CopiesKeepTheirEdgesWhenTheOriginalChangesOrGoes) {
  auto original = std::make_unique<DependencyGraph>();
  original->link(n("child"), ns({"p1", "p2"}));
  original->link(n("p1"), ns({"p1"}));
  DependencyGraph copy(*original);
  DependencyGraph assigned;
  assigned = *original;
  original->remove(n("p1"));
  original->link(n("child"), ns({"p3"}));
  original.reset();
  for (DependencyGraph const* graph : {&copy, &assigned}) {
    EXPECT_EQ(graph->nodes(), ns({"child", "p1", "p2"}));
    EXPECT_EQ(graph->parents(n("child")), ns({"p1", "p2"}));
    EXPECT_EQ(graph->children(n("p1")), ns({"child", "p1"}));
    EXPECT_EQ(graph->below(n("p2")), ns({"child"}));
    EXPECT_EQ(graph->edgeCount(), 3u);
  }
}

TEST(DependencyGraphTest, CountsFollowEveryLinkAndRemoval) {
  DependencyGraph graph;
  struct Edit {
    char const* what;
    std::function<void()> edit;
    std::size_t edges;
  };
  Edit const edits[] = {
      {"link b under a and a repeat of a", [&] { graph.link(n("b"), ns({"a", "a"})); }, 1},
      {"link c under a and b", [&] { graph.link(n("c"), ns({"a", "b"})); }, 3},
      {"link c under itself", [&] { graph.link(n("c"), ns({"c"})); }, 2},
      {"link d under c", [&] { graph.link(n("d"), ns({"c"})); }, 3},
      {"add a vertex", [&] { graph.add(n("e")); }, 3},
      {"remove c, with its loop", [&] { graph.remove(n("c")); }, 1},
      {"remove a", [&] { graph.remove(n("a")); }, 0},
  };
  for (Edit const& edit : edits) {
    SCOPED_TRACE(edit.what);
    edit.edit();
    std::size_t parents = 0;
    for (NodeInfo const& node : graph.nodes())
      parents += graph.parents(node).size();
    EXPECT_EQ(graph.edgeCount(), edit.edges);
    EXPECT_EQ(parents, edit.edges);
    EXPECT_EQ(graph.nodeCount(), graph.nodes().size());
  }
}

TEST(DependencyGraphTest, BelowWalksAllDescendantsOnceAndSurvivesCycles) {
  DependencyGraph graph;
  graph.link(n("b"), ns({"a"}));
  graph.link(n("c"), ns({"a"}));
  graph.link(n("d"), ns({"b", "c"}));
  graph.link(n("a"), ns({"d"}));  // closes a cycle
  EXPECT_EQ(graph.below(n("a")), ns({"b", "c", "d"}));
  EXPECT_EQ(graph.below(n("d")), ns({"a", "b", "c"}));
  EXPECT_TRUE(graph.below(n("absent")).empty());
}

TEST(DependencyGraphTest, DependencyOrderPutsEachNodeAfterWhatItDependsOn) {
  struct Case {
    char const* name;
    std::vector<std::string> input;
    std::vector<std::string> expected;
  };
  // a -> b -> c is a chain; x stands alone; y -> z and z -> y form a cycle.
  Case const cases[] = {
      {"chain in order", {"a", "b", "c"}, {"a", "b", "c"}},
      {"chain reversed", {"c", "b", "a"}, {"a", "b", "c"}},
      {"through a vertex that is not wanted", {"c", "a"}, {"a", "c"}},
      {"unrelated nodes keep their order", {"x", "c", "a"}, {"x", "a", "c"}},
      {"repeats are dropped", {"b", "a", "b"}, {"a", "b"}},
      {"a cycle is broken where it is met", {"z", "y"}, {"y", "z"}},
      {"nodes without vertices", {"q", "p"}, {"q", "p"}},
      {"nodes without vertices, repeated", {"q", "c", "q", "b"}, {"q", "b", "c"}},
  };
  DependencyGraph graph;
  graph.link(n("b"), ns({"a"}));
  graph.link(n("c"), ns({"b"}));
  graph.add(n("x"));
  graph.link(n("z"), ns({"y"}));
  graph.link(n("y"), ns({"z"}));
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(graph.dependencyOrder(ns(c.input)), ns(c.expected));
  }
}

// The order a plain walk gives: depth first over every parent of each
// vertex, in name order, through vertices not wanted too, each vertex
// entered once; a wanted node comes after its parents. `parents` holds
// every vertex, with its parents in name order.
std::vector<std::string> plainOrder(std::map<std::string, std::vector<std::string>> const& parents,
                                    std::vector<std::string> const& nodes) {
  std::set<std::string> const wanted(nodes.begin(), nodes.end());
  std::set<std::string> entered;
  std::set<std::string> emitted;
  std::vector<std::string> order;
  std::function<void(std::string const&)> visit = [&](std::string const& node) {
    if (!entered.insert(node).second)
      return;
    for (std::string const& parent : parents.at(node))
      visit(parent);
    if (wanted.count(node) != 0 && emitted.insert(node).second)
      order.push_back(node);
  };
  for (std::string const& node : nodes) {
    if (parents.count(node) != 0)
      visit(node);
    else if (emitted.insert(node).second)
      order.push_back(node);
  }
  return order;
}

// Random graphs of few vertices and many edges, cycles included, and random
// lists of wanted nodes (some without vertices): the order is the plain
// walk's over every parent, though the graph walks fewer.
TEST(DependencyGraphTest, DependencyOrderIsThatOfAWalkOverEveryParent) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int const vertices = 2 + static_cast<int>(random() % 9);
    auto const name = [](int i) { return "v" + std::to_string(i); };
    DependencyGraph graph;
    std::map<std::string, std::vector<std::string>> parents;
    for (int v = 0; v < vertices; ++v) {
      std::set<std::string> mine;
      // Mostly leaves and nodes over leaves, as callbacks over expressions,
      // with some edges between the inner nodes.
      if (random() % 3 != 0) {
        for (int e = static_cast<int>(random() % 4); e > 0; --e)
          mine.insert(name(static_cast<int>(random() % vertices)));
      }
      graph.link(n(name(v)), ns(std::vector<std::string>(mine.begin(), mine.end())));
      parents[name(v)].assign(mine.begin(), mine.end());
      for (std::string const& parent : mine)
        parents[parent];
    }
    for (auto& [node, its] : parents)
      std::sort(its.begin(), its.end());
    std::vector<std::string> wanted;
    for (int w = 1 + static_cast<int>(random() % 5); w > 0; --w)
      wanted.push_back(name(static_cast<int>(random() % (vertices + 2))));
    EXPECT_EQ(graph.dependencyOrder(ns(wanted)), ns(plainOrder(parents, wanted)));
  }
}

}  // namespace
