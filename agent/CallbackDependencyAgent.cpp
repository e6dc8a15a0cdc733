#include "agent/CallbackDependencyAgent.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <utility>

#include "host/Logger.h"
#include "host/NodeTypes.h"
#include "host/ObjectPathOutput.h"
#include "model/parameterHoldsExpression.h"

namespace {

constexpr int kLogLevel = 5;

// The members of `changed` whose current value holds an expression, in the
// set's order, as pointers into `changed`. Each member costs one visit of
// its object.
std::vector<ParameterPath const*> findExprParams(IModelData const& data,
                                                 std::unordered_set<ParameterPath> const& changed) {
  std::vector<ParameterPath const*> exprParams;
  exprParams.reserve(changed.size());
  for (ParameterPath const& parameter : changed) {
    if (parameterHoldsExpression(data, parameter.getObjectPath(), parameter.getName()))
      exprParams.push_back(&parameter);
  }
  return exprParams;
}

ObjectPath const& pathOf(ObjectPath const& object) {
  return object;
}
ObjectPath const& pathOf(ObjectPath const* object) {
  return *object;
}
ObjectPath const& pathOf(ParameterPath const& parameter) {
  return parameter.getObjectPath();
}
ObjectPath const& pathOf(ParameterPath const* parameter) {
  return parameter->getObjectPath();
}

// Hash and equality of the ObjectPath that a pointer designates, so that
// the keys hold each object once, as a set of paths would.
struct PathHash {
  std::size_t operator()(ObjectPath const* path) const { return std::hash<ObjectPath>()(*path); }
};
struct SamePath {
  bool operator()(ObjectPath const* a, ObjectPath const* b) const { return *a == *b; }
};

}  // namespace

// The objects of one change, each once. A key points at the object where
// the caller holds it, which may change once the listener has been called
// (a host may empty the change's set inside nodeChanged()); so before the
// first announcement each value is pointed at a copy that the agent holds:
// the remembered object when it is the change's own to a host (equal levels
// and equal rootText, which gives a path without levels its type), else a
// copy of the change's object. The copies go into exprObjects after the
// existing callbacks, where a remembered equal one stays as it was.
class ChangeWalk {
 public:
  using Objects = std::unordered_map<ObjectPath const*, ObjectPath const*, PathHash, SamePath>;

  // The objects of `items` (paths, or parameters whose objects they are).
  template <class Items>
  static Objects objectsOf(Items const& items) {
    Objects objects;
    objects.reserve(items.size());
    for (auto const& item : items) {
      ObjectPath const* const path = &pathOf(item);
      objects.try_emplace(path, path);
    }
    return objects;
  }

  // The walk of notifyChanges() over `objects`: existing callbacks, store,
  // new callbacks.
  static void notifyChanges(CallbackDependencyAgent& agent, Objects& objects,
                            IModelData const& data) {
    std::vector<ObjectPath> fresh = keepApart(agent, objects);
    notifyChangesForExistingCallbacks(agent, objects, data);
    agent.exprObjects.insert(std::make_move_iterator(fresh.begin()),
                             std::make_move_iterator(fresh.end()));
    agent.notifyChangesForNewCallbacks(data);
  }

  // One log line and the existing callbacks of each object, in order.
  template <class Items>
  static void notifyChangesForExistingCallbacks(CallbackDependencyAgent& agent,
                                                Items const& objects, IModelData const& data) {
    for (auto const& object : objects) {
      ObjectPath const& path = pathOf(valueOf(object));
      kernel::logging::Logger(kLogLevel)
          << "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: "
          << path << std::endl;
      agent.notifyChangesForExistingCallbacks(path, data);
    }
  }

  // What notifyChangesForNewCallbacks(object, data) does: the announcements
  // of the callbacks that the pool lists as new for the object's type. The
  // walk over every remembered object runs it in line, without a call per
  // object.
  static void notifyChangesForNewCallbacks(CallbackDependencyAgent& agent,
                                           ObjectPath const& object, IModelData const& data) {
    agent.notifyChanges(agent.getNewCallbackNamesForAspect(ModelAspect(object.type())), data);
  }

