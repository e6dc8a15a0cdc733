/*
 * Routes the host calls of a test to the parts that carry the break. Objects go into the inherited
 * model, which data_ reads; callbacks go through BrokenPool::offer() and passes through
 * BrokenManager::run(). Only makeChange() looks at the break itself.
 */
#include "conformance/BrokenHostAdapter.h"

#include <utility>

#include "conformance/SharedSetChange.h"

IModelData const& BrokenHostAdapter::makeModel(std::vector<Object> const& objects) {
  InMemoryHostAdapter::makeModel(objects);
  return data_;
}

std::unique_ptr<IModelChange> BrokenHostAdapter::makeChange(
    std::unordered_set<ParameterPath> const& parameters) {
  if (break_ != HostBreak::kChangesShareOneSet)
    return InMemoryHostAdapter::makeChange(parameters);
  // Refills the set that earlier changes refer to: after {a} and then {b}, both changes answer
  // {b}.
  lastChange_ = parameters;
  return std::make_unique<SharedSetChange>(lastChange_);
}

CallbackPool& BrokenHostAdapter::makePool(
    std::vector<std::shared_ptr<CallbackAgent>> const& callbacks) {
  for (std::shared_ptr<CallbackAgent> const& callback : callbacks)
    pool_.offer(callback);
  return pool_;
}

void BrokenHostAdapter::removeCallback(std::string const& name) {
  pool_.removeCallback(name);
}

void BrokenHostAdapter::addCallback(std::shared_ptr<CallbackAgent> callback) {
  pool_.offer(std::move(callback));
}

DependencyManager& BrokenHostAdapter::makeManager() {
  return manager_;
}

void BrokenHostAdapter::runManager(std::vector<NodeInfo> const& changed) {
  manager_.run(changed);
}
