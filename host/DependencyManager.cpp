/*
 * Finds a node by asking the sources registered for its type in turn, while announcements go into
 * a separate list that lookups never read.
 */
#include "host/DependencyManager.h"

#include <algorithm>
#include <vector>

DependencyManager::DependencyManager() = default;

DependencyManager::~DependencyManager() = default;

void DependencyManager::registerObjectSource(std::string const& nodeType,
                                             IUpdateableObjectSource& source) {
  auto found = sources_.find(nodeType);
  if (found == sources_.end()) {
    sources_.emplace(nodeType, std::vector<IUpdateableObjectSource*>{&source});
  } else {
    // A source registered twice is listed twice, and findNode() may then ask it twice.
    found->second.push_back(&source);
  }
}

void DependencyManager::unregisterObjectSource(std::string const& nodeType,
                                               IUpdateableObjectSource const& source) {
  auto found = sources_.find(nodeType);
  if (found == sources_.end())
    return;
  std::vector<IUpdateableObjectSource*>& registered = found->second;
  // Takes out duplicates too: withdrawing A from [A, B, A] leaves [B].
  registered.erase(std::remove(registered.begin(), registered.end(), &source), registered.end());
  if (registered.empty())
    sources_.erase(found);
}

void DependencyManager::nodeChanged(bool existing, NodeInfo const& info) {
  announcements_.push_back(Announcement{existing, info});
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
  // This walks the stored list itself, so a source must not register or withdraw sources for the
  // same type while it is being asked; that could invalidate the loop's iterators.
  for (IUpdateableObjectSource* source : found->second) {
    if (IUpdateable* node = source->createUpdateableObject(info))
      return node;
  }
  return nullptr;
}
