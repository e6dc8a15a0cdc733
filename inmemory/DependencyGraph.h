#ifndef VORN_INMEMORY_DEPENDENCY_GRAPH_H_
#define VORN_INMEMORY_DEPENDENCY_GRAPH_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "host/NodeInfo.h"
#include "inmemory/FlatHashIndex.h"

/// The dependency manager's graph: vertices named by NodeInfo, and edges from
/// a parent to each node that depends on it. A plain value. Lists of vertices
/// come in NodeInfo order (type, then name) unless stated otherwise; an edge
/// is kept once however often it is named.
///
/// Each vertex holds its NodeInfo once, under a 32-bit id by which a flat
/// hash index (FlatHashIndex) finds it; an edge is the ids of its ends, kept
/// in the child's list of parents and the parent's list of children, each
/// entry with its place in the other list, so that an edge goes in constant
/// time from either end. A removed vertex's id is taken again by the next
/// vertex added, and its memory but for its place in the table is freed, so
/// the graph holds what its largest state held, not what it ever held.
/// Lookups read NodeInfo::type() and name() to hash them.
class DependencyGraph {
 public:
  DependencyGraph() = default;
  /// Copies every vertex and edge. Throws std::bad_alloc.
  DependencyGraph(DependencyGraph const& other) = default;
  DependencyGraph& operator=(DependencyGraph const& other);
  /// Moving leaves `other` empty.
  DependencyGraph(DependencyGraph&& other) noexcept;
  DependencyGraph& operator=(DependencyGraph&& other) noexcept;
  ~DependencyGraph() = default;

  /// Adds a vertex for `node` when there is none; its edges stay as they are.
  /// add() and link() throw std::bad_alloc and then leave the graph as it was,
  /// also when a vertex would be added to 2^32 - 2, as many as its 32-bit
  /// ids can name.
  void add(NodeInfo const& node);

  /// Makes `parents` the parents of `node`: the edges from its former parents
  /// go, an edge from each of `parents` comes, and a vertex is added for
  /// `node` and for each parent that has none. Its children stay. Parents
  /// equal to the present ones, in any order and with any repeats, leave the
  /// graph as it is without building anything of it; given as the link
  /// that made them was given them, without repeats, they are told equal
  /// without a lookup.
  void link(NodeInfo const& node, std::vector<NodeInfo> const& parents);

  /// Drops the vertex of `node` and every edge to or from it; does nothing
  /// when there is no such vertex. Cannot fail: should hashing `node` fail,
  /// the vertex is looked for among all of them.
  void remove(NodeInfo const& node) noexcept;

  /// Throws std::bad_alloc, as every lookup by a NodeInfo does.
  bool contains(NodeInfo const& node) const { return find(node) != kNoVertex; }

  /// The numbers of vertices and of edges.
  std::size_t nodeCount() const { return vertexCount_; }
  std::size_t edgeCount() const { return edges_; }

  /// The number of parents of `node`; 0 when there is no vertex.
  std::size_t parentCount(NodeInfo const& node) const;

  std::vector<NodeInfo> nodes() const;

  /// The parents and the children of `node`; empty when there is no vertex.
  std::vector<NodeInfo> parents(NodeInfo const& node) const;
  std::vector<NodeInfo> children(NodeInfo const& node) const;

  /// Every vertex that can be reached from `node` along edges from parent to
  /// child, `node` itself excluded, in the order a breadth-first walk meets
  /// them, each vertex's children taken in NodeInfo order.
  std::vector<NodeInfo> below(NodeInfo const& node) const;

  /// `nodes` without repeats, ordered so that each comes after every one of
  /// them that it depends on, directly or through other vertices; otherwise
  /// the order of `nodes` is kept. Where edges form a cycle, the cycle is
  /// broken at the node first met, the walk taking each vertex's parents in
  /// NodeInfo order. Costs the vertices and edges that can be reached from
  /// `nodes` along edges from parent to child, not the parents of each node.
  /// Throws std::bad_alloc; the graph is not touched.
  std::vector<NodeInfo> dependencyOrder(std::vector<NodeInfo> const& nodes) const;

