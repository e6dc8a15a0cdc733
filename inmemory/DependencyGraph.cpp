#include "inmemory/DependencyGraph.h"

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
// graph as it was.
void DependencyGraph::link(NodeInfo const& node, std::vector<NodeInfo> const& parents) {
  std::map<NodeInfo, Vertex> missing;
  if (!contains(node))
    missing.try_emplace(node);
  std::set<NodeInfo> newParents;
  std::vector<std::set<NodeInfo>> childEntries;
  for (NodeInfo const& parent : parents) {
    if (!contains(parent))
      missing.try_emplace(parent);
    if (newParents.insert(parent).second)
      childEntries.push_back(std::set<NodeInfo>{node});
  }

  vertices_.merge(missing);
  Vertex& vertex = vertices_.find(node)->second;
  vertex.parents.swap(newParents);
  edges_ = edges_ - newParents.size() + vertex.parents.size();
  for (NodeInfo const& former : newParents)
    vertices_.find(former)->second.children.erase(node);
  auto entry = childEntries.begin();
  for (NodeInfo const& parent : vertex.parents) {
    vertices_.find(parent)->second.children.insert(entry->extract(entry->begin()));
    ++entry;
  }
}

void DependencyGraph::remove(NodeInfo const& node) noexcept {
  auto const found = vertices_.find(node);
  if (found == vertices_.end())
    return;
  Vertex const vertex = std::move(found->second);
  vertices_.erase(found);
  edges_ -= vertex.parents.size() + vertex.children.size() - vertex.children.count(node);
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
  // well, so that a node follows everything it depends on.
  struct Walk {
    DependencyGraph const& graph;
    std::set<NodeInfo> const& wanted;
    std::set<NodeInfo>& entered;
    std::vector<NodeInfo>& result;

    void visit(NodeInfo const& node) {
      if (!entered.insert(node).second)
        return;
      for (NodeInfo const& parent : graph.parents(node))
        visit(parent);
      if (wanted.count(node) != 0)
        result.push_back(node);
    }
  };
  Walk walk{*this, wanted, entered, result};
  for (NodeInfo const& node : nodes)
    walk.visit(node);
  return result;
}
