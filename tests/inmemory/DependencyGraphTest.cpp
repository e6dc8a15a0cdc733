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

// Keeps the order and the repeats of the names, so it serves for untidy input to link as well as
// for the sorted lists expected back.
std::vector<NodeInfo> ns(std::vector<std::string> const& names) {
  std::vector<NodeInfo> nodes;
  for (std::string const& name : names)
    nodes.push_back(n(name));
  return nodes;
}

TEST(DependencyGraphTest, LinkReplacesParentsKeepsChildrenAndAddsParentVertices) {
  DependencyGraph graph;
  // The repeated p1 makes one edge, and p1 and p2 become vertices although nobody added them.
  graph.link(n("child"), ns({"p1", "p2", "p1"}));
  graph.link(n("grandchild"), ns({"child"}));
  EXPECT_EQ(graph.nodes(), ns({"child", "grandchild", "p1", "p2"}));
  EXPECT_EQ(graph.parents(n("child")), ns({"p1", "p2"}));

  // Linking again replaces {p1, p2} by {p3}. The edge from p1 goes while p1 stays as a vertex, and
  // the edge to grandchild is untouched because it came from grandchild's own link.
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
    // In the row with one parent repeated, the new list is as long as the old one and yet p2 must
    // go, so comparing lengths would not be enough.
    graph.link(n("child"), ns(c.parents));
    EXPECT_EQ(graph.parents(n("child")), ns(c.expected));
    for (char const* parent : {"p1", "p2", "p3"}) {
      bool const linked =
          std::find(c.expected.begin(), c.expected.end(), parent) != c.expected.end();
      // Looks at the same edges from the parents' side. In the row "fewer", p2 lists the child and
      // p1 lists nothing; p3 never became a vertex there and answers with an empty list too.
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
    // Linking f would replace its edge from d; the rows link other nodes, so that edge stays and
    // adds one. The first row has five parents and thus six edges.
    std::size_t const kept = c.child == "f" ? 0 : 1;  // f under d
    EXPECT_EQ(graph.edgeCount(), c.expectedParents.size() + kept);
    for (std::string const& parent : c.expectedParents) {
      std::vector<NodeInfo> const children = graph.children(n(parent));
      // Counts instead of searching, so a child entered twice under one parent fails, as could
      // happen in the row that names a and b twice.
      EXPECT_EQ(std::count(children.begin(), children.end(), n(c.child)), 1) << parent;
    }
  }
}