 private:
  using Id = std::uint32_t;
  static constexpr Id kNoVertex = std::numeric_limits<Id>::max();
  /// Marks a vertex in use in Vertex::nextFree.
  static constexpr Id kInUse = kNoVertex - 1;

  /// One edge as one end's list holds it: the vertex at the other end, and
  /// where the edge sits in that vertex's list of the other direction. A
  /// list names each vertex once at most, so `at` fits an id's 32 bits.
  struct End {
    Id vertex;
    std::uint32_t at;
  };
  using Ends = std::vector<End>;

  struct Vertex {
    NodeInfo info;  // moved out when the vertex is free
    std::uint64_t hash;
    Ends parents;   // in the order link() was given them, until one goes
    Ends children;  // in no order
    Id nextFree;    // kInUse, or the free vertex after this one (kNoVertex at the end)
  };

  void swap(DependencyGraph& other) noexcept;

  static std::uint64_t hashOf(NodeInfo const& info);

  /// The id of `info`'s vertex, or kNoVertex.
  Id find(NodeInfo const& info) const { return find(info, hashOf(info)); }
  Id find(NodeInfo const& info, std::uint64_t hash) const;
  /// find(), or should hashing fail, a look at every vertex.
  Id locate(NodeInfo const& info) const noexcept;

  /// The vertices that one add() or link() writes into slots before the
  /// graph takes them: free slots, taken in the order of the free list, and
  /// slots past the former end.
  struct Additions {
    std::vector<Id> ids;  // in the order they were written
    Id nextFree;          // the free slot the next one takes, or kNoVertex
    std::size_t slots;    // vertices_.size() before the first
  };
  Additions startAdditions(std::size_t most) const;

  /// Writes a vertex for `info`, whose hash is `hash`, into the next slot of
  /// `additions` and indexes it, so that find() meets it (a parent named
  /// twice is added once) while nothing else takes it for a vertex until
  /// commit(). Returns its id. Throws std::bad_alloc, also when the ids run
  /// out, and then what it wrote is for unprepare() to take back.
  /// REQUIRES: room in additions.ids for one more.
  Id prepare(NodeInfo const& info, std::uint64_t hash, Additions& additions);
  /// Takes back what prepare() wrote.
  void unprepare(Additions const& additions) noexcept;
  /// Gives the graph the vertices of `additions`.
  void commit(Additions const& additions) noexcept;

  /// Frees what a vertex holds, but for its place; its edges must be gone.
  static void vacate(Vertex& vertex) noexcept;

  /// Takes the entry at `at` out of `ends`, one of the lists of each vertex
  /// that `twins` is not, and moves the last entry into its place; that
  /// entry's twin in the `twins` list at its other end learns where it went.
  void detach(Ends& ends, std::uint32_t at, Ends Vertex::*twins) noexcept;

  /// Whether `parents` are the parents of `vertex` in their stored order.
  bool inStoredOrder(Vertex const& vertex, std::vector<NodeInfo> const& parents) const;

  /// Whether `parents`, sorted and without repeats, are the ids of the
  /// parents of `vertex`.
  static bool hasParents(Vertex const& vertex, std::vector<Id> const& parents);

  /// The NodeInfos of the vertices at the other ends of `ends`, sorted.
  std::vector<NodeInfo> infosInOrder(Ends const& ends) const;

  /// Orders ids by the NodeInfos of their vertices.
  struct ByInfo {
    DependencyGraph const& graph;
    bool operator()(Id a, Id b) const { return graph.vertices_[a].info < graph.vertices_[b].info; }
  };

  /// The NodeInfos of `ids`, sorted.
  std::vector<NodeInfo> infosInOrder(std::vector<Id> ids) const;

  std::vector<Vertex> vertices_;  // by id, the free ones among them
  FlatHashIndex<Id, kNoVertex> index_;  // the vertices in use, by their hashes
  Id firstFree_ = kNoVertex;
  std::size_t vertexCount_ = 0;  // in use
  std::size_t edges_ = 0;        // the parents of every vertex, counted
};

#endif  // VORN_INMEMORY_DEPENDENCY_GRAPH_H_
