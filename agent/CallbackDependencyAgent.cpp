#include "agent/CallbackDependencyAgent.h"

#include <memory>
#include <ostream>
#include <utility>

#include "host/Logger.h"
#include "host/NodeTypes.h"
#include "host/ObjectPathOutput.h"
#include "model/ParameterValue.h"
#include "model/Value.h"
#include "model/hasExpression.h"
#include "model/lookupParameterValue.h"

namespace {

constexpr int kLogLevel = 5;

// The members of `changed` whose current value holds an expression. Each
// member costs one visit of its object.
std::unordered_set<ParameterPath> findExprParams(IModelData const& data,
                                                 std::unordered_set<ParameterPath> const& changed) {
  std::unordered_set<ParameterPath> exprParams;
  // At most every changed parameter is kept: one bucket array, no rehashing.
  exprParams.reserve(changed.size());
  for (ParameterPath const& parameter : changed) {
    ParameterValue value;
    lookupParameterValue(data, parameter.getObjectPath(),
                         modelUtil::Value{parameter.getName(), &value});
    if (hasExpression(value))
      exprParams.insert(parameter);
  }
  return exprParams;
}

}  // namespace

CallbackDependencyAgent::CallbackDependencyAgent(INodeListener& listener, CallbackPool& pool,
                                                 UpdateableCallbackSource const& source)
    : callbackPool(pool), callbackSource(source), modelAspect(), nodeRegistry(listener) {
  modelAspect.setAll();
}

CallbackDependencyAgent::CallbackDependencyAgent(CallbackDependencyAgent const& other) = default;

CallbackDependencyAgent::CallbackDependencyAgent(CallbackDependencyAgent&& other)
    : IUpdateableObjectSource(other),
      AspectMatchedAgent(other),
      callbackPool(other.callbackPool),
      callbackSource(other.callbackSource),
      modelAspect(std::move(other.modelAspect)),
      exprObjects(std::move(other.exprObjects)),
      nodeRegistry(std::move(other.nodeRegistry)) {
  other.exprObjects.clear();
}

CallbackDependencyAgent::~CallbackDependencyAgent() = default;

ModelAspect CallbackDependencyAgent::aspect() const {
  return modelAspect;
}

IUpdateable* CallbackDependencyAgent::createUpdateableObject(NodeInfo const& info) {
  return nodeRegistry.getNode(info);
}

void CallbackDependencyAgent::doExecute(IModelData const& data, IModel&,
                                        IModelChange const& change) {
  kernel::logging::Logger(kLogLevel) << "CallbackDependencyAgent::doExecute" << std::endl;
  std::unordered_set<ParameterPath> const exprParams =
      findExprParams(data, change.changedParameters());
  kernel::logging::Logger(kLogLevel)
      << "In CallbackDependencyAgent::doExecute, exprParams: " << std::endl;
  notifyChanges(exprParams, data);
  callbackPool.clearNewCallbackNames();
}

void CallbackDependencyAgent::notifyChange(std::string const& callbackName,
                                           IModelData const& data) {
  NodeInfo const info(kCallbackNodeType, callbackName);
  std::shared_ptr<IUpdateable> const node(callbackSource.createUpdateableObject(info, data));
  nodeRegistry.addNode(info, node);
}

std::vector<std::string> CallbackDependencyAgent::getCallbackNamesForAspect(
    ModelAspect const& aspect) {
  return callbackPool.getCallbackNamesWithAspect(aspect);
}

std::vector<std::string> CallbackDependencyAgent::getNewCallbackNamesForAspect(
    ModelAspect const& aspect) {
  return callbackPool.getNewCallbackNamesWithAspect(aspect);
}

void CallbackDependencyAgent::notifyChanges(std::unordered_set<ParameterPath> const& exprParams,
                                            IModelData const& data) {
  std::unordered_set<ObjectPath> objects;
  objects.reserve(exprParams.size());
  for (ParameterPath const& parameter : exprParams)
    objects.insert(parameter.getObjectPath());
  notifyChanges(objects, data);
}

void CallbackDependencyAgent::notifyChanges(std::unordered_set<ObjectPath> const& objects,
                                            IModelData const& data) {
  notifyChangesForExistingCallbacks(objects, data);
  storeExprObjects(objects);
  notifyChangesForNewCallbacks(data);
}

void CallbackDependencyAgent::notifyChanges(std::vector<std::string> const& callbackNames,
                                            IModelData const& data) {
  for (std::string const& name : callbackNames)
    notifyChange(name, data);
}

void CallbackDependencyAgent::notifyChangesForExistingCallbacks(
    std::unordered_set<ObjectPath> const& objects, IModelData const& data) {
  for (ObjectPath const& object : objects) {
    kernel::logging::Logger(kLogLevel)
        << "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: "
        << object << std::endl;
    notifyChangesForExistingCallbacks(object, data);
  }
}

void CallbackDependencyAgent::notifyChangesForExistingCallbacks(ObjectPath const& object,
                                                                IModelData const& data) {
  notifyChanges(getCallbackNamesForAspect(ModelAspect(object.type())), data);
}

void CallbackDependencyAgent::notifyChangesForNewCallbacks(
    std::unordered_set<ObjectPath> const& objects, IModelData const& data) {
  storeExprObjects(objects);
  notifyChangesForNewCallbacks(data);
}

void CallbackDependencyAgent::notifyChangesForNewCallbacks(IModelData const& data) {
  for (ObjectPath const& object : exprObjects) {
    kernel::logging::Logger(kLogLevel)
        << "In CallbackDependencyAgent::notifyChangesForNewCallbacks, notifying changes for: "
        << object << std::endl;
    notifyChangesForNewCallbacks(object, data);
  }
}

void CallbackDependencyAgent::notifyChangesForNewCallbacks(ObjectPath const& object,
                                                           IModelData const& data) {
  notifyChanges(getNewCallbackNamesForAspect(ModelAspect(object.type())), data);
}

void CallbackDependencyAgent::storeExprObjects(std::unordered_set<ObjectPath> const& objects) {
  exprObjects.insert(objects.begin(), objects.end());
}
