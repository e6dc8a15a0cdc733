#ifndef VORN_FACTORY_CALLBACK_AGENT_FACTORY_H_
#define VORN_FACTORY_CALLBACK_AGENT_FACTORY_H_

#include <map>
#include <memory>
#include <string>

#include "VornCallbackAgentsExport.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IAgentFactory.h"
#include "host/IBasicRules.h"
#include "host/IModelAgent.h"

/// The plug-in's entry: makes agents by type name. It makes one type,
/// "CallbackDependency".
///
/// The factory refers to the rules, the dependency manager and the pool and
/// owns none of them; they must outlive every factory built on them and every
/// agent those factories make. Copies share one registry of generators and
/// the same host objects. A moved-from factory makes no agents.
class VORN_CALLBACK_AGENTS_EXPORT CallbackAgentFactory : public IAgentFactory {
 public:
  CallbackAgentFactory(IBasicRules const& rules, DependencyManager& dependencyManager,
                       CallbackPool& callbackPool);
  CallbackAgentFactory(CallbackAgentFactory const& other);
  CallbackAgentFactory& operator=(CallbackAgentFactory const& other);

  /// Moves take over `other`'s registry, leaving `other` a moved-from
  /// factory, and allocate nothing; assignment releases the registry held
  /// before.
  CallbackAgentFactory(CallbackAgentFactory&& other) noexcept;
  CallbackAgentFactory& operator=(CallbackAgentFactory&& other) noexcept;

  ~CallbackAgentFactory() override;

  /// A new agent of type `name`, owned by the caller, or null when `name` is
  /// not a type this factory makes (names match byte for byte) or the factory
  /// was moved from. `parameters` are not read. A "CallbackDependency" agent
  /// is registered with the dependency manager as the source of "CBCK" nodes
  /// before it is returned. Throws what the generator throws; no agent is then
  /// made.
  IModelAgent* createAgent(std::string const& name,
                           std::map<std::string, std::string> const& parameters) const override;

 private:
  class CallbackAgentFactoryImpl;

  std::shared_ptr<CallbackAgentFactoryImpl> impl;
};

#endif  // VORN_FACTORY_CALLBACK_AGENT_FACTORY_H_
