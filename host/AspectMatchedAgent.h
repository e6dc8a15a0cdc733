#ifndef VORN_HOST_ASPECT_MATCHED_AGENT_H_
#define VORN_HOST_ASPECT_MATCHED_AGENT_H_

#include "host/HostExport.h"
#include "host/IModelAgent.h"

/// An agent that handles exactly the changes that fall under its aspect.
class VORN_HOST_EXPORT AspectMatchedAgent : public IModelAgent {
 public:
  /// Calls doExecute(data, model, change) when aspect() covers the whole model,
  /// or covers the type text of the object of one of the changed parameters.
  void execute(IModelData const& data, IModel& model, IModelChange const& change) override;

  /// Handles one change that falls under the aspect.
  virtual void doExecute(IModelData const& data, IModel& model, IModelChange const& change) = 0;

 protected:
  AspectMatchedAgent() = default;
  AspectMatchedAgent(AspectMatchedAgent const&) = default;
  AspectMatchedAgent& operator=(AspectMatchedAgent const&) = default;
};

#endif  // VORN_HOST_ASPECT_MATCHED_AGENT_H_
