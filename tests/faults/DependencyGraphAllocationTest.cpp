// Every allocation that an edit of the dependency graph makes, made to fail
// in turn: a link or an add that fails leaves the graph as it was and can
// be made again; a removal, which may not fail, removes all the same.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "faults/FailingAllocator.h"
#include "host/NodeInfo.h"
#include "inmemory/DependencyGraph.h"

namespace {

// Names too long for a string's own room, so that each copy allocates.
NodeInfo node(std::string const& name) {
  // The type and the fixed text around the name are the same for each node, so two calls with
  // equal names describe the same vertex.
  return NodeInfo("EXRF", "/Area:a1/Pump:" + name + ".a parameter of some length");
}

std::vector<NodeInfo> nodes(std::vector<std::string> const& names) {
  std::vector<NodeInfo> result;
  for (std::string const& name : names)
    result.push_back(node(name));
  return result;
}

// Every vertex with its parents and children, and the counts.
std::string describe(DependencyGraph const& graph) {
  // Lists are written in the order the graph returns them, so two descriptions are equal only if
  // vertices, parents and children also agree in order.
  std::string text = std::to_string(graph.nodeCount()) + " vertices, " +
                     std::to_string(graph.edgeCount()) + " edges\n";
  auto const append = [&text](std::vector<NodeInfo> const& list) {
    for (NodeInfo const& info : list)
      text += " " + info.name();
  };
  for (NodeInfo const& vertex : graph.nodes()) {
    text += vertex.name() + " parents";
    append(graph.parents(vertex));
    text += " children";
    append(graph.children(vertex));
    text += "\n";
  }
  return text;
}

// `before` runs with the allocator disarmed and `edit` with it armed; `edit` must be repeatable,
// since it runs again on the same graph after a failure.
struct Case {
  char const* what;
  std::function<void(DependencyGraph&)> before;
  std::function<void(DependencyGraph&)> edit;
};

std::vector<Case> const& cases() {
  static std::vector<Case> const all = {
      {"a new node under present and new parents, with repeats and itself",
       [](DependencyGraph& graph) { graph.link(node("b"), nodes({"a"})); },
       [](DependencyGraph& graph) { graph.link(node("c"), nodes({"a", "x", "y", "x", "c"})); }},
      {"new vertices into the ids that removed ones left",
       [](DependencyGraph& graph) {
         // Removing d and e leaves two ids, while the edit brings in three new vertices, f, g and
         // h, so they cannot all go into vacated ids.
         graph.link(node("b"), nodes({"a", "d", "e"}));
         graph.remove(node("d"));
         graph.remove(node("e"));
       },
       [](DependencyGraph& graph) { graph.link(node("f"), nodes({"g", "b", "h"})); }},
      {"a present node to other parents, itself among them",
       [](DependencyGraph& graph) {
         // The edit names c itself, keeps b, omits a and brings in z; d, a child of c, is not
         // named by it.
         graph.link(node("c"), nodes({"a", "b"}));
         graph.link(node("d"), nodes({"c"}));
       },
       [](DependencyGraph& graph) { graph.link(node("c"), nodes({"c", "b", "z"})); }},
      {"the present parents in another order",
       [](DependencyGraph& graph) { graph.link(node("c"), nodes({"a", "b"})); },
       [](DependencyGraph& graph) { graph.link(node("c"), nodes({"b", "a"})); }},
      {"many new parents, past the room of the index and the table",
       [](DependencyGraph& graph) { graph.add(node("a")); },
       [](DependencyGraph& graph) {
         std::vector<std::string> names;
         for (int i = 0; i < 40; ++i)
           names.push_back("p" + std::to_string(i));
         // The names and nodes are built inside the edit, so their allocations are counted too:
         // for small k the failure comes before link() is even called.
         graph.link(node("a"), nodes(names));
       }},
      {"an added vertex",
       [](DependencyGraph& graph) { graph.link(node("b"), nodes({"a"})); },
       [](DependencyGraph& graph) { graph.add(node("c")); }},
  };
  return all;
}

TEST(DependencyGraphAllocationTest, AFailedLinkOrAddLeavesTheGraphAsItWas) {
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "operator new is not this binary's own here (valgrind replaces it)";
  for (Case const& c : cases()) {
    SCOPED_TRACE(c.what);
    // A run without failures gives the text expected both from an edit that meets no failure and
    // from one made again.
    DependencyGraph done;
    c.before(done);
    c.edit(done);
    std::string const after = describe(done);
    std::size_t failures = 0;
    // The loop needs no bound: if an edit makes 5 allocations, k = 1 to 5 each fail one, and k = 6
    // fails none and ends it with `failures` at 5.
    for (std::size_t k = 1;; ++k) {
      SCOPED_TRACE("allocation " + std::to_string(k));
      DependencyGraph graph;
      c.before(graph);
      std::string const before = describe(graph);
      bool threw = false;
      failingAllocator::arm(k);
      try {
        c.edit(graph);
      } catch (std::bad_alloc const&) {
        threw = true;
      }
      // Disarm before any check, because describe() and the assertions allocate as well; failed()
      // keeps its answer until the next arm().
      failingAllocator::disarm();
      if (!failingAllocator::failed()) {
        EXPECT_EQ(describe(graph), after);
        break;
      }
      ++failures;
      // The exception has to reach the caller; the test stops here otherwise, since the checks
      // below presume an edit that did not happen.
      ASSERT_TRUE(threw);
      EXPECT_EQ(describe(graph), before);
      c.edit(graph);
      EXPECT_EQ(describe(graph), after) << "the edit made again";
    }
    // Guards against passing without having tested a single failure.
    EXPECT_GT(failures, 0u);
  }
}

// Finding the vertex hashes its name, which copies it; with that copy
// failing, the vertex is found all the same.
TEST(DependencyGraphAllocationTest, RemovalRemovesWhateverAllocationFails) {
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "operator new is not this binary's own here (valgrind replaces it)";
  // c is its own parent, both parent and child of b, and parent of d, so removing it has to clear
  // edges in each direction.
  auto const build = [](DependencyGraph& graph) {
    graph.link(node("b"), nodes({"a", "c"}));
    graph.link(node("c"), nodes({"c", "b"}));
    graph.link(node("d"), nodes({"c"}));
  };
  DependencyGraph done;
  build(done);
  done.remove(node("c"));
  std::string const after = describe(done);
  // Built before arming, so that only allocations made by remove() are counted.
  NodeInfo const removed = node("c");
  for (std::size_t k = 1;; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k));
    DependencyGraph graph;
    build(graph);
    failingAllocator::arm(k);
    // There is no try here: an exception leaving remove() fails the test.
    graph.remove(removed);
    failingAllocator::disarm();
    EXPECT_EQ(describe(graph), after);
    // Tested after the comparison, so the last run, in which nothing fails, is checked too.
    if (!failingAllocator::failed())
      break;
  }
}

}  // namespace
