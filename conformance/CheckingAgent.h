#ifndef VORN_CONFORMANCE_CHECKING_AGENT_H_
#define VORN_CONFORMANCE_CHECKING_AGENT_H_

#include <memory>
#include <string>

#include "conformance/CheckingDependencyManager.h"
#include "conformance/HostCallMonitor.h"
#include "host/IModel.h"
#include "host/IModelAgent.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/ModelAspect.h"

// The owner of a plug-in's agent that a host holds in place of the agent,
// when the agent was made by a factory wired to a CheckingDependencyManager.
// It passes the host's calls on to the agent and checks the host's promises
// on the way:
//
//  - execute() is a call by the host, so an execute() that arrives while
//    another call across the boundary runs (from inside nodeChanged(), a
//    pool's answer or a node's update()) is a breach; it does not reach the
//    agent, which is in the middle of a change;
//  - the agent gets the change through a CheckingChange, which checks that
//    changedParameters() holds for the whole call;
//  - deleting this owner while the agent is still registered as a source
//    with the host's manager is a breach; the host's manager then gets no
//    node from that source instead of calling into a deleted agent.
//
// Breaches are recorded in the monitor, and when it records, every execute()
// with it. When the monitor watches nothing, execute() is the agent's.
class CheckingAgent : public IModelAgent {
 public:
  // Takes over `agent`.
  // REQUIRES: `agent` is not null; `manager` is the one the agent's factory
  // was wired to; `manager` and `monitor` outlive this owner.
  CheckingAgent(std::unique_ptr<IModelAgent> agent, CheckingDependencyManager& manager,
                HostCallMonitor& monitor);

  // Deletes the agent; records a breach first when its source is still
  // registered.
  ~CheckingAgent() override;

  CheckingAgent(CheckingAgent const&) = delete;
  CheckingAgent& operator=(CheckingAgent const&) = delete;

  void execute(IModelData const& data, IModel& model, IModelChange const& change) override;
  std::string agentInfo() const override { return agent_->agentInfo(); }
  ModelAspect aspect() const override { return agent_->aspect(); }

  // The plug-in's agent, for a host that withdraws it as a source.
  IModelAgent& agent() { return *agent_; }

 private:
  std::unique_ptr<IModelAgent> agent_;
  CheckingDependencyManager& manager_;
  HostCallMonitor& monitor_;
};

#endif  // VORN_CONFORMANCE_CHECKING_AGENT_H_