TEST(DependencyGraphTest, RemoveDropsTheVertexAndEdgesBothWays) {
  DependencyGraph graph;
  graph.link(n("b"), ns({"a"}));
  graph.link(n("c"), ns({"b"}));
  // b lies between a and c, so its removal has to clear a's children as well as c's parents.
  // Removing the absent node changes nothing.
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
  // p1 is its own parent, so a copy must also carry over an edge whose two ends are one vertex.
  original->link(n("p1"), ns({"p1"}));
  DependencyGraph copy(*original);
  DependencyGraph assigned;
  assigned = *original;
  original->remove(n("p1"));
  original->link(n("child"), ns({"p3"}));
  // Once the original is destroyed, an edge in a copy that still referred to it would reach freed
  // memory.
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
  // The edits build on one graph. Linking c under itself drops its edges from a and b and adds the
  // loop, so 3 becomes 2; removing c later takes the loop and the edge to d, so 3 becomes 1.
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
    // Adding up the parents of every vertex counts each edge once, from its child's side, as a
    // check on the count the graph reports.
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
  // The cycle leads back to a, but the start is left out of its own answer, and d, reached through
  // both b and c, is listed once.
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
    // Only nodes of the input come back, but the order follows paths through others: {c, a} gives
    // {a, c} because c depends on a through b. For {z, y}, y goes first as the parent of z, and
    // y's own dependence on z gives way.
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


// The graph as a plain model sees it: each vertex with its parents.
using PlainGraph = std::map<std::string, std::set<std::string>>;

// The vertices that a breadth-first walk from `start` meets, each vertex's
// children taken in name order.
std::vector<std::string> plainBelow(PlainGraph const& graph, std::string const& start) {
  std::vector<std::string> met;
  if (graph.count(start) == 0)
    return met;
  std::set<std::string> seen{start};
  std::vector<std::string> queue{start};
  for (std::size_t next = 0; next < queue.size(); ++next) {
    for (auto const& [child, itsParents] : graph) {
      if (itsParents.count(queue[next]) != 0 && seen.insert(child).second) {
        met.push_back(child);
        queue.push_back(child);
      }
    }
  }
  return met;
}

std::vector<std::string> namesOf(std::vector<NodeInfo> const& nodes) {
  std::vector<std::string> names;
  for (NodeInfo const& node : nodes)
    names.push_back(node.name());
  return names;
}

// Everything the graph tells of itself, against the plain model.
void expectSameGraph(DependencyGraph const& graph, PlainGraph const& plain) {
  std::vector<std::string> names;
  std::size_t edges = 0;
  for (auto const& [node, itsParents] : plain) {
    names.push_back(node);
    edges += itsParents.size();
  }
  ASSERT_EQ(namesOf(graph.nodes()), names);
  EXPECT_EQ(graph.nodeCount(), plain.size());
  EXPECT_EQ(graph.edgeCount(), edges);
  for (auto const& [node, itsParents] : plain) {
    SCOPED_TRACE("vertex " + node);
    EXPECT_TRUE(graph.contains(n(node)));
    EXPECT_EQ(namesOf(graph.parents(n(node))),
              std::vector<std::string>(itsParents.begin(), itsParents.end()));
    EXPECT_EQ(graph.parentCount(n(node)), itsParents.size());
    std::vector<std::string> itsChildren;
    for (auto const& [child, theirParents] : plain) {
      if (theirParents.count(node) != 0)
        itsChildren.push_back(child);
    }
    EXPECT_EQ(namesOf(graph.children(n(node))), itsChildren);
    EXPECT_EQ(namesOf(graph.below(n(node))), plainBelow(plain, node));
  }
}

// Random links (repeats, a node among its own parents, the same parents in
// another order), removals and additions over few names, so that vertices
// go and come back under ids that others held, and edges move in the lists
// at both their ends: after each edit the graph, and a copy made halfway
// through, tell what a plain model holds.
TEST(DependencyGraphTest, EditsAndRemovalsKeepEveryListAsAPlainModelHasIt) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto const name = [&random] {
      return "vertex named at some length " + std::to_string(random() % 12);
    };
    DependencyGraph graph;
    PlainGraph plain;
    std::unique_ptr<DependencyGraph> copy;
    PlainGraph atCopy;
    for (int edit = 0; edit < 80; ++edit) {
      SCOPED_TRACE("edit " + std::to_string(edit));
      std::string const node = name();
      switch (random() % 5) {
        case 0:
          graph.remove(n(node));
          plain.erase(node);
          for (auto& [vertex, itsParents] : plain)
            itsParents.erase(node);
          break;
        case 1:
          graph.add(n(node));
          plain[node];
          break;
        default: {
          std::vector<std::string> parents;
          for (int p = static_cast<int>(random() % 5); p > 0; --p)
            parents.push_back(name());
          if (random() % 2 == 0)
            std::shuffle(parents.begin(), parents.end(), random);
          graph.link(n(node), ns(parents));
          plain[node] = std::set<std::string>(parents.begin(), parents.end());
          for (std::string const& parent : parents)
            plain[parent];
          break;
        }
      }
      expectSameGraph(graph, plain);
      std::vector<std::string> wanted;
      for (int w = 1 + static_cast<int>(random() % 4); w > 0; --w)
        wanted.push_back(name());
      std::map<std::string, std::vector<std::string>> walked;
      for (auto const& [vertex, itsParents] : plain)
        walked[vertex].assign(itsParents.begin(), itsParents.end());
      EXPECT_EQ(namesOf(graph.dependencyOrder(ns(wanted))), plainOrder(walked, wanted));
      if (edit == 40) {
        copy = std::make_unique<DependencyGraph>(graph);
        atCopy = plain;
      }
    }
    SCOPED_TRACE("the copy");
    expectSameGraph(*copy, atCopy);
  }
}

// A moved-from graph is an empty one, which takes vertices again.
TEST(DependencyGraphTest, MovingLeavesAnEmptyGraphThatCanBeFilledAgain) {
  DependencyGraph graph;
  graph.link(n("b"), ns({"a"}));
  graph.remove(n("a"));
  DependencyGraph moved(std::move(graph));
  DependencyGraph assigned;
  assigned.add(n("x"));
  assigned = std::move(moved);
  EXPECT_EQ(assigned.nodes(), ns({"b"}));
  for (DependencyGraph* emptied : {&graph, &moved}) {
    EXPECT_EQ(emptied->nodeCount(), 0u);
    EXPECT_EQ(emptied->edgeCount(), 0u);
    EXPECT_FALSE(emptied->contains(n("b")));
    emptied->link(n("c"), ns({"b"}));
    EXPECT_EQ(emptied->nodes(), ns({"b", "c"}));
    EXPECT_EQ(emptied->children(n("b")), ns({"c"}));
  }
}

}  // namespace
