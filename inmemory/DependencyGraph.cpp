#include "inmemory/DependencyGraph.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace {

template <class Ends>
std::vector<NodeInfo> toVector(Ends const& ends) {
  std::vector<NodeInfo> nodes;
  nodes.reserve(ends.size());
  for (auto const* end : ends)
    nodes.push_back(end->first);
  return nodes;
}

// The parents in order and without repeats. Parents that come in order
// already are found so by one pass and not sorted.
std::vector<NodeInfo const*> inOrder(std::vector<NodeInfo> const& parents) {
  std::vector<NodeInfo const*> ordered;
  ordered.reserve(parents.size());
  for (NodeInfo const& parent : parents)
    ordered.push_back(&parent);
  auto const before = [](NodeInfo const* a, NodeInfo const* b) { return *a < *b; };
  auto const notBefore = [](NodeInfo const* a, NodeInfo const* b) { return !(*a < *b); };
  if (std::adjacent_find(ordered.begin(), ordered.end(), notBefore) == ordered.end())
    return ordered;
  // A merge sort compares names fewer times than std::sort, and fewer
  // still where they come in runs, as numbered ones do (a9 before a10). It
  // sorts in place, only slower, when it gets no buffer.
  std::stable_sort(ordered.begin(), ordered.end(), before);
  // Sorted, neighbours are equal exactly when the first is not before the
  // second.
  ordered.erase(std::unique(ordered.begin(), ordered.end(), notBefore), ordered.end());
  return ordered;
}

}  // namespace

bool DependencyGraph::ByInfo::operator()(Entry const* a, Entry const* b) const {
  return a->first < b->first;
}

bool DependencyGraph::ByInfo::operator()(Entry const* a, NodeInfo const& b) const {
  return a->first < b;
}

bool DependencyGraph::ByInfo::operator()(NodeInfo const& a, Entry const* b) const {
  return a < b->first;
}

// The vertices first, then each edge between the copies of its ends.
DependencyGraph::DependencyGraph(DependencyGraph const& other) : edges_(other.edges_) {
  for (auto const& vertex : other.vertices_)
    vertices_.emplace_hint(vertices_.end(), vertex.first, Vertex());
  for (auto const& vertex : other.vertices_) {
    Entry* child = &*vertices_.find(vertex.first);
    for (Entry const* parent : vertex.second.parents) {
      Entry* copy = &*vertices_.find(parent->first);
      child->second.parents.insert(child->second.parents.end(), copy);
      copy->second.children.insert(child);
    }
  }
}

DependencyGraph& DependencyGraph::operator=(DependencyGraph const& other) {
  DependencyGraph copy(other);
  vertices_.swap(copy.vertices_);
  edges_ = copy.edges_;
  return *this;
}

void DependencyGraph::add(NodeInfo const& node) {
  vertices_[node];
}

void DependencyGraph::erase(Ends& ends, NodeInfo const& node) noexcept {
  auto const found = ends.find(node);
  if (found != ends.end())
    ends.erase(found);
}

DependencyGraph::Vertices::iterator DependencyGraph::lowerBound(Vertices::iterator from,
                                                               NodeInfo const& info) {
  if (from == vertices_.end() || !(from->first < info))
    return from;
  return vertices_.lower_bound(info);
}

