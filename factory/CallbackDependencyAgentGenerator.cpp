/*
 * Builds the agent on the given pool and rules, then registers it under the callback node type and
 * hands it to the caller.
 */
#include "factory/CallbackDependencyAgentGenerator.h"

#include <memory>

#include "agent/CallbackDependencyAgent.h"
#include "host/NodeTypes.h"
#include "updateable/UpdateableCallbackSource.h"

IModelAgent* CallbackDependencyAgentGenerator::operator()(std::string const&,
                                                          std::map<std::string, std::string> const&,
                                                          IBasicRules const& rules,
                                                          DependencyManager& dependencyManager,
                                                          CallbackPool& callbackPool) const {
  UpdateableCallbackSource const source(callbackPool, rules);
  auto agent = std::make_unique<CallbackDependencyAgent>(dependencyManager, callbackPool, source);
  // Registration comes before `release()`: the `unique_ptr` still owns the agent, so a throw here
  // deletes it.
  dependencyManager.registerObjectSource(kCallbackNodeType, *agent);
  return agent.release();
}
