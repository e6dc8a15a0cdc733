#include "inmemory/ReferenceHost.h"

#include <stdexcept>
#include <utility>

#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/NodeTypes.h"
#include "inmemory/ModelChange.h"

ReferenceHost::ReferenceHost()
    : ReferenceHost(std::make_unique<PropagatingDependencyManager>(), nullptr) {}

ReferenceHost::ReferenceHost(DependencyManager& manager) : ReferenceHost(nullptr, &manager) {}

ReferenceHost::ReferenceHost(std::unique_ptr<PropagatingDependencyManager> ownManager,
                             DependencyManager* given)
    : ownManager_(std::move(ownManager)),
      manager_(given ? *given : *ownManager_),
      expressionNodes_(model_),
      factory_(rules_, manager_, pool_),
      agent_(factory_.createAgent("CallbackDependency", {})) {
  if (!agent_)
    throw std::runtime_error("ReferenceHost: the factory makes no \"CallbackDependency\" agent");
  manager_.registerObjectSource(kExpressionNodeType, expressionNodes_);
}

ReferenceHost::~ReferenceHost() {
  // The factory registered the agent as the source of callback nodes; the
  // manager must not ask it for one once it is gone.
  manager_.unregisterObjectSource(kCallbackNodeType,
                                  dynamic_cast<IUpdateableObjectSource&>(*agent_));
  manager_.unregisterObjectSource(kExpressionNodeType, expressionNodes_);
}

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
  if (ownManager_)
    ownManager_->removeNode(NodeInfo(kCallbackNodeType, name));
}

ReferenceHost::ChangeResult ReferenceHost::applyChange() {
  ModelChange const change(std::move(changed_));
  changed_.clear();
  std::vector<NodeInfo> changedNodes;
  for (ParameterPath const& parameter : change.changedParameters()) {
    expressionNodes_.refresh(parameter);
    changedNodes.emplace_back(kExpressionNodeType, parameter.str());
  }
  manager_.clearAnnouncements();
  agent_->execute(model_, model_, change);
  ChangeResult result;
  result.changed.assign(change.changedParameters().begin(), change.changedParameters().end());
  result.announcements = manager_.announcements();
  if (ownManager_)
    result.pass = ownManager_->runPass(changedNodes);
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
