#include "host/DependencyManager.h"

#include <algorithm>
#include <set>
#include <utility>

DependencyManager::DependencyManager() = default;

DependencyManager::~DependencyManager() = default;

void DependencyManager::registerObjectSource(std::string const& nodeType,
                                             IUpdateableObjectSource& source) {
  sources_[nodeType].push_back(&source);
}

void DependencyManager::nodeChanged(bool existing, NodeInfo const& info) {
  announcements_.push_back(Announcement{existing, info});
  unhandled_.push_back(info);
}

std::vector<IUpdateableObjectSource*> DependencyManager::sources(
    std::string const& nodeType) const {
  auto found = sources_.find(nodeType);
  return found == sources_.end() ? std::vector<IUpdateableObjectSource*>() : found->second;
}

IUpdateable* DependencyManager::findNode(NodeInfo const& info) const {
  auto found = sources_.find(info.type());
  if (found == sources_.end())
    return nullptr;
  for (IUpdateableObjectSource* source : found->second) {
    if (IUpdateable* node = source->createUpdateableObject(info))
      return node;
  }
  return nullptr;
}

DependencyManager::PassResult DependencyManager::runPass(std::vector<NodeInfo> const& changed) {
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
    if (status.code != 1)
      result.failures.push_back(Failure{info, std::move(status)});
  }
  return result;
}

void DependencyManager::removeNode(NodeInfo const& info) {
  graph_.remove(info);
  unhandled_.erase(std::remove(unhandled_.begin(), unhandled_.end(), info), unhandled_.end());
}

IUpdateable* DependencyManager::relink(NodeInfo const& info) {
  IUpdateable* node = findNode(info);
  if (node) {
    graph_.link(info, node->findParents());
  } else {
    graph_.remove(info);
  }
  return node;
}

std::vector<NodeInfo> DependencyManager::servedChanges(std::vector<NodeInfo> const& changed) {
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

std::vector<NodeInfo> DependencyManager::nodesToUpdate(std::vector<NodeInfo> const& announced,
                                                       std::vector<NodeInfo> const& changed) const {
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
