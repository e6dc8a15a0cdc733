#ifndef VORN_TOOLS_SCENARIO_REFERENCE_HOST_H_
#define VORN_TOOLS_SCENARIO_REFERENCE_HOST_H_

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "factory/CallbackAgentFactory.h"
#include "host/BasicRules.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/ExpressionNodeSource.h"
#include "host/IModelAgent.h"
#include "host/InMemoryModel.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

// The in-memory host put together: one model, a callback pool, a dependency
// manager with the model's source of "EXRF" nodes, the plug-in's factory and
// the "CallbackDependency" agent it makes. The host owns all of them for its
// whole life; every change reaches the agent with the same model data, which
// the agent's nodes go on reading.
//
// Edits of parameters reach the model at once and are collected into one
// change, which applyChange() hands to the agent and then to a propagation
// pass of the dependency manager. Callbacks are added and removed at once.
// Not thread-safe.
class ReferenceHost {
 public:
  // What one applyChange() did.
  struct ChangeResult {
    std::vector<DependencyManager::Announcement> announcements;  // during execute, in order
    DependencyManager::PassResult pass;
  };

  // Throws std::runtime_error when the factory makes no "CallbackDependency"
  // agent.
  ReferenceHost();
  ~ReferenceHost();

  ReferenceHost(ReferenceHost const&) = delete;
  ReferenceHost& operator=(ReferenceHost const&) = delete;

  // Adds the object at `path`, and those above it, to the model.
  void addObject(ObjectPath const& path);

  // Puts `value` into the model as part of its state before any change: the
  // change being collected does not include it, so the agent hears nothing of
  // it; the dependency graph can name its "EXRF" node all the same.
  void loadParameter(ParameterPath const& parameter, ParameterValue const& value);

  // Edits the model and adds the parameter to the change being collected.
  void setParameter(ParameterPath const& parameter, ParameterValue const& value);
  void removeParameter(ParameterPath const& parameter);

  // Adds `callback` to the pool as a new callback. Throws
  // std::invalid_argument when it is empty or its name was ever taken.
  void addCallback(std::shared_ptr<CallbackAgent> callback);

  // Retires the callback in the pool and drops its node from the graph, so
  // it is never marked pending again; the agent keeps its node, as it must.
  // Throws std::invalid_argument when the pool holds no such callback.
  void removeCallback(std::string const& name);

  // Applies the edits collected since the last call as one model change:
  // the agent executes it, then a propagation pass runs over the "EXRF"
  // nodes of its parameters. Throws what the agent or a node throws.
  ChangeResult applyChange();

  // The names of the callbacks in the pool that are pending, in the order
  // they were added.
  std::vector<std::string> pendingCallbacks() const;

  // Makes every callback in the pool not pending.
  void resetPending();

  InMemoryModel const& model() const { return model_; }
  CallbackPool const& pool() const { return pool_; }
  DependencyManager const& dependencyManager() const { return manager_; }

 private:
  BasicRules rules_;
  InMemoryModel model_;
  CallbackPool pool_;
  DependencyManager manager_;
  ExpressionNodeSource expressionNodes_;
  CallbackAgentFactory factory_;
  std::unique_ptr<IModelAgent> agent_;
  std::unordered_set<ParameterPath> changed_;
};

#endif  // VORN_TOOLS_SCENARIO_REFERENCE_HOST_H_
