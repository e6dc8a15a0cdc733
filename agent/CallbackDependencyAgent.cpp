#include "agent/CallbackDependencyAgent.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

#include "host/Logger.h"
#include "host/NodeTypes.h"
#include "host/ObjectPathOutput.h"
#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"
#include "model/hasExpression.h"
#include "model/visitObject.h"
#include "updateable/NodeCreationReplay.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

constexpr int kLogLevel = 5;

// The parameter lookup of a changed parameter and its expression test in
// one: for each presented entry that has a parameter named `name`, sets
// *held to whether its value holds an expression, so the last entry with the
// name wins and an entry without it leaves *held as it was. It finds the
// parameter through the entry's map, so a lookup costs log P in an object of
// P parameters, and tests the value where the host lends it instead of
// copying it.
class ExpressionTest {
 public:
  ExpressionTest(std::string const& parameterName, bool* result)
      : name(parameterName), held(result) {}

  void operator()(Entry const& entry) const {
    auto const parameter = entry.parameters.find(name);
    if (parameter != entry.parameters.end())
      *held = hasExpression(parameter->second);
  }

 private:
  std::string const& name;
  bool* held;
};

// The members of `changed` whose current value holds an expression, in the
// set's order, as pointers into `changed`. Each member costs one visit of
// its object.
std::vector<ParameterPath const*> findExprParams(IModelData const& data,
                                                 std::unordered_set<ParameterPath> const& changed) {
  using Visitor = StateApplyable<ExpressionTest, kOwnEntrySelector, AcceptAny<Entry>>;
  std::vector<ParameterPath const*> exprParams;
  exprParams.reserve(changed.size());
  for (ParameterPath const& parameter : changed) {
    bool held = false;
    visitObject(
        data, parameter.getObjectPath(),
        Applyable<Entry>(Visitor(ExpressionTest(parameter.getName(), &held), AcceptAny<Entry>())));
    if (held)
      exprParams.push_back(&parameter);
  }
  return exprParams;
}

// Hash and equality of the ObjectPath that a pointer designates, so that a
// set of pointers holds each object once, as a set of paths would.
struct PathHash {
  std::size_t operator()(ObjectPath const* path) const { return std::hash<ObjectPath>()(*path); }
};
struct SamePath {
  bool operator()(ObjectPath const* a, ObjectPath const* b) const { return *a == *b; }
};
using ObjectSet = std::unordered_set<ObjectPath const*, PathHash, SamePath>;

// The objects of `exprParams`, each once, as pointers into the parameters.
ObjectSet objectsOf(std::vector<ParameterPath const*> const& exprParams) {
  ObjectSet objects;
  objects.reserve(exprParams.size());
  for (ParameterPath const* parameter : exprParams)
    objects.insert(&parameter->getObjectPath());
  return objects;
}

}  // namespace

// Announces the node of one callback from the registry's entry for it.
// When the entry holds a node, the node that creation would build would be
// dropped at once, so only the calls of node creation are made; otherwise
// the fresh node is built and stored. Either way the listener hears
// nodeChanged() once, after the registry has been updated.
class CallbackAnnouncement {
 public:
  static void announce(NodeRegistry& registry, UpdateableCallbackSource& source,
                       std::string const& callbackName, IModelData const& data) {
    NodeInfo const info(kCallbackNodeType, callbackName);
    std::pair<std::string, std::string> key(kCallbackNodeType, callbackName);
    auto const slot = registry.nodes.lower_bound(key);
    bool existing = slot != registry.nodes.end() && slot->first == key && slot->second;
    if (existing) {
      NodeCreationReplay::replay(source, info);
    } else {
      std::shared_ptr<IUpdateable> node(source.createUpdateableObject(info, data));
      // Looked up again: node creation calls the host, which may have made
      // the entry meanwhile.
      std::shared_ptr<IUpdateable>& stored =
          registry.nodes.emplace_hint(slot, std::move(key), nullptr)->second;
      existing = stored != nullptr;
      if (!existing)
        stored = std::move(node);
    }
    registry.listener.nodeChanged(existing, info);
  }
};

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
  // The change's parameters and their objects are used where the change
  // holds them; only an object not remembered yet is copied, into
  // exprObjects.
  std::vector<ParameterPath const*> const exprParams =
      findExprParams(data, change.changedParameters());
  kernel::logging::Logger(kLogLevel)
      << "In CallbackDependencyAgent::doExecute, exprParams: " << std::endl;
  ObjectSet const objects = objectsOf(exprParams);
  for (ObjectPath const* object : objects) {
    kernel::logging::Logger(kLogLevel)
        << "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: "
        << *object << std::endl;
    notifyChangesForExistingCallbacks(*object, data);
  }
  for (ObjectPath const* object : objects)
    exprObjects.insert(*object);
  notifyChangesForNewCallbacks(data);
  callbackPool.clearNewCallbackNames();
}

void CallbackDependencyAgent::notifyChange(std::string const& callbackName,
                                           IModelData const& data) {
  CallbackAnnouncement::announce(nodeRegistry, callbackSource, callbackName, data);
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
