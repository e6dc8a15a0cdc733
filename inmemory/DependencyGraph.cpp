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

void DependencyGraph::link(NodeInfo const& node, std::vector<NodeInfo> const& parents) {
  // References into a std::map stay valid while other vertices are added.
  Vertex& vertex = vertices_[node];
  std::set<NodeInfo> former;
  former.swap(vertex.parents);
  for (NodeInfo const& parent : former)
    vertices_[parent].children.erase(node);
  for (NodeInfo const& parent : parents) {
    vertices_[parent].children.insert(node);
    vertex.parents.insert(parent);
  }
}

void DependencyGraph::remove(NodeInfo const& node) {
  auto const found = vertices_.find(node);
  if (found == vertices_.end())
    return;
  Vertex const vertex = std::move(found->second);
  vertices_.erase(found);
  for (NodeInfo const& parent : vertex.parents) {
    if (parent != node)
      vertices_[parent].children.erase(node);
  }
  for (NodeInfo const& child : vertex.children) {
    if (child != node)
      vertices_[child].parents.erase(node);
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
