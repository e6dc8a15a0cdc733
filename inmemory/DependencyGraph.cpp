#include "inmemory/DependencyGraph.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <set>
#include <unordered_set>
#include <utility>

#include "host/VectorRoom.h"
#include "model/fnv1a.h"

namespace {

// How many lookups ahead link() fetches the index's slots.
constexpr std::size_t kLookAhead = 16;

}  // namespace

std::uint64_t DependencyGraph::hashOf(NodeInfo const& info) {
  return fnv1a::appendPiece(fnv1a::appendPiece(fnv1a::kOffsetBasis, info.type()), info.name());
}

DependencyGraph::Id DependencyGraph::find(NodeInfo const& info, std::uint64_t hash) const {
  return index_.find(hash, [&](Id id) { return vertices_[id].info == info; });
}

// Hashing copies the name, which may fail where remove() may not.
DependencyGraph::Id DependencyGraph::locate(NodeInfo const& info) const noexcept {
  try {
    return find(info);
  } catch (...) {
    for (std::size_t id = 0; id < vertices_.size(); ++id) {
      if (vertices_[id].nextFree == kInUse && vertices_[id].info == info)
        return static_cast<Id>(id);
    }
    return kNoVertex;
  }
}

DependencyGraph::DependencyGraph(DependencyGraph&& other) noexcept {
  swap(other);
}

DependencyGraph& DependencyGraph::operator=(DependencyGraph const& other) {
  DependencyGraph copy(other);
  swap(copy);
  return *this;
}

DependencyGraph& DependencyGraph::operator=(DependencyGraph&& other) noexcept {
  DependencyGraph taken(std::move(other));
  swap(taken);
  return *this;
}

void DependencyGraph::swap(DependencyGraph& other) noexcept {
  std::swap(vertices_, other.vertices_);
  std::swap(index_, other.index_);
  std::swap(firstFree_, other.firstFree_);
  std::swap(vertexCount_, other.vertexCount_);
  std::swap(edges_, other.edges_);
}

DependencyGraph::Additions DependencyGraph::startAdditions(std::size_t most) const {
  Additions additions{{}, firstFree_, vertices_.size()};
  additions.ids.reserve(most);
  return additions;
}

// The copy is made before the slot changes, so that a failure leaves a free
// slot as it was.
DependencyGraph::Id DependencyGraph::prepare(NodeInfo const& info, std::uint64_t hash,
                                             Additions& additions) {
  Id id = additions.nextFree;
  if (id != kNoVertex) {
    NodeInfo copy(info);
    vertices_[id].info = std::move(copy);
    vertices_[id].hash = hash;
    additions.nextFree = vertices_[id].nextFree;
  } else {
    // kInUse and kNoVertex are no vertex's ids.
    if (vertices_.size() >= kInUse)
      throw std::bad_alloc();
    id = static_cast<Id>(vertices_.size());
    vertices_.push_back(Vertex{info, hash, {}, {}, kNoVertex});
  }
  additions.ids.push_back(id);
  index_.insert(hash, id);
  return id;
}

void DependencyGraph::unprepare(Additions const& additions) noexcept {
  for (Id id : additions.ids) {
    index_.erase(vertices_[id].hash, id);
    if (id < additions.slots)
      vacate(vertices_[id]);
  }
  while (vertices_.size() > additions.slots)
    vertices_.pop_back();
}

// The free slots were taken in the order of the free list, so each is at
// its head when its turn comes.
void DependencyGraph::commit(Additions const& additions) noexcept {
  for (Id id : additions.ids) {
    if (id == firstFree_)
      firstFree_ = vertices_[id].nextFree;
    vertices_[id].nextFree = kInUse;
  }
  vertexCount_ += additions.ids.size();
}

void DependencyGraph::vacate(Vertex& vertex) noexcept {
  NodeInfo const gone(std::move(vertex.info));
  Ends().swap(vertex.parents);
  Ends().swap(vertex.children);
}

void DependencyGraph::add(NodeInfo const& node) {
  std::uint64_t const hash = hashOf(node);
  if (find(node, hash) != kNoVertex)
    return;
  Additions additions = startAdditions(1);
  try {
    prepare(node, hash, additions);
  } catch (...) {
    unprepare(additions);
    throw;
  }
  commit(additions);
}

void DependencyGraph::detach(Ends& ends, std::uint32_t at, Ends Vertex::*twins) noexcept {
  ends[at] = ends.back();
  ends.pop_back();
  if (at < ends.size()) {
    End const& moved = ends[at];
    (vertices_[moved.vertex].*twins)[moved.at].at = at;
  }
}

bool DependencyGraph::inStoredOrder(Vertex const& vertex,
                                    std::vector<NodeInfo> const& parents) const {
  if (vertex.parents.size() != parents.size())
    return false;
  for (std::size_t i = 0; i < parents.size(); ++i) {
    if (vertices_[vertex.parents[i].vertex].info != parents[i])
      return false;
  }
  return true;
}

