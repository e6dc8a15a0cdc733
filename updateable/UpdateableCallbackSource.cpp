/*
 * Turns a host node description into a heap-allocated callback node, or null. Requests with and
 * without model data meet in createNode(), so both share one type check and one exception handler,
 * and makeUpdateableCallback() does the lookup and construction for those with a model.
 */
#include "updateable/UpdateableCallbackSource.h"

#include <memory>
#include <stdexcept>

#include "host/NodeTypes.h"
#include "updateable/UpdateableCallback.h"

UpdateableCallbackSource::UpdateableCallbackSource(CallbackPool const& pool,
                                                   IBasicRules const& rules)
    : callbackPool(pool), rules(rules) {}

UpdateableCallbackSource::UpdateableCallbackSource(UpdateableCallbackSource const& other) = default;

UpdateableCallbackSource::~UpdateableCallbackSource() = default;

IUpdateable* UpdateableCallbackSource::createUpdateableObject(NodeInfo const& info,
                                                              IModelData const& modelData) {
  return createNode(info, &modelData);
}

IUpdateable* UpdateableCallbackSource::createNode(NodeInfo const& info,
                                                  IModelData const* modelData) {
  try {
    if (info.type() != kCallbackNodeType)
      return nullptr;
    if (modelData == nullptr) {
      // The returned pointer is dropped at once, so a known and an unknown name look alike to the
      // caller: both give null.
      callbackPool.getCallback(info.name());
      return nullptr;
    }
    return makeUpdateableCallback(info.name(), *modelData);
  } catch (std::runtime_error const&) {
    return nullptr;
  }
}

IUpdateable* UpdateableCallbackSource::makeUpdateableCallback(std::string const& name,
                                                              IModelData const& modelData) {
  // Held in a local so that the agent stays alive while the constructor below works on the
  // dereferenced object.
  std::shared_ptr<CallbackAgent> const callback = callbackPool.getCallback(name);
  if (!callback)
    return nullptr;
  return new UpdateableCallback(*callback, rules, modelData, callbackPool);
}
