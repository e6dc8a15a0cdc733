#include "inmemory/PropagatingDependencyManager.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

PropagatingDependencyManager::PropagatingDependencyManager() = default;

PropagatingDependencyManager::~PropagatingDependencyManager() = default;

// The copy and the room for it are made first, so that the announcement is
// either recorded and kept for the pass or neither.
void PropagatingDependencyManager::nodeChanged(bool existing, NodeInfo const& info) {
  NodeInfo kept = info;
  unhandled_.reserve(unhandled_.size() + 1);
  DependencyManager::nodeChanged(existing, info);
  unhandled_.push_back(std::move(kept));
}

PropagatingDependencyManager::PassResult PropagatingDependencyManager::runPass(
    std::vector<NodeInfo> const& changed) {
  std::vector<NodeInfo> announced;
  announced.swap(unhandled_);
  std::map<NodeInfo, IUpdateable*> served;
  std::vector<NodeInfo> toUpdate;
  for (NodeInfo const& info : nodesToUpdate(announced, servedChanges(changed))) {
    if (IUpdateable* node = relink(info)) {
      served.emplace(info, node);
      toUpdate.push_back(info);
    }
  }
  PassResult result;
  for (NodeInfo const& info : graph_.dependencyOrder(toUpdate)) {
    UpdateStatus status = served.at(info)->update();
    result.updated.push_back(info);
    if (status.code != kUpdateSucceeded)
      result.failures.push_back(Failure{info, std::move(status)});
  }
  return result;
}

void PropagatingDependencyManager::removeNode(NodeInfo const& info) noexcept {
  graph_.remove(info);
  unhandled_.erase(std::remove(unhandled_.begin(), unhandled_.end(), info), unhandled_.end());
}

IUpdateable* PropagatingDependencyManager::relink(NodeInfo const& info) {
  IUpdateable* node = findNode(info);
  if (node) {
    graph_.link(info, node->findParents());
  } else {
    graph_.remove(info);
  }
  return node;
}

std::vector<NodeInfo> PropagatingDependencyManager::servedChanges(
    std::vector<NodeInfo> const& changed) {
  std::vector<NodeInfo> served;
  for (NodeInfo const& info : changed) {
    if (findNode(info)) {
      graph_.add(info);
      served.push_back(info);
      continue;
    }
    std::vector<NodeInfo> const orphans = graph_.children(info);
    graph_.remove(info);
    for (NodeInfo const& orphan : orphans)
      relink(orphan);
  }
  return served;
}

std::vector<NodeInfo> PropagatingDependencyManager::nodesToUpdate(
    std::vector<NodeInfo> const& announced, std::vector<NodeInfo> const& changed) const {
  std::set<NodeInfo> seen;
  std::vector<NodeInfo> nodes;
  for (NodeInfo const& info : announced) {
    if (seen.insert(info).second)
      nodes.push_back(info);
  }
  for (NodeInfo const& info : changed) {
    for (NodeInfo const& node : graph_.below(info)) {
      if (seen.insert(node).second)
        nodes.push_back(node);
    }
  }
  return nodes;
}
