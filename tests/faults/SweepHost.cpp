/*
 * Drives the agent under test from plain lists of parameters and callback names. execute refreshes
 * the expression nodes and then hands the agent a change, while runPass is a separate step that
 * turns the same parameters into the starting nodes of a propagation. Callbacks sit both in the
 * pool and in a map by name; removal leaves the map entry in place.
 */
#include "faults/SweepHost.h"

#include <unordered_set>

#include "host/NodeInfo.h"
#include "host/NodeTypes.h"
#include "model/ObjectPath.h"
#include "support/faults/FaultInjectingChange.h"

SweepHost::SweepHost() {
  // The qualified call bypasses virtual dispatch, so no fault-injecting override is entered here.
  manager.PropagatingDependencyManager::registerObjectSource(kExpressionNodeType, expressions);
}

SweepHost::~SweepHost() {
  manager.unregisterObjectSource(kExpressionNodeType, expressions);
}

void SweepHost::execute(std::vector<ParameterPath> const& changed) {
  for (ParameterPath const& parameter : changed)
    expressions.refresh(parameter);
  // The set folds duplicates: a path listed twice is refreshed twice but occurs once in the
  // change.
  FaultInjectingChange const change(
      std::unordered_set<ParameterPath>(changed.begin(), changed.end()), plan);
  agent->execute(data, model, change);
}

PropagatingDependencyManager::PassResult SweepHost::runPass(
    std::vector<ParameterPath> const& changed) {
  std::vector<NodeInfo> nodes;
  for (ParameterPath const& parameter : changed)
    nodes.emplace_back(kExpressionNodeType, parameter.str());
  return manager.runPass(nodes);
}

void SweepHost::removeCallback(std::string const& name) {
  pool.removeCallback(name);
  manager.removeNode(NodeInfo(kCallbackNodeType, name));
}

void SweepHost::addCallback(std::string const& name, std::vector<std::string> const& patterns,
                            std::vector<std::string> const& types) {
  std::vector<ObjectPath> paths;
  for (std::string const& pattern : patterns)
    paths.emplace_back(pattern);
  auto callback = std::make_shared<FaultInjectingCallback>(name, paths, types, plan);
  callbacks[name] = callback;
  pool.addCallback(callback);
}

CallbackDependencyAgent& SweepHost::source() {
  return dynamic_cast<CallbackDependencyAgent&>(*agent);
}

IUpdateable* SweepHost::node(std::string const& name) {
  return agent ? source().createUpdateableObject(NodeInfo("CBCK", name)) : nullptr;
}
