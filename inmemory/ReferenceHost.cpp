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
  // A host that is never made runs no destructor, so a given manager must
  // not keep the agent registered.
  try {
    manager_.registerObjectSource(kExpressionNodeType, expressionNodes_);
  } catch (...) {
    manager_.unregisterObjectSource(kCallbackNodeType,
                                    dynamic_cast<IUpdateableObjectSource&>(*agent_));
    throw;
  }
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

// The parameter joins the change first and leaves it again when the edit
// fails, so that the model and the change stay as they were.
void ReferenceHost::setParameter(ParameterPath const& parameter, ParameterValue const& value) {
  bool const joined = changed_.insert(parameter).second;
  try {
    model_.setParameter(parameter, value);
  } catch (...) {
    if (joined)
      changed_.erase(parameter);
    throw;
  }
}

void ReferenceHost::removeParameter(ParameterPath const& parameter) {
  bool const joined = changed_.insert(parameter).second;
  try {
    model_.removeParameter(parameter);
  } catch (...) {
    if (joined)
      changed_.erase(parameter);
    throw;
  }
}

void ReferenceHost::addCallback(std::shared_ptr<CallbackAgent> callback) {
  pool_.addCallback(std::move(callback));
}

void ReferenceHost::removeCallback(std::string const& name) {
  pool_.removeCallback(name);
  if (ownManager_)
    ownManager_->removeNode(NodeInfo(kCallbackNodeType, name));
}

// The edits stay collected until the agent has executed the change, so that
// after a failure up to then the next call hands them over again; refreshing
// the "EXRF" source twice for a parameter does no harm.
ReferenceHost::ChangeResult ReferenceHost::applyChange() {
  ModelChange const change(changed_);
  std::vector<NodeInfo> changedNodes;
  for (ParameterPath const& parameter : change.changedParameters()) {
    expressionNodes_.refresh(parameter);
    changedNodes.emplace_back(kExpressionNodeType, parameter.str());
  }
  manager_.clearAnnouncements();
  agent_->execute(model_, model_, change);
  changed_.clear();
  ChangeResult result;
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