bool DependencyGraph::hasParents(Vertex const& vertex, std::vector<Id> const& parents) {
  if (parents.size() != vertex.parents.size())
    return false;
  std::vector<Id> present;
  present.reserve(vertex.parents.size());
  for (End const& parent : vertex.parents)
    present.push_back(parent.vertex);
  std::sort(present.begin(), present.end());
  return present == parents;
}

// Everything that allocates comes first: the lookups, the new vertices
// written into slots that the graph does not take yet, the new list of
// parents, and room for one more child in each parent. What follows moves
// ids only, so a failure leaves the graph as it was. Parents given without
// repeats are kept in their order, which the next link with the same list
// then finds them in.
void DependencyGraph::link(NodeInfo const& node, std::vector<NodeInfo> const& parents) {
  std::uint64_t const nodeHash = hashOf(node);
  Id const found = find(node, nodeHash);
  if (found != kNoVertex && inStoredOrder(vertices_[found], parents))
    return;
  std::vector<std::uint64_t> hashes;
  hashes.reserve(parents.size());
  for (NodeInfo const& parent : parents)
    hashes.push_back(hashOf(parent));
  std::vector<Id> ids;
  ids.reserve(parents.size());
  Additions additions = startAdditions(parents.size() + 1);
  Ends newParents;
  Id child = found;
  try {
    if (child == kNoVertex)
      child = prepare(node, nodeHash, additions);
    for (std::size_t i = 0; i < parents.size(); ++i) {
      // The index's slots are fetched some lookups ahead: a large graph's
      // lookups would otherwise wait on one cache miss after another.
      if (i + kLookAhead < parents.size())
        index_.prefetch(hashes[i + kLookAhead]);
      Id const id = find(parents[i], hashes[i]);
      ids.push_back(id != kNoVertex ? id : prepare(parents[i], hashes[i], additions));
    }
    std::vector<Id> distinct(ids);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (found != kNoVertex && additions.ids.empty() && hasParents(vertices_[found], distinct))
      return;
    if (distinct.size() != ids.size())
      ids.swap(distinct);
    newParents.reserve(ids.size());
    for (Id parent : ids)
      reserveOneMore(vertices_[parent].children);
  } catch (...) {
    unprepare(additions);
    throw;
  }

  commit(additions);
  Vertex& vertex = vertices_[child];
  for (End const& former : vertex.parents)
    detach(vertices_[former.vertex].children, former.at, &Vertex::parents);
  edges_ -= vertex.parents.size();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Ends& children = vertices_[ids[i]].children;
    newParents.push_back(End{ids[i], static_cast<std::uint32_t>(children.size())});
    children.push_back(End{child, static_cast<std::uint32_t>(i)});
  }
  vertex.parents.swap(newParents);
  edges_ += vertex.parents.size();
}

// An edge from the vertex to itself sits in both its lists; the other
// edges are detached at their other ends, whose lists are never the
// vertex's own.
void DependencyGraph::remove(NodeInfo const& node) noexcept {
  Id const id = locate(node);
  if (id == kNoVertex)
    return;
  Vertex& vertex = vertices_[id];
  std::size_t loops = 0;
  for (End const& parent : vertex.parents) {
    if (parent.vertex == id)
      ++loops;
    else
      detach(vertices_[parent.vertex].children, parent.at, &Vertex::parents);
  }
  for (End const& child : vertex.children) {
    if (child.vertex != id)
      detach(vertices_[child.vertex].parents, child.at, &Vertex::children);
  }
  edges_ -= vertex.parents.size() + vertex.children.size() - loops;
  index_.erase(vertex.hash, id);
  vacate(vertex);
  vertex.nextFree = firstFree_;
  firstFree_ = id;
  --vertexCount_;
}

std::vector<NodeInfo> DependencyGraph::infosInOrder(Ends const& ends) const {
  std::vector<Id> ids;
  ids.reserve(ends.size());
  for (End const& end : ends)
    ids.push_back(end.vertex);
  return infosInOrder(std::move(ids));
}

// A merge sort compares names fewer times than std::sort, and fewer still
// where they come in runs, as numbered ones do (a9 before a10); the walks,
// whose lists are short, sort in place and allocate nothing for it.
std::vector<NodeInfo> DependencyGraph::infosInOrder(std::vector<Id> ids) const {
  std::stable_sort(ids.begin(), ids.end(), ByInfo{*this});
  std::vector<NodeInfo> infos;
  infos.reserve(ids.size());
  for (Id id : ids)
    infos.push_back(vertices_[id].info);
  return infos;
}

std::vector<NodeInfo> DependencyGraph::nodes() const {
  std::vector<Id> ids;
  ids.reserve(vertexCount_);
  for (std::size_t id = 0; id < vertices_.size(); ++id) {
    if (vertices_[id].nextFree == kInUse)
      ids.push_back(static_cast<Id>(id));
  }
  return infosInOrder(std::move(ids));
}

