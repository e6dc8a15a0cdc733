// The replayer as shipped plays to the plug-in's own agent.
#include "factory/CallbackAgentFactory.h"
#include "tools/replay/TapeReplay.h"

MakeAgent replayedAgent() {
  return [](IBasicRules const& rules, DependencyManager& manager, CallbackPool& pool) {
    return std::unique_ptr<IModelAgent>(
        CallbackAgentFactory(rules, manager, pool).createAgent("CallbackDependency", {}));
  };
}
