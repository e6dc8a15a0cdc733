#ifndef VORN_TESTS_FAULTS_SWEEP_HOST_H_
#define VORN_TESTS_FAULTS_SWEEP_HOST_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "agent/CallbackDependencyAgent.h"
#include "factory/CallbackAgentFactory.h"
#include "host/IModelAgent.h"
#include "host/IUpdateable.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/ExpressionNodeSource.h"
#include "inmemory/InMemoryModel.h"
#include "inmemory/PropagatingDependencyManager.h"
#include "support/faults/FaultInjectingCallback.h"
#include "support/faults/FaultInjectingDependencyManager.h"
#include "support/faults/FaultInjectingModelData.h"
#include "support/faults/FaultInjectingPool.h"
#include "support/faults/FaultPlan.h"

// One in-memory host whose every call from the library goes through one
// FaultPlan, with a factory on it, the agent it made (once made) and what the
// test expects the agent to remember. Like the reference host, it serves the
// model's "EXRF" nodes and runs the manager's propagation pass after a
// change; its own calls (the source's registration, its reads of the model)
// pass the plan by.
class SweepHost {
 public:
  SweepHost();
  ~SweepHost();
  SweepHost(SweepHost const&) = delete;
  SweepHost& operator=(SweepHost const&) = delete;

  InMemoryModel model;
  FaultPlan plan;
  FaultInjectingModelData data{model, plan};
  FaultInjectingPool pool{plan};
  FaultInjectingDependencyManager manager{plan};
  ExpressionNodeSource expressions{model};
  BasicRules rules;
  CallbackAgentFactory factory{rules, manager, pool};
  std::unique_ptr<IModelAgent> agent;

  // Every callback ever added, by name, with the type texts it concerns.
  std::map<std::string, std::shared_ptr<FaultInjectingCallback>> callbacks;

  // The objects (in the host's text) the agent is expected to remember.
  std::set<std::string> remembered;

  // Has the agent execute a change of `changed`, whose "EXRF" nodes are
  // brought in line with the model first. The agent must exist.
  void execute(std::vector<ParameterPath> const& changed);

  // Runs the manager's propagation pass after a change of `changed`.
  PropagatingDependencyManager::PassResult runPass(std::vector<ParameterPath> const& changed);

  // Takes the callback `name` out of the pool and its node out of the graph,
  // as the reference host does.
  void removeCallback(std::string const& name);

  // Adds a callback to the pool as a new one.
  void addCallback(std::string const& name, std::vector<std::string> const& patterns,
                   std::vector<std::string> const& types);

  // The agent as the source of "CBCK" nodes; the agent must exist.
  CallbackDependencyAgent& source();

  // The node the agent serves for the callback `name`, or null; null too
  // while there is no agent.
  IUpdateable* node(std::string const& name);
};

#endif  // VORN_TESTS_FAULTS_SWEEP_HOST_H_
