/*
 * An unwatched execute goes straight to the agent. A watched one is opened as a host call, turned
 * back if out of turn, and otherwise run with a CheckingChange that is compared once more after
 * the agent returns.
 */
#include "conformance/CheckingAgent.h"

#include <utility>

#include "conformance/CheckingChange.h"
#include "formats/TapeOperation.h"
#include "host/IUpdateableObjectSource.h"

CheckingAgent::CheckingAgent(std::unique_ptr<IModelAgent> agent, CheckingDependencyManager& manager,
                             HostCallMonitor& monitor)
    : agent_(std::move(agent)), manager_(manager), monitor_(monitor) {}

CheckingAgent::~CheckingAgent() {
  // Members are destroyed after this body, so the agent still exists here. An agent that is no
  // source casts to null and needs no check.
  if (auto const* source = dynamic_cast<IUpdateableObjectSource const*>(agent_.get()))
    manager_.sourceGoes(*source);
}

void CheckingAgent::execute(IModelData const& data, IModel& model, IModelChange const& change) {
  if (!monitor_.watching())
    return agent_->execute(data, model, change);
  HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kHost,
                                       tapeOperationName(TapeOperation::kExecute),
                                       tapeOperationName(TapeOperation::kExecute));
  if (running.outOfTurn()) {
    running.returned("null");
    return;
  }
  CheckingChange const checked(change, monitor_);
  running.run([&] { agent_->execute(data, model, checked); }, nullptr);
  checked.finish();
}
