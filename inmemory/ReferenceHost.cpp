#include "inmemory/ReferenceHost.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/NodeTypes.h"
#include "inmemory/ModelChange.h"

namespace {

// The type texts of `path`'s levels: an object's are the texts before the
// ":", a pattern's those after it.
std::vector<std::string> levelTypes(ObjectPath const& path, bool isPattern) {
  std::vector<std::string> types;
  types.reserve(path.getLevels().size());
  for (ObjectPath::Level const& level : path.getLevels())
    types.push_back(isPattern ? level.second : level.first);
  return types;
}

}  // namespace

ReferenceHost::ReferenceHost() : ReferenceHost(Options{}) {}

ReferenceHost::ReferenceHost(Options options)
    : ReferenceHost(std::make_unique<PropagatingDependencyManager>(options.maxEdges), nullptr,
                    options) {}

ReferenceHost::ReferenceHost(DependencyManager& manager) : ReferenceHost(manager, Options{}) {}

ReferenceHost::ReferenceHost(DependencyManager& manager, Options options)
    : ReferenceHost(nullptr, &manager, options) {}

// The members' declaration order matters: manager_ may bind to *ownManager_, and pluginManager()
// and pluginPool() read checking_, so both pointers must be set before the members that use them.
// agent_ comes last because the factory makes it.
ReferenceHost::ReferenceHost(std::unique_ptr<PropagatingDependencyManager> ownManager,
                             DependencyManager* given, Options options)
    : ownManager_(std::move(ownManager)),
      manager_(given ? *given : *ownManager_),
      expressionNodes_(model_),
      checking_(options.checkHost || options.recorder || options.decorate
                    ? std::make_unique<CheckingDecorators>(
                          model_, pool_, manager_,
                          HostCallMonitor::Options{options.checkHost, options.recorder})
                    : nullptr),
      factory_(rules_, pluginManager(), pluginPool()),
      agent_(factory_.createAgent("CallbackDependency", {})) {
  if (!agent_)
    throw std::runtime_error("ReferenceHost: the factory makes no \"CallbackDependency\" agent");
  // A host that is never made runs no destructor, so a given manager must
  // not keep the agent registered.
  try {
    if (checking_)
      agent_ = checking_->hold(std::move(agent_));
    manager_.registerObjectSource(kExpressionNodeType, expressionNodes_);
  } catch (...) {
    withdraw(kCallbackNodeType, dynamic_cast<IUpdateableObjectSource&>(pluginAgent()));
    throw;
  }
}

ReferenceHost::~ReferenceHost() {
  // The factory registered the agent as the source of callback nodes; the
  // manager must not ask it for one once it is gone.
  withdraw(kCallbackNodeType, dynamic_cast<IUpdateableObjectSource&>(pluginAgent()));
  // Registered on manager_ directly, not through the decorator, so it is unregistered the same
  // way.
  manager_.unregisterObjectSource(kExpressionNodeType, expressionNodes_);
}

IModelData const& ReferenceHost::pluginData() const {
  if (checking_)
    return checking_->data();
  return model_;
}

DependencyManager& ReferenceHost::pluginManager() {
  if (checking_)
    return checking_->manager();
  return manager_;
}

CallbackPool& ReferenceHost::pluginPool() {
  if (checking_)
    return checking_->pool();
  return pool_;
}

IModelAgent& ReferenceHost::pluginAgent() {
  // The cast gives null when the host holds the plug-in's agent unwrapped, and then agent_ itself
  // is the answer.
  auto* const checking = dynamic_cast<CheckingAgent*>(agent_.get());
  return checking ? checking->agent() : *agent_;
}

void ReferenceHost::withdraw(std::string const& nodeType, IUpdateableObjectSource const& source) {
  if (checking_)
    checking_->manager().withdrawObjectSource(nodeType, source);
  else
    manager_.unregisterObjectSource(nodeType, source);
}

void ReferenceHost::noteStructureAt(ObjectPath const& path) noexcept {
  if (!ownManager_ || askAll_)
    return;
  try {
    structureChangedAt_.insert(levelTypes(path, false));
  } catch (...) {
    askAll_ = true;
  }
}

void ReferenceHost::noteObjectsCome(ObjectPath const& path) noexcept {
  if (!ownManager_ || askAll_)
    return;
  try {
    // The usual case, an edit of an object that is there, copies nothing.
    if (model_.hasObject(path))
      return;
    std::vector<ObjectPath::Level> levels = path.getLevels();
    for (; !levels.empty(); levels.pop_back()) {
      ObjectPath const object(levels, std::string());
      if (model_.hasObject(object))
        return;
      structureChangedAt_.insert(levelTypes(object, false));
    }
  } catch (...) {
    askAll_ = true;
  }
}