std::size_t DependencyGraph::parentCount(NodeInfo const& node) const {
  Id const id = find(node);
  return id == kNoVertex ? 0 : vertices_[id].parents.size();
}

std::vector<NodeInfo> DependencyGraph::parents(NodeInfo const& node) const {
  Id const id = find(node);
  return id == kNoVertex ? std::vector<NodeInfo>() : infosInOrder(vertices_[id].parents);
}

std::vector<NodeInfo> DependencyGraph::children(NodeInfo const& node) const {
  Id const id = find(node);
  return id == kNoVertex ? std::vector<NodeInfo>() : infosInOrder(vertices_[id].children);
}

// `met` holds the vertices in the order the walk meets them; the walk goes
// through it as through a queue.
std::vector<NodeInfo> DependencyGraph::below(NodeInfo const& node) const {
  std::vector<NodeInfo> result;
  Id const start = find(node);
  if (start == kNoVertex)
    return result;
  std::vector<Id> met{start};
  std::unordered_set<Id> seen{start};
  std::vector<Id> children;
  for (std::size_t next = 0; next < met.size(); ++next) {
    children.clear();
    for (End const& child : vertices_[met[next]].children)
      children.push_back(child.vertex);
    std::sort(children.begin(), children.end(), ByInfo{*this});
    for (Id child : children) {
      if (seen.insert(child).second) {
        result.push_back(vertices_[child].info);
        met.push_back(child);
      }
    }
  }
  return result;
}

// Each node is looked for once; from then on vertices are told apart by
// their ids, so that the walk compares no names but to order parents.
//
// The walk goes depth first over the parents, through vertices that are not
// wanted as well, so that a node follows everything it depends on. Only a
// parent that is wanted or below a wanted vertex can lead to a wanted one:
// one that is neither has nothing wanted above it, so the walk adds nothing
// there. The walk therefore takes only those parents, in NodeInfo order,
// and costs the edges below the wanted vertices rather than every parent of
// each (a node watching many leaves has many). The vertices it can meet are
// kept sorted by id, so that their marks are flags in vectors and a pass
// over nodes without children allocates a few vectors only.
std::vector<NodeInfo> DependencyGraph::dependencyOrder(std::vector<NodeInfo> const& nodes) const {
  std::vector<Id> named;
  named.reserve(nodes.size());
  for (NodeInfo const& node : nodes)
    named.push_back(find(node));
  std::vector<Id> wanted;
  wanted.reserve(nodes.size());
  std::copy_if(named.begin(), named.end(), std::back_inserter(wanted),
               [](Id vertex) { return vertex != kNoVertex; });
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

  // The wanted vertices and those below them: `reach`, sorted, once the
  // walk down from the wanted ones has found them all.
  std::vector<Id> reach(wanted);
  std::unordered_set<Id> below;
  for (std::size_t next = 0; next < reach.size(); ++next) {
    for (End const& child : vertices_[reach[next]].children) {
      if (!std::binary_search(wanted.begin(), wanted.end(), child.vertex) &&
          below.insert(child.vertex).second)
        reach.push_back(child.vertex);
    }
  }
  std::sort(reach.begin(), reach.end());

  // A vertex without parents that is not wanted adds nothing, so the walk
  // passes it by.
  struct Walk {
    DependencyGraph const& graph;
    std::vector<Id> const& wanted;
    std::vector<Id> const& reach;
    std::vector<std::vector<Id>> parentsBelow;  // by the index in reach
    std::vector<char> entered;                  // by the index in reach
    std::vector<NodeInfo> result;

    std::size_t indexOf(Id vertex) const {
      return static_cast<std::size_t>(std::lower_bound(reach.begin(), reach.end(), vertex) -
                                      reach.begin());
    }

    void visit(Id vertex) {
      std::size_t const index = indexOf(vertex);
      if (entered[index])
        return;
      bool const isWanted = std::binary_search(wanted.begin(), wanted.end(), vertex);
      if (graph.vertices_[vertex].parents.empty() && !isWanted)
        return;
      entered[index] = 1;
      for (Id parent : parentsBelow[index])
        visit(parent);
      if (isWanted)
        result.push_back(graph.vertices_[vertex].info);
    }
  };
  Walk walk{*this,
            wanted,
            reach,
            std::vector<std::vector<Id>>(reach.size()),
            std::vector<char>(reach.size(), 0),
            {}};
  // Each reached vertex's parents among them, in NodeInfo order.
  for (Id parent : reach) {
    for (End const& child : vertices_[parent].children)
      walk.parentsBelow[walk.indexOf(child.vertex)].push_back(parent);
  }
  for (std::vector<Id>& parents : walk.parentsBelow)
    std::sort(parents.begin(), parents.end(), ByInfo{*this});
  std::set<NodeInfo> withoutVertex;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (named[i] != kNoVertex)
      walk.visit(named[i]);
    else if (withoutVertex.insert(nodes[i]).second)
      walk.result.push_back(nodes[i]);
  }
  return std::move(walk.result);
}
