#ifndef VORN_HOST_I_MODEL_AGENT_H_
#define VORN_HOST_I_MODEL_AGENT_H_

#include <string>

#include "host/HostExport.h"
#include "host/IModel.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/ModelAspect.h"

/// An agent that the host runs on model changes.
class VORN_HOST_EXPORT IModelAgent {
 public:
  virtual ~IModelAgent();

  /// Handles one change. `data` and `change` stay valid during the call.
  virtual void execute(IModelData const& data, IModel& model, IModelChange const& change) = 0;

  /// A description for the host's diagnostics; the empty text by default.
  virtual std::string agentInfo() const;

  /// The part of the model whose changes concern the agent.
  virtual ModelAspect aspect() const = 0;

 protected:
  IModelAgent() = default;
  IModelAgent(IModelAgent const&) = default;
  IModelAgent& operator=(IModelAgent const&) = default;
};

#endif  // VORN_HOST_I_MODEL_AGENT_H_