 private:
  template <class Item>
  static Item const& valueOf(Item const& item) {
    return item;
  }
  static ObjectPath const* valueOf(Objects::value_type const& item) { return item.second; }

  // Points every value at the agent's own copy of its object; returns the
  // copies of the objects that no remembered object can stand in for.
  static std::vector<ObjectPath> keepApart(CallbackDependencyAgent const& agent,
                                           Objects& objects) {
    std::size_t unknown = 0;
    for (auto& object : objects) {
      auto const remembered = agent.exprObjects.find(*object.first);
      bool const standsIn = remembered != agent.exprObjects.end() &&
                            remembered->getRootText() == object.first->getRootText();
      object.second = standsIn ? &*remembered : nullptr;
      unknown += object.second == nullptr;
    }
    std::vector<ObjectPath> fresh;
    fresh.reserve(unknown);
    for (auto& object : objects) {
      if (object.second == nullptr) {
        fresh.push_back(*object.first);
        object.second = &fresh.back();
      }
    }
    return fresh;
  }
};

CallbackDependencyAgent::CallbackDependencyAgent(INodeListener& listener, CallbackPool& pool,
                                                 UpdateableCallbackSource const& source)
    : callbackPool(pool), callbackSource(source), modelAspect(), nodeRegistry(listener) {
  modelAspect.setAll();
}

CallbackDependencyAgent::CallbackDependencyAgent(CallbackDependencyAgent const& other) = default;

CallbackDependencyAgent::CallbackDependencyAgent(CallbackDependencyAgent&& other) noexcept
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
  // The changed parameters are used where the change holds them, up to the
  // first announcement (see ChangeWalk).
  std::vector<ParameterPath const*> const exprParams =
      findExprParams(data, change.changedParameters());
  kernel::logging::Logger(kLogLevel)
      << "In CallbackDependencyAgent::doExecute, exprParams: " << std::endl;
  ChangeWalk::Objects objects = ChangeWalk::objectsOf(exprParams);
  ChangeWalk::notifyChanges(*this, objects, data);
  callbackPool.clearNewCallbackNames();
}

void CallbackDependencyAgent::notifyChange(std::string const& callbackName,
                                           IModelData const& data) {
  NodeInfo const info(kCallbackNodeType, callbackName);
  nodeRegistry.addNode(std::make_pair(std::string(kCallbackNodeType), callbackName), info,
                       [&](bool existing) -> std::shared_ptr<IUpdateable> {
                         // A stored node stays, so a fresh one would be dropped:
                         // node creation's calls are made without building it.
                         IUpdateable* const node =
                             callbackSource.createNode(info, existing ? nullptr : &data);
                         if (node == nullptr)
                           return nullptr;
                         return std::shared_ptr<IUpdateable>(node);
                       });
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
  ChangeWalk::Objects objects = ChangeWalk::objectsOf(exprParams);
  ChangeWalk::notifyChanges(*this, objects, data);
}

void CallbackDependencyAgent::notifyChanges(std::unordered_set<ObjectPath> const& objects,
                                            IModelData const& data) {
  ChangeWalk::Objects kept = ChangeWalk::objectsOf(objects);
  ChangeWalk::notifyChanges(*this, kept, data);
}

void CallbackDependencyAgent::notifyChanges(std::vector<std::string> const& callbackNames,
                                            IModelData const& data) {
  for (std::string const& name : callbackNames)
    notifyChange(name, data);
}

void CallbackDependencyAgent::notifyChangesForExistingCallbacks(
    std::unordered_set<ObjectPath> const& objects, IModelData const& data) {
  ChangeWalk::notifyChangesForExistingCallbacks(*this, objects, data);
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
    ChangeWalk::notifyChangesForNewCallbacks(*this, object, data);
  }
}

void CallbackDependencyAgent::notifyChangesForNewCallbacks(ObjectPath const& object,
                                                           IModelData const& data) {
  ChangeWalk::notifyChangesForNewCallbacks(*this, object, data);
}

void CallbackDependencyAgent::storeExprObjects(std::unordered_set<ObjectPath> const& objects) {
  exprObjects.insert(objects.begin(), objects.end());
}
