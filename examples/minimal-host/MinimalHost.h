#ifndef VORN_EXAMPLES_MINIMAL_HOST_MINIMAL_HOST_H_
#define VORN_EXAMPLES_MINIMAL_HOST_MINIMAL_HOST_H_

#include <memory>
#include <string>
#include <vector>

#include "conformance/CheckingAgent.h"
#include "conformance/CheckingDecorators.h"
#include "conformance/HostCallRecorder.h"
#include "examples/minimal-host/NoRules.h"
#include "examples/minimal-host/ParameterChange.h"
#include "examples/minimal-host/PlantModel.h"
#include "factory/CallbackAgentFactory.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IModelAgent.h"
#include "host/NodeInfo.h"

// A host of its own around the plug-in, on none of the in-memory host: it
// owns its model, callback pool, rules and dependency manager, then the
// factory and the "CallbackDependency" agent, in that order, so that each
// outlives what uses it.
//
// It hands the plug-in its parts through the decorators of the conformance
// kit, which cost next to nothing while their checks and recording are off,
// so that it can record its calls to a tape when asked to.
//
// After each change it settles the callback nodes that the agent announced:
// for each, once, it asks the node for its parents first (which hands the
// callback its affected expression parameters) and then updates it (which
// marks the callback pending). A host with a dependency graph would link the
// node under those parents there.
class MinimalHost {
 public:
  // What settling did to one callback node.
  struct Settled {
    std::string callback;
    std::vector<NodeInfo> parents;
  };

  // Builds the agent. With `recorder`, every call between the host and the
  // plug-in is recorded to it. Throws std::runtime_error when the factory
  // makes no agent.
  // REQUIRES: `recorder`, when given, outlives the host.
  explicit MinimalHost(HostCallRecorder* recorder = nullptr);
  // Withdraws the agent from the dependency manager before the agent goes.
  ~MinimalHost();
  MinimalHost(MinimalHost const&) = delete;
  MinimalHost& operator=(MinimalHost const&) = delete;

  PlantModel& model() { return model_; }
  CallbackPool& pool() { return pool_; }

  // Runs the agent on `change` of model(), then settles the announced nodes,
  // in the order first announced.
  std::vector<Settled> apply(ParameterChange const& change);

 private:
  PlantModel model_;
  CallbackPool pool_;
  NoRules rules_;
  DependencyManager manager_;
  CheckingDecorators plugin_;  // what the plug-in is handed
  CallbackAgentFactory factory_;
  std::unique_ptr<CheckingAgent> agent_;
};

#endif  // VORN_EXAMPLES_MINIMAL_HOST_MINIMAL_HOST_H_