// Everything that allocates is made first, apart from the graph: the
// vertices that are missing, the new set of parents, and for each parent a
// set holding `node`, whose element then moves into the parent's children.
// Moving nodes between maps and sets cannot fail, so a failure leaves the
// graph as it was. The parents are taken in order and without repeats, so
// that the new set grows at its end, and so that each is looked for in the
// graph from where the one before it was.
void DependencyGraph::link(NodeInfo const& node, std::vector<NodeInfo> const& parents) {
  auto const found = vertices_.find(node);
  if (found != vertices_.end() && hasParents(found->second, parents))
    return;
  std::vector<NodeInfo const*> const ordered = inOrder(parents);

  // A vertex made here keeps its place when it moves into the graph, so the
  // new edges can name it before.
  Vertices missing;
  Entry* child = found != vertices_.end() ? &*found : &*missing.try_emplace(node).first;
  Ends newParents;
  std::vector<Ends> childEntries;
  childEntries.reserve(ordered.size());
  auto next = vertices_.begin();
  for (NodeInfo const* parent : ordered) {
    next = lowerBound(next, *parent);
    Entry* vertex;
    if (next != vertices_.end() && next->first == *parent)
      vertex = &*next++;
    else
      vertex = &*missing.emplace_hint(missing.end(), *parent, Vertex());
    newParents.insert(newParents.end(), vertex);
    childEntries.push_back(Ends{child});
  }

  for (next = vertices_.begin(); !missing.empty();) {
    auto vertex = missing.extract(missing.begin());
    next = std::next(vertices_.insert(lowerBound(next, vertex.key()), std::move(vertex)));
  }
  Vertex& vertex = child->second;
  vertex.parents.swap(newParents);
  edges_ = edges_ - newParents.size() + vertex.parents.size();
  for (Entry* former : newParents)
    erase(former->second.children, node);
  auto entry = childEntries.begin();
  for (Entry* parent : vertex.parents) {
    parent->second.children.insert(entry->extract(entry->begin()));
    ++entry;
  }
}

// The same set when every one of `parents` is a parent and, without
// repeats, they are as many as the parents.
bool DependencyGraph::hasParents(Vertex const& vertex, std::vector<NodeInfo> const& parents) {
  if (parents.size() < vertex.parents.size())
    return false;
  std::vector<Entry const*> named;
  named.reserve(parents.size());
  for (NodeInfo const& parent : parents) {
    auto const found = vertex.parents.find(parent);
    if (found == vertex.parents.end())
      return false;
    named.push_back(*found);
  }
  std::sort(named.begin(), named.end());
  return static_cast<std::size_t>(std::unique(named.begin(), named.end()) - named.begin()) ==
         vertex.parents.size();
}

// The edges that name the vertex go before the vertex, whose NodeInfo they
// refer to.
void DependencyGraph::remove(NodeInfo const& node) noexcept {
  auto const found = vertices_.find(node);
  if (found == vertices_.end())
    return;
  for (Entry* parent : found->second.parents) {
    if (parent->first != node)
      erase(parent->second.children, node);
  }
  for (Entry* child : found->second.children) {
    if (child->first != node)
      erase(child->second.parents, node);
  }
  edges_ -= found->second.parents.size() + found->second.children.size() -
            found->second.children.count(node);
  vertices_.erase(found);
}

std::vector<NodeInfo> DependencyGraph::nodes() const {
  std::vector<NodeInfo> result;
  for (auto const& vertex : vertices_)
    result.push_back(vertex.first);
  return result;
}

std::size_t DependencyGraph::parentCount(NodeInfo const& node) const {
  auto const found = vertices_.find(node);
  return found == vertices_.end() ? 0 : found->second.parents.size();
}

std::vector<NodeInfo> DependencyGraph::parents(NodeInfo const& node) const {
  auto const found = vertices_.find(node);
  return found == vertices_.end() ? std::vector<NodeInfo>() : toVector(found->second.parents);
}

std::vector<NodeInfo> DependencyGraph::children(NodeInfo const& node) const {
  auto const found = vertices_.find(node);
  return found == vertices_.end() ? std::vector<NodeInfo>() : toVector(found->second.children);
}

std::vector<NodeInfo> DependencyGraph::below(NodeInfo const& node) const {
  std::vector<NodeInfo> result;
  auto const start = vertices_.find(node);
  if (start == vertices_.end())
    return result;
  std::set<Entry const*> seen{&*start};
  std::deque<Entry const*> queue{&*start};
  while (!queue.empty()) {
    for (Entry const* child : queue.front()->second.children) {
      if (seen.insert(child).second) {
        result.push_back(child->first);
        queue.push_back(child);
      }
    }
    queue.pop_front();
  }
  return result;
}

