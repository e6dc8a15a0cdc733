/*
 * Filters each step of a run down to one callback's node, and cuts a graph down to that node and
 * what lies above it. step() copies the matching entries into a new step and carries three things
 * over to the next call: the ancestor names, the step count and the step of removal. graph() reads
 * only the node, so calling it does not disturb that sequence.
 */
#include "tools/scenario/TraceExplain.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "host/NodeTypes.h"

namespace {

// The nodes above `node`: its parents, theirs (an expression that reads
// other parameters has parents of its own), and so on.
std::set<NodeInfo> ancestors(DependencyGraph const& graph, NodeInfo const& node) {
  std::set<NodeInfo> found;
  std::vector<NodeInfo> toVisit{node};
  while (!toVisit.empty()) {
    NodeInfo const at = toVisit.back();
    toVisit.pop_back();
    for (NodeInfo const& parent : graph.parents(at)) {
      // A node is queued only on its first insertion, so shared parents are visited once and a
      // cycle would still end.
      if (found.insert(parent).second)
        toVisit.push_back(parent);
    }
  }
  return found;
}

// Drops the node types, because Trace::Step::changed holds bare names to compare with.
std::set<std::string> ancestorNames(DependencyGraph const& graph, NodeInfo const& node) {
  std::set<std::string> names;
  for (NodeInfo const& ancestor : ancestors(graph, node))
    names.insert(ancestor.name());
  return names;
}

}  // namespace

TraceExplain::TraceExplain(std::string const& callback) : node_(kCallbackNodeType, callback) {}

Trace::Step TraceExplain::step(Trace::Step const& step, DependencyGraph const& graph) {
  Trace::Step result;
  result.title = step.title;
  result.objectsRemoved = step.objectsRemoved;
  result.objectsAdded = step.objectsAdded;
  ++steps_;
  // Tested before this step's removals are read: a callback removed at step 3 is listed as gone
  // from step 4 on, with removedAt 3.
  if (removedAt_ != 0)
    result.gone.push_back({node_.name(), removedAt_});
  auto const named = [this](std::vector<std::string> const& names) {
    return std::find(names.begin(), names.end(), node_.name()) != names.end();
  };
  if (named(step.callbacksRemoved)) {
    result.callbacksRemoved.push_back(node_.name());
    removedAt_ = steps_;
  }
  if (named(step.callbacksAdded))
    result.callbacksAdded.push_back(node_.name());
  result.changedParentsOnly = true;
  for (Trace::Event const& event : step.events) {
    auto const* announcement = std::get_if<DependencyManager::Announcement>(&event);
    if (announcement && announcement->info == node_)
      result.events.push_back(event);
  }
  std::set<std::string> after = ancestorNames(graph, node_);
  std::set<std::string> parents = parentsBefore_;
  // Both sets are needed: a parameter that this step unlinked from the callback is only in the old
  // one, a newly linked one only in the new.
  parents.insert(after.begin(), after.end());
  for (std::string const& parameter : step.changed) {
    if (parents.count(parameter))
      result.changed.push_back(parameter);
  }
  for (std::size_t i = 0; i < step.updated.size(); ++i) {
    if (step.updated[i] == node_) {
      result.updated.push_back(node_);
      // `causes` runs parallel to `updated`, so both are filtered by the same index to stay
      // paired.
      if (i < step.causes.size())
        result.causes.push_back(step.causes[i]);
    }
  }
  for (PropagatingDependencyManager::Failure const& failure : step.failures) {
    if (failure.node == node_)
      result.failures.push_back(failure);
  }
  if (std::find(step.pending.begin(), step.pending.end(), node_.name()) != step.pending.end())
    result.pending.push_back(node_.name());
  for (Trace::Affected const& entry : step.affected) {
    if (entry.callback == node_.name())
      result.affected.push_back(entry);
  }
  // Replaced only now, since the filter above needed the names from before the step.
  parentsBefore_ = std::move(after);
  return result;
}

DependencyGraph TraceExplain::graph(DependencyGraph const& graph) const {
  DependencyGraph result;
  if (!graph.contains(node_))
    return result;
  result.link(node_, graph.parents(node_));
  // Every parent of an ancestor is an ancestor too, so these links bring in no node from outside
  // the set.
  for (NodeInfo const& ancestor : ancestors(graph, node_))
    result.link(ancestor, graph.parents(ancestor));
  return result;
}
