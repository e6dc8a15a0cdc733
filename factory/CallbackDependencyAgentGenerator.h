#ifndef VORN_FACTORY_CALLBACK_DEPENDENCY_AGENT_GENERATOR_H_
#define VORN_FACTORY_CALLBACK_DEPENDENCY_AGENT_GENERATOR_H_

#include <map>
#include <string>

#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IBasicRules.h"
#include "host/IModelAgent.h"

// The generator of "CallbackDependency" agents.
struct CallbackDependencyAgentGenerator {
  // A new CallbackDependencyAgent that tells `dependencyManager` about its
  // nodes and builds them from `callbackPool` and `rules`. The agent is
  // registered with `dependencyManager` as the source of "CBCK" nodes before
  // it is returned; the caller owns it. `name` and `parameters` are not
  // read. If the registration throws, the agent is deleted and the exception
  // passes; throws std::bad_alloc.
  IModelAgent* operator()(std::string const& name,
                          std::map<std::string, std::string> const& parameters,
                          IBasicRules const& rules, DependencyManager& dependencyManager,
                          CallbackPool& callbackPool) const;
};

#endif  // VORN_FACTORY_CALLBACK_DEPENDENCY_AGENT_GENERATOR_H_
