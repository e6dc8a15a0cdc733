/*
 * Carries out the conformance kit's host operations on three members: the model, the callback pool
 * and the dependency manager. makeModel(), makePool() and makeManager() return references to those
 * members, so the references last as long as the adapter, and calling one again adds to the same
 * state instead of starting afresh.
 */
#include "inmemory/InMemoryHostAdapter.h"

#include <utility>

#include "inmemory/ModelChange.h"

IModelData const& InMemoryHostAdapter::makeModel(std::vector<Object> const& objects) {
  for (Object const& object : objects) {
    // setParameter() adds a missing object too, so this call matters for an object that has no
    // parameters.
    model_.addObject(object.path);
    for (auto const& parameter : object.parameters)
      model_.setParameter(ParameterPath(object.path, parameter.first), parameter.second);
  }
  return model_;
}

void InMemoryHostAdapter::editModel(ParameterPath const& parameter, ParameterValue const& value) {
  model_.setParameter(parameter, value);
}

std::unique_ptr<IModelChange> InMemoryHostAdapter::makeChange(
    std::unordered_set<ParameterPath> const& parameters) {
  return std::make_unique<ModelChange>(parameters);
}

CallbackPool& InMemoryHostAdapter::makePool(
    std::vector<std::shared_ptr<CallbackAgent>> const& callbacks) {
  for (std::shared_ptr<CallbackAgent> const& callback : callbacks)
    pool_.addCallback(callback);
  return pool_;
}

void InMemoryHostAdapter::removeCallback(std::string const& name) {
  pool_.removeCallback(name);
}

void InMemoryHostAdapter::addCallback(std::shared_ptr<CallbackAgent> callback) {
  pool_.addCallback(std::move(callback));
}

DependencyManager& InMemoryHostAdapter::makeManager() {
  return manager_;
}

void InMemoryHostAdapter::runManager(std::vector<NodeInfo> const& changed) {
  manager_.runPass(changed);
}