// Each node is looked for once; from then on vertices are told apart by
// their addresses, so that the walk compares no names.
//
// The walk goes depth first over the parents, through vertices that are not
// wanted as well, so that a node follows everything it depends on. Only a
// parent that is wanted or below a wanted vertex can lead to a wanted one:
// one that is neither has nothing wanted above it, so the walk adds nothing
// there. The walk therefore takes only those parents, in the order of the
// vertex's parents, and costs the edges below the wanted vertices rather
// than every parent of each (a node watching many leaves has many). The
// vertices it can meet are kept sorted by address, so that their marks are
// flags in vectors and a pass over nodes without children allocates a few
// vectors only.
std::vector<NodeInfo> DependencyGraph::dependencyOrder(std::vector<NodeInfo> const& nodes) const {
  std::vector<Entry const*> named;
  named.reserve(nodes.size());
  for (NodeInfo const& node : nodes) {
    auto const vertex = vertices_.find(node);
    named.push_back(vertex == vertices_.end() ? nullptr : &*vertex);
  }
  std::vector<Entry const*> wanted;
  wanted.reserve(nodes.size());
  std::copy_if(named.begin(), named.end(), std::back_inserter(wanted),
               [](Entry const* vertex) { return vertex != nullptr; });
  std::less<Entry const*> const byAddress;
  std::sort(wanted.begin(), wanted.end(), byAddress);
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

  // The wanted vertices and those below them: `reach`, sorted, once the
  // walk down from the wanted ones has found them all.
  std::vector<Entry const*> reach(wanted);
  std::unordered_set<Entry const*> below;
  for (std::size_t next = 0; next < reach.size(); ++next) {
    for (Entry const* child : reach[next]->second.children) {
      if (!std::binary_search(wanted.begin(), wanted.end(), child, byAddress) &&
          below.insert(child).second)
        reach.push_back(child);
    }
  }
  std::sort(reach.begin(), reach.end(), byAddress);

  // A vertex without parents that is not wanted adds nothing, so the walk
  // passes it by.
  struct Walk {
    std::vector<Entry const*> const& wanted;
    std::vector<Entry const*> const& reach;
    std::vector<std::vector<Entry const*>> parentsBelow;  // by the index in reach
    std::vector<char> entered;                            // by the index in reach
    std::vector<NodeInfo> result;

    std::size_t indexOf(Entry const* vertex) const {
      return static_cast<std::size_t>(
          std::lower_bound(reach.begin(), reach.end(), vertex, std::less<Entry const*>()) -
          reach.begin());
    }

    void visit(Entry const* vertex) {
      std::size_t const index = indexOf(vertex);
      if (entered[index])
        return;
      bool const isWanted =
          std::binary_search(wanted.begin(), wanted.end(), vertex, std::less<Entry const*>());
      if (vertex->second.parents.empty() && !isWanted)
        return;
      entered[index] = 1;
      for (Entry const* parent : parentsBelow[index])
        visit(parent);
      if (isWanted)
        result.push_back(vertex->first);
    }
  };
  Walk walk{wanted,
            reach,
            std::vector<std::vector<Entry const*>>(reach.size()),
            std::vector<char>(reach.size(), 0),
            {}};
  // Each reached vertex's parents among them, in the order of its parents.
  for (Entry const* parent : reach) {
    for (Entry const* child : parent->second.children)
      walk.parentsBelow[walk.indexOf(child)].push_back(parent);
  }
  for (std::vector<Entry const*>& parents : walk.parentsBelow)
    std::sort(parents.begin(), parents.end(), ByInfo());
  std::set<NodeInfo> withoutVertex;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (named[i])
      walk.visit(named[i]);
    else if (withoutVertex.insert(nodes[i]).second)
      walk.result.push_back(nodes[i]);
  }
  return std::move(walk.result);
}
