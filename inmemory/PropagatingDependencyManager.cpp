/*
 * Collects announced node changes and, on each pass, works out which nodes those announcements and
 * a caller's list of changes reach, then updates them in dependency order and reports causes and
 * failures. A pass first repairs the graph around changed nodes that are gone, then gathers the
 * reached nodes, relinks them to their current parents and finally updates them. The generation
 * counter and the record of when each node's parents were taken decide who is asked for parents
 * again. Linking is refused once it would exceed the edge limit.
 */
#include "inmemory/PropagatingDependencyManager.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "host/VectorRoom.h"

PropagatingDependencyManager::EdgeLimitReached::EdgeLimitReached(std::size_t limit)
    : std::length_error("the dependency graph would have more than " + std::to_string(limit) +
                        " edges"),
      limit_(limit) {}

PropagatingDependencyManager::PropagatingDependencyManager(std::size_t maxEdges)
    : maxEdges_(maxEdges) {}

PropagatingDependencyManager::~PropagatingDependencyManager() = default;

// The copy and the room for it are made first, so that the announcement is
// either recorded and kept for the pass or neither. Room grows
// geometrically, as push_back's would, so that announcing stays linear.
void PropagatingDependencyManager::nodeChanged(bool existing, NodeInfo const& info) {
  Unhandled kept{info, AnnouncementCause{announcedSincePass_, existing}};
  reserveOneMore(unhandled_);
  DependencyManager::nodeChanged(existing, info);
  unhandled_.push_back(std::move(kept));
  ++announcedSincePass_;
}

PropagatingDependencyManager::PassResult PropagatingDependencyManager::runPass(
    std::vector<NodeInfo> const& changed, Structure structure) {
  if (structure == Structure::kMayHaveChanged)
    ++structureGeneration_;
  std::vector<Unhandled> announced;
  // Emptying the list before any update runs means that an announcement made during the pass waits
  // for the next one, numbered from 0 again.
  announced.swap(unhandled_);
  announcedSincePass_ = 0;
  std::vector<NodeInfo> reached;
  // servedChanges() runs as an argument, so the graph is already repaired when nodesToUpdate()
  // walks it.
  std::map<NodeInfo, Causes> causes = nodesToUpdate(announced, servedChanges(changed), reached);
  std::map<NodeInfo, IUpdateable*> served;
  std::vector<NodeInfo> toUpdate;
  // All reached nodes are relinked before any is ordered, so the order rests on current parents; a
  // node that no longer exists is dropped here and gets no result.
  for (NodeInfo const& info : reached) {
    if (IUpdateable* node = relink(info)) {
      served.emplace(info, node);
      toUpdate.push_back(info);
    }
  }
  PassResult result;
  for (NodeInfo const& info : graph_.dependencyOrder(toUpdate)) {
    UpdateStatus status = served.at(info)->update();
    result.updated.push_back(info);
    result.causes.push_back(std::move(causes.at(info)));
    // A failure does not end the pass: the node is listed in both updated and failures, and the
    // nodes after it still run.
    if (status.code != kUpdateSucceeded)
      result.failures.push_back(Failure{info, std::move(status)});
  }
  return result;
}

// Forgetting when a node's parents were taken has it asked again; a node
// that was never asked has no record to forget.
PropagatingDependencyManager::PassResult PropagatingDependencyManager::runPass(
    std::vector<NodeInfo> const& changed, std::vector<NodeInfo> const& mayHaveOtherParents) {
  for (NodeInfo const& info : mayHaveOtherParents)
    parentsTakenAt_.erase(info);
  // The generation stays as it is, so a reached node with a current record keeps its links without
  // being asked.
  return runPass(changed, Structure::kUnchanged);
}

void PropagatingDependencyManager::removeNode(NodeInfo const& info) noexcept {
  drop(info);
  // The counter is not lowered: with 0, 1 and 2 announced, removing 1 leaves 0 and 2, and the next
  // is 3.
  unhandled_.erase(std::remove_if(unhandled_.begin(), unhandled_.end(),
                                  [&info](Unhandled const& entry) { return entry.info == info; }),
                   unhandled_.end());
}

void PropagatingDependencyManager::linkNode(NodeInfo const& info) {
  IUpdateable* const node = findNode(info);
  if (!node)
    return;
  std::vector<NodeInfo> const parents = node->findParents();
  checkEdgeLimit(info, parents);
  graph_.link(info, parents);
}

// The record is made before the node is asked, and set only once its parents
// are linked, so that a failure leaves the node to be asked again.
IUpdateable* PropagatingDependencyManager::relink(NodeInfo const& info) {
  IUpdateable* node = findNode(info);
  if (!node) {
    drop(info);
    return nullptr;
  }
  // A new record starts one generation behind, so it never looks current: at generation 5 it holds
  // 4, and the node is asked.
  auto const taken = parentsTakenAt_.try_emplace(info, structureGeneration_ - 1).first;
  if (taken->second != structureGeneration_ || !graph_.contains(info)) {
    std::vector<NodeInfo> const parents = node->findParents();
    checkEdgeLimit(info, parents);
    graph_.link(info, parents);
    taken->second = structureGeneration_;
  }
  return node;
}

void PropagatingDependencyManager::drop(NodeInfo const& info) noexcept {
  graph_.remove(info);
  parentsTakenAt_.erase(info);
}

void PropagatingDependencyManager::checkEdgeLimit(NodeInfo const& info,
                                                  std::vector<NodeInfo> const& parents) const {
  // The node's present edges are left out because linking replaces them: with a limit of 10, 9
  // edges and 2 of them this node's, 7 are kept and up to 3 parents fit.
  std::size_t const kept = graph_.edgeCount() - graph_.parentCount(info);
  if (parents.size() > maxEdges_ - kept)
    throw EdgeLimitReached(maxEdges_);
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
    // The children are copied first, since dropping the node takes its edges along.
    std::vector<NodeInfo> const orphans = graph_.children(info);
    drop(info);
    for (NodeInfo const& orphan : orphans) {
      // Without its record the orphan is asked for parents even within the current generation.
      parentsTakenAt_.erase(orphan);
      relink(orphan);
    }
  }
  return served;
}

std::map<NodeInfo, PropagatingDependencyManager::Causes>
PropagatingDependencyManager::nodesToUpdate(std::vector<Unhandled> const& announced,
                                            std::vector<NodeInfo> const& changed,
                                            std::vector<NodeInfo>& order) const {
  std::map<NodeInfo, Causes> causes;
  auto causesOf = [&](NodeInfo const& node) -> Causes& {
    // A node enters the order only at its first cause; one announced twice is listed once with two
    // announcements.
    auto const [entry, added] = causes.try_emplace(node);
    if (added)
      order.push_back(node);
    return entry->second;
  };
  for (Unhandled const& entry : announced)
    causesOf(entry.info).announcements.push_back(entry.cause);
  for (NodeInfo const& info : changed) {
    for (NodeInfo const& node : graph_.below(info))
      causesOf(node).changedAbove.push_back(info);
  }
  return causes;
}
