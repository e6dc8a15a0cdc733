#include "tools/scenario/TraceExplain.h"

#include <algorithm>
#include <set>
#include <variant>
#include <vector>

#include "host/NodeTypes.h"

namespace {

// `graph` cut down to `node` and its parents.
DependencyGraph around(DependencyGraph const& graph, NodeInfo const& node) {
  DependencyGraph result;
  if (graph.contains(node))
    result.link(node, graph.parents(node));
  return result;
}

std::set<std::string> parentNames(DependencyGraph const& graph, NodeInfo const& node) {
  std::set<std::string> names;
  for (NodeInfo const& parent : graph.parents(node))
    names.insert(parent.name());
  return names;
}

Trace::Step explainStep(Trace::Step const& step, DependencyGraph const& before,
                        NodeInfo const& node) {
  Trace::Step result;
  result.title = step.title;
  for (Trace::Event const& event : step.events) {
    auto const* announcement = std::get_if<DependencyManager::Announcement>(&event);
    if (announcement && announcement->info == node)
      result.events.push_back(event);
  }
  std::set<std::string> parents = parentNames(before, node);
  std::set<std::string> const after = parentNames(step.graph, node);
  parents.insert(after.begin(), after.end());
  for (std::string const& parameter : step.changed) {
    if (parents.count(parameter))
      result.changed.push_back(parameter);
  }
  for (std::size_t i = 0; i < step.updated.size(); ++i) {
    if (step.updated[i] == node) {
      result.updated.push_back(node);
      if (i < step.causes.size())
        result.causes.push_back(step.causes[i]);
    }
  }
  for (PropagatingDependencyManager::Failure const& failure : step.failures) {
    if (failure.node == node)
      result.failures.push_back(failure);
  }
  if (std::find(step.pending.begin(), step.pending.end(), node.name()) != step.pending.end())
    result.pending.push_back(node.name());
  for (Trace::Affected const& entry : step.affected) {
    if (entry.callback == node.name())
      result.affected.push_back(entry);
  }
  result.graph = around(step.graph, node);
  return result;
}

}  // namespace

Trace explainTrace(Trace const& trace, std::string const& callback) {
  NodeInfo const node(kCallbackNodeType, callback);
  Trace result;
  result.description = trace.description;
  DependencyGraph const empty;
  DependencyGraph const* before = &empty;
  for (Trace::Step const& step : trace.steps) {
    result.steps.push_back(explainStep(step, *before, node));
    before = &step.graph;
  }
  result.graph = around(trace.graph, node);
  return result;
}
