/*
 * Finds the generator registered under an agent's type name and calls it with the host objects the
 * factory was built on. The constructor fills a registry that sits, with the references to those
 * objects, behind one shared pointer, so a copied factory shares it instead of rebuilding it.
 * Creation only looks the registry up and leaves it unchanged.
 */
#include "factory/CallbackAgentFactory.h"

#include <functional>
#include <utility>

#include "factory/AgentGenerator.h"
#include "factory/CallbackDependencyAgentGenerator.h"

class CallbackAgentFactory::CallbackAgentFactoryImpl {
 public:
  CallbackAgentFactoryImpl(IBasicRules const& rules, DependencyManager& dependencyManager,
                           CallbackPool& callbackPool)
      : rules(rules), dependencyManager(dependencyManager), callbackPool(callbackPool) {}

  std::map<std::string, AgentGenerator, std::less<std::string>> generators;
  IBasicRules const& rules;
  DependencyManager& dependencyManager;
  CallbackPool& callbackPool;
};

CallbackAgentFactory::CallbackAgentFactory(IBasicRules const& rules,
                                           DependencyManager& dependencyManager,
                                           CallbackPool& callbackPool)
    : impl(std::make_shared<CallbackAgentFactoryImpl>(rules, dependencyManager, callbackPool)) {
  impl->generators.emplace("CallbackDependency", CallbackDependencyAgentGenerator());
}

CallbackAgentFactory::CallbackAgentFactory(CallbackAgentFactory const& other) = default;

// The base part is copied and only `impl` is moved, so `other` is left with a null `impl`, the
// state that createAgent() tests for before it touches the registry.
CallbackAgentFactory::CallbackAgentFactory(CallbackAgentFactory&& other) noexcept
    : IAgentFactory(other), impl(std::move(other.impl)) {}

CallbackAgentFactory& CallbackAgentFactory::operator=(CallbackAgentFactory const& other) = default;

CallbackAgentFactory& CallbackAgentFactory::operator=(CallbackAgentFactory&& other) noexcept {
  IAgentFactory::operator=(other);
  impl = std::move(other.impl);
  return *this;
}

CallbackAgentFactory::~CallbackAgentFactory() = default;

IModelAgent* CallbackAgentFactory::createAgent(
    std::string const& name, std::map<std::string, std::string> const& parameters) const {
  if (!impl)
    return nullptr;
  auto const found = impl->generators.find(name);
  if (found == impl->generators.end())
    return nullptr;
  // The generator's result passes through as it is, so a null from it reaches the caller too.
  return found->second(name, parameters, impl->rules, impl->dependencyManager, impl->callbackPool);
}