// The patterns are read from CallbackAgent's own record, so that reading
// them is no call of the callback (which a tape or a test would count).
std::vector<NodeInfo> ReferenceHost::callbacksWithOtherParents() const {
  std::vector<NodeInfo> nodes;
  if (structureChangedAt_.empty())
    return nodes;
  for (std::string const& name : pool_.getCallbackNames()) {
    std::shared_ptr<CallbackAgent> const callback = pool_.getCallback(name);
    for (ObjectPath const& pattern : callback->CallbackAgent::callbackAspect().objectPatterns) {
      if (structureChangedAt_.count(levelTypes(pattern, true)) != 0) {
        nodes.emplace_back(kCallbackNodeType, name);
        break;
      }
    }
  }
  return nodes;
}

std::size_t ReferenceHost::addObject(ObjectPath const& path) {
  noteObjectsCome(path);
  return model_.addObject(path);
}

// The objects that go need no note of their own: a callback's parents are
// the expression parameters of the objects it watches, and the "EXRF" node
// of each one removed goes in applyChange(), which notes its object.
InMemoryModel::Removed ReferenceHost::removeObject(ObjectPath const& path) {
  InMemoryModel::Removed removed = model_.removeObject(path);
  for (ParameterPath const& parameter : removed.parameters) {
    changed_.insert(parameter);
    setReads(parameter, {});
  }
  return removed;
}

void ReferenceHost::loadParameter(ParameterPath const& parameter, ParameterValue const& value,
                                  std::vector<ParameterPath> const& reads) {
  loadParameter(parameter.getObjectPath(), parameter.getName(), value, reads);
}

void ReferenceHost::loadParameter(ObjectPath const& object, std::string const& name,
                                  ParameterValue const& value,
                                  std::vector<ParameterPath> const& reads) {
  noteObjectsCome(object);
  model_.setParameter(object, name, value);
  if (!reads.empty() || expressionNodes_.hasReads())
    setReads(ParameterPath(object, name), reads);
  if (expressionNodes_.refresh(object, name, value))
    noteStructureAt(object);
}

// Only a host whose expressions read parameters does any work here.
void ReferenceHost::setReads(ParameterPath const& parameter,
                             std::vector<ParameterPath> const& reads) {
  if (reads.empty() && !expressionNodes_.reads(parameter))
    return;
  expressionNodes_.setReads(parameter, reads);
  readsGiven_.insert(parameter);
}

// The parameter joins the change first and leaves it again when the edit
// fails, so that the model and the change stay as they were.
void ReferenceHost::setParameter(ParameterPath const& parameter, ParameterValue const& value,
                                 std::vector<ParameterPath> const& reads) {
  noteObjectsCome(parameter.getObjectPath());
  bool const joined = changed_.insert(parameter).second;
  try {
    model_.setParameter(parameter, value);
  } catch (...) {
    if (joined)
      changed_.erase(parameter);
    throw;
  }
  setReads(parameter, reads);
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
  setReads(parameter, {});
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
    // A parameter that an expression reads keeps its node whether it holds
    // an expression or not, so with reads a node that stays does not tell
    // that the callbacks' parents stay.
    if (expressionNodes_.refresh(parameter) || expressionNodes_.hasReads())
      noteStructureAt(parameter.getObjectPath());
    changedNodes.emplace_back(kExpressionNodeType, parameter.str());
  }
  if (ownManager_) {
    for (ParameterPath const& parameter : readsGiven_)
      ownManager_->linkNode(NodeInfo(kExpressionNodeType, parameter.str()));
  }
  readsGiven_.clear();
  manager_.clearAnnouncements();
  agent_->execute(pluginData(), model_, change);
  changed_.clear();
  ChangeResult result;
  result.changed.assign(change.changedParameters().begin(), change.changedParameters().end());
  result.announcements = manager_.announcements();
  if (ownManager_) {
    if (askAll_) {
      askAll_ = false;
      structureChangedAt_.clear();
      result.pass = ownManager_->runPass(changedNodes);
    } else {
      std::vector<NodeInfo> const concerned = callbacksWithOtherParents();
      structureChangedAt_.clear();
      result.pass = ownManager_->runPass(changedNodes, concerned);
    }
  }
  if (checking_)
    checking_->monitor().throwIfBreached();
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

// applyChange() does not call this, so pending marks add up over several changes until the caller
// clears them.
void ReferenceHost::resetPending() {
  for (std::string const& name : pool_.getCallbackNames())
    pool_.getCallback(name)->resetPending();
}
