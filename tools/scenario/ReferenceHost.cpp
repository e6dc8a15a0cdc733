/*
 * Keeps the model and the agent in step: an edit alters the model at once and leaves only its path
 * in changed_. applyChange() then turns the gathered paths into one ModelChange, refreshes the
 * "EXRF" node of each, lets the agent execute, and starts the propagation pass from those same
 * nodes.
 */
#include "tools/scenario/ReferenceHost.h"

#include <stdexcept>
#include <utility>

#include "host/ModelChange.h"
#include "host/NodeInfo.h"

// Members are built in the order the header declares them, not in the order of this list, so
// model_, rules_, manager_ and pool_ have to stay declared above the source, the factory and the
// agent made from them.
ReferenceHost::ReferenceHost()
    : expressionNodes_(model_),
      factory_(rules_, manager_, pool_),
      agent_(factory_.createAgent("CallbackDependency", {})) {
  if (!agent_)
    throw std::runtime_error("ReferenceHost: the factory makes no \"CallbackDependency\" agent");
  manager_.registerObjectSource("EXRF", expressionNodes_);
}

ReferenceHost::~ReferenceHost() = default;

void ReferenceHost::addObject(ObjectPath const& path) {
  model_.addObject(path);
}

void ReferenceHost::loadParameter(ParameterPath const& parameter, ParameterValue const& value) {
  model_.setParameter(parameter, value);
  expressionNodes_.refresh(parameter);
}

void ReferenceHost::setParameter(ParameterPath const& parameter, ParameterValue const& value) {
  model_.setParameter(parameter, value);
  changed_.insert(parameter);
}

void ReferenceHost::removeParameter(ParameterPath const& parameter) {
  model_.removeParameter(parameter);
  changed_.insert(parameter);
}

void ReferenceHost::addCallback(std::shared_ptr<CallbackAgent> callback) {
  pool_.addCallback(std::move(callback));
}

void ReferenceHost::removeCallback(std::string const& name) {
  pool_.removeCallback(name);
  manager_.removeNode(NodeInfo("CBCK", name));
}

ReferenceHost::ChangeResult ReferenceHost::applyChange() {
  ModelChange const change(std::move(changed_));
  // A moved-from set is valid but its contents are unspecified; clear() is what makes the next
  // change start empty.
  changed_.clear();
  std::vector<NodeInfo> changedNodes;
  for (ParameterPath const& parameter : change.changedParameters()) {
    expressionNodes_.refresh(parameter);
    changedNodes.emplace_back("EXRF", parameter.str());
  }
  // Drops the announcements of earlier calls, so that the result holds this execute's alone.
  manager_.clearAnnouncements();
  agent_->execute(model_, model_, change);
  ChangeResult result;
  result.announcements = manager_.announcements();
  result.pass = manager_.runPass(changedNodes);
  return result;
}

std::vector<std::string> ReferenceHost::pendingCallbacks() const {
  std::vector<std::string> pending;
  for (std::string const& name : pool_.getCallbackNames()) {
    if (pool_.getCallback(name)->isPending())
      pending.push_back(name);
  }
  return pending;
}

void ReferenceHost::resetPending() {
  for (std::string const& name : pool_.getCallbackNames())
    pool_.getCallback(name)->resetPending();
}
