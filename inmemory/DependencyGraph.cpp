#include "inmemory/DependencyGraph.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

std::vector<NodeInfo> toVector(std::set<NodeInfo> const& nodes) {
  return std::vector<NodeInfo>(nodes.begin(), nodes.end());
}

}  // namespace

void DependencyGraph::add(NodeInfo const& node) {
  vertices_[node];
}

// Everything that allocates is made first, apart from the graph: the
// vertices that are missing, the new set of parents, and for each parent a
// set holding `node`, whose element then moves into the parent's children.
// Moving nodes between maps and sets cannot fail, so a failure leaves the
// graph as it was. The parents are taken in order and without repeats, so
// that the new set grows at its end.
void DependencyGraph::link(NodeInfo const& node, std::vector<NodeInfo> const& parents) {
  auto const found = vertices_.find(node);
  if (found != vertices_.end() && hasParents(found->second, parents))
    return;
  std::vector<NodeInfo const*> ordered;
  ordered.reserve(parents.size());
  for (NodeInfo const& parent : parents)
    ordered.push_back(&parent);
  auto const byValue = [](NodeInfo const* a, NodeInfo const* b) { return *a < *b; };
  std::sort(ordered.begin(), ordered.end(), byValue);
  ordered.erase(std::unique(ordered.begin(), ordered.end(),
                            [](NodeInfo const* a, NodeInfo const* b) { return *a == *b; }),
                ordered.end());

  std::map<NodeInfo, Vertex> missing;
  if (found == vertices_.end())
    missing.try_emplace(node);
  std::set<NodeInfo> newParents;
  std::vector<std::set<NodeInfo>> childEntries;
  childEntries.reserve(ordered.size());
  for (NodeInfo const* parent : ordered) {
    if (!contains(*parent))
      missing.try_emplace(*parent);
    newParents.insert(newParents.end(), *parent);
    childEntries.push_back(std::set<NodeInfo>{node});
  }

  vertices_.merge(missing);
  Vertex& vertex = vertices_.find(node)->second;
  vertex.parents.swap(newParents);
  for (NodeInfo const& former : newParents)
    vertices_.find(former)->second.children.erase(node);
  auto entry = childEntries.begin();
  for (NodeInfo const& parent : vertex.parents) {
    vertices_.find(parent)->second.children.insert(entry->extract(entry->begin()));
    ++entry;
  }
}

// The same set when every one of `parents` is a parent and, without
// repeats, they are as many as the parents.
bool DependencyGraph::hasParents(Vertex const& vertex, std::vector<NodeInfo> const& parents) {
  if (parents.size() < vertex.parents.size())
    return false;
  std::vector<NodeInfo const*> named;
  named.reserve(parents.size());
  for (NodeInfo const& parent : parents) {
    auto const found = vertex.parents.find(parent);
    if (found == vertex.parents.end())
      return false;
    named.push_back(&*found);
  }
  std::sort(named.begin(), named.end());
  return static_cast<std::size_t>(std::unique(named.begin(), named.end()) - named.begin()) ==
         vertex.parents.size();
}

void DependencyGraph::remove(NodeInfo const& node) noexcept {
  auto const found = vertices_.find(node);
  if (found == vertices_.end())
    return;
  Vertex const vertex = std::move(found->second);
  vertices_.erase(found);
  for (NodeInfo const& parent : vertex.parents) {
    if (parent != node)
      vertices_.find(parent)->second.children.erase(node);
  }
  for (NodeInfo const& child : vertex.children) {
    if (child != node)
      vertices_.find(child)->second.parents.erase(node);
  }
}

std::vector<NodeInfo> DependencyGraph::nodes() const {
  std::vector<NodeInfo> result;
  for (auto const& vertex : vertices_)
    result.push_back(vertex.first);
  return result;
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
  std::set<NodeInfo> seen{node};
  std::deque<NodeInfo> queue{node};
  while (!queue.empty()) {
    for (NodeInfo const& child : children(queue.front())) {
      if (seen.insert(child).second) {
        result.push_back(child);
        queue.push_back(child);
      }
    }
    queue.pop_front();
  }
  return result;
}

std::vector<NodeInfo> DependencyGraph::dependencyOrder(std::vector<NodeInfo> const& nodes) const {
  std::set<NodeInfo> const wanted(nodes.begin(), nodes.end());
  std::set<NodeInfo> entered;
  std::vector<NodeInfo> result;
  // Depth first over the parents, through vertices that are not wanted as
  // well, so that a node follows everything it depends on. A vertex without
  // parents that is not wanted adds nothing, so the walk passes it by.
  struct Walk {
    DependencyGraph const& graph;
    std::set<NodeInfo> const& wanted;
    std::set<NodeInfo>& entered;
    std::vector<NodeInfo>& result;

    void visit(NodeInfo const& node) {
      auto const vertex = graph.vertices_.find(node);
      bool const isWanted = wanted.count(node) != 0;
      if (vertex == graph.vertices_.end() || vertex->second.parents.empty()) {
        if (isWanted && entered.insert(node).second)
          result.push_back(node);
        return;
      }
      if (!entered.insert(node).second)
        return;
      for (NodeInfo const& parent : vertex->second.parents)
        visit(parent);
      if (isWanted)
        result.push_back(node);
    }
  };
  Walk walk{*this, wanted, entered, result};
  for (NodeInfo const& node : nodes)
    walk.visit(node);
  return result;
}
