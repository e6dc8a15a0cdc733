#ifndef VORN_FACTORY_AGENT_GENERATOR_H_
#define VORN_FACTORY_AGENT_GENERATOR_H_

#include <functional>
#include <map>
#include <string>

#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IBasicRules.h"
#include "host/IModelAgent.h"

// Builds one kind of agent from the agent's type name, the creation
// parameters and the factory's host objects. Returns an agent the caller
// owns, or null.
using AgentGenerator = std::function<IModelAgent*(
    std::string const& name, std::map<std::string, std::string> const& parameters,
    IBasicRules const& rules, DependencyManager& dependencyManager, CallbackPool& callbackPool)>;

#endif  // VORN_FACTORY_AGENT_GENERATOR_H_
