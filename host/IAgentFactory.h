#ifndef VORN_HOST_I_AGENT_FACTORY_H_
#define VORN_HOST_I_AGENT_FACTORY_H_

#include <map>
#include <string>

#include "host/HostExport.h"
#include "host/IModelAgent.h"

/// Makes model agents by type name.
class VORN_HOST_EXPORT IAgentFactory {
 public:
  virtual ~IAgentFactory();

  /// A new agent of type `name`, owned by the caller, who deletes it through
  /// IModelAgent; null when the factory makes no agent of that name.
  virtual IModelAgent* createAgent(std::string const& name,
                                   std::map<std::string, std::string> const& parameters) const = 0;

 protected:
  IAgentFactory() = default;
  IAgentFactory(IAgentFactory const&) = default;
  IAgentFactory& operator=(IAgentFactory const&) = default;
};

#endif  // VORN_HOST_I_AGENT_FACTORY_H_
