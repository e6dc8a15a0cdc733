#ifndef VORN_INMEMORY_DEPENDENCY_GRAPH_H_
#define VORN_INMEMORY_DEPENDENCY_GRAPH_H_

#include <cstddef>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "host/NodeInfo.h"

/// The dependency manager's graph: vertices named by NodeInfo, and edges from
/// a parent to each node that depends on it. A plain value. Lists of vertices
/// come in NodeInfo order (type, then name) unless stated otherwise; an edge
/// is kept once however often it is named. Each vertex holds its NodeInfo
/// once; an edge refers to the vertices at its ends.
class DependencyGraph {
 public:
  DependencyGraph() = default;
  /// Copies every vertex and edge. Throws std::bad_alloc.
  DependencyGraph(DependencyGraph const& other);
  DependencyGraph& operator=(DependencyGraph const& other);
  DependencyGraph(DependencyGraph&& other) noexcept = default;
  DependencyGraph& operator=(DependencyGraph&& other) noexcept = default;
  ~DependencyGraph() = default;

  /// Adds a vertex for `node` when there is none; its edges stay as they are.
  /// add() and link() throw std::bad_alloc and then leave the graph as it was.
  void add(NodeInfo const& node);

  /// Makes `parents` the parents of `node`: the edges from its former parents
  /// go, an edge from each of `parents` comes, and a vertex is added for
  /// `node` and for each parent that has none. Its children stay. Parents
  /// equal to the present ones, in any order and with any repeats, leave the
  /// graph as it is without building anything of it.
  void link(NodeInfo const& node, std::vector<NodeInfo> const& parents);

  /// Drops the vertex of `node` and every edge to or from it; does nothing
  /// when there is no such vertex. Cannot fail.
  void remove(NodeInfo const& node) noexcept;

  bool contains(NodeInfo const& node) const { return vertices_.count(node) != 0; }

  /// The numbers of vertices and of edges.
  std::size_t nodeCount() const { return vertices_.size(); }
  std::size_t edgeCount() const { return edges_; }

  /// The number of parents of `node`; 0 when there is no vertex.
  std::size_t parentCount(NodeInfo const& node) const;

  std::vector<NodeInfo> nodes() const;

  /// The parents and the children of `node`; empty when there is no vertex.
  std::vector<NodeInfo> parents(NodeInfo const& node) const;
  std::vector<NodeInfo> children(NodeInfo const& node) const;

  /// Every vertex that can be reached from `node` along edges from parent to
  /// child, `node` itself excluded, in the order a breadth-first walk meets
  /// them.
  std::vector<NodeInfo> below(NodeInfo const& node) const;

  /// `nodes` without repeats, ordered so that each comes after every one of
  /// them that it depends on, directly or through other vertices; otherwise
  /// the order of `nodes` is kept. Where edges form a cycle, the cycle is
  /// broken at the node first met. Costs the vertices and edges that can be
  /// reached from `nodes` along edges from parent to child, not the parents
  /// of each node. Throws std::bad_alloc; the graph is not touched.
  std::vector<NodeInfo> dependencyOrder(std::vector<NodeInfo> const& nodes) const;

 private:
  struct Vertex;
  /// A vertex with its NodeInfo: an element of vertices_, which stays where
  /// it is while the vertex exists.
  using Entry = std::pair<NodeInfo const, Vertex>;

  /// Orders the vertices that edges name by their NodeInfo, and finds them
  /// by a NodeInfo alone.
  struct ByInfo {
    using is_transparent = void;
    bool operator()(Entry const* a, Entry const* b) const;
    bool operator()(Entry const* a, NodeInfo const& b) const;
    bool operator()(NodeInfo const& a, Entry const* b) const;
  };
  using Ends = std::set<Entry*, ByInfo>;

  struct Vertex {
    Ends parents;
    Ends children;
  };
  using Vertices = std::map<NodeInfo, Vertex>;

  /// Drops `node` from `ends`; does nothing when it is not there.
  static void erase(Ends& ends, NodeInfo const& node) noexcept;

  /// Whether `parents`, as a set, are `vertex`'s parents. Throws
  /// std::bad_alloc.
  static bool hasParents(Vertex const& vertex, std::vector<NodeInfo> const& parents);

  /// The first vertex not before `info`, given that every vertex before
  /// `from` is before it: one comparison when that is `from` itself, as it
  /// is for names looked for in order.
  Vertices::iterator lowerBound(Vertices::iterator from, NodeInfo const& info);

  Vertices vertices_;
  std::size_t edges_ = 0;  // the parents of every vertex, counted
};

#endif  // VORN_INMEMORY_DEPENDENCY_GRAPH_H_
