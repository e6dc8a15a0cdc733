/*
 * Fills a reference host with objects and callbacks, brings the agent to its steady state, and
 * then runs one prepared change either through the agent or through hand-written loops that make
 * the matching host calls. The constructor must handle the expression change before it copies the
 * agent's nodes into registry_, because the agent builds nodes only while announcing. The plain
 * baseline reads prepared object lists, whereas the fair one derives its objects from the change
 * and uses remembered_ and registry_ as its own counterparts of the agent's state. Announcements
 * from all of them end in manager_.
 */
#include "ChangeWorkload.h"

#include <functional>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "FindExpression.h"
#include "host/CallbackAgent.h"
#include "host/Logger.h"
#include "host/ModelAspect.h"
#include "host/NodeInfo.h"
#include "host/ObjectPathOutput.h"
#include "host/ParameterPath.h"
#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/Expression.h"
#include "model/ModelEntryT.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"
#include "model/visitObject.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

constexpr int kLogLevel = 5;
char const* const kTypes[] = {"Pump", "Valve", "Tank", "Pipe"};
// Must equal the length of kTypes, since `i % kTypeCount` indexes that array.
constexpr int kTypeCount = 4;
// Longer than the short-string buffer, as expressions usually are, so that
// copying a value costs what it costs in a real model.
char const* const kExpression = "ref.speed * 0.5 + offset";

// Hash and equality of the path a pointer designates.
struct PathHash {
  std::size_t operator()(ObjectPath const* path) const { return std::hash<ObjectPath>()(*path); }
};
struct SamePath {
  bool operator()(ObjectPath const* a, ObjectPath const* b) const { return *a == *b; }
};

}  // namespace

ChangeWorkload::ChangeWorkload(Shape const& shape)
    : host_(manager_),
      agent_(dynamic_cast<CallbackDependencyAgent&>(host_.agent())),
      callbacksPerType_(shape.callbacksPerType) {
  ModelChange everyExpression;
  for (int i = 0; i < shape.objects; ++i) {
    // Objects are grouped by the hundred and types rotate: i = 205 gives "/Plant:p2/Valve:u205",
    // because 205 / 100 is 2 and 205 % 4 is 1.
    ObjectPath const object("/Plant:p" + std::to_string(i / 100) + "/" + kTypes[i % kTypeCount] +
                            ":u" + std::to_string(i));
    for (int e = 0; e < shape.exprParamsPerObject; ++e) {
      ParameterPath const parameter(object, "e" + std::to_string(e));
      host_.loadParameter(parameter, RealParameter(Expression{kExpression}));
      everyExpression.add(parameter);
    }
    host_.loadParameter(ParameterPath(object, "flow"), RealParameter(1.5));
    host_.loadParameter(ParameterPath(object, "label"), StringParameter("unit"));
    object.getHash();
    objects_.push_back(object);
  }
  // With callbacksPerType 2 this adds eight callbacks, "PumpWatcher0" to "PipeWatcher1". The loop
  // after doExecute() rebuilds the same names to find their nodes, so both must spell them alike.
  for (char const* type : kTypes) {
    for (int k = 0; k < shape.callbacksPerType; ++k) {
      host_.addCallback(std::make_shared<CallbackAgent>(
          std::string(type) + "Watcher" + std::to_string(k),
          std::vector<ObjectPath>{ObjectPath(std::string("/Plant:Plant/") + type + ":" + type)},
          std::vector<std::string>{type}));
    }
  }
  // Has to come after the callbacks are added and before the lookups below:
  // createUpdateableObject() never builds a node, so it would return null for each name. A type
  // that no object has, as with fewer than four objects, still gets null here.
  agent_.doExecute(host_.model(), host_.model(), everyExpression);
  remembered_.insert(objects_.begin(), objects_.end());
  for (char const* type : kTypes) {
    for (int k = 0; k < shape.callbacksPerType; ++k) {
      std::string const name = std::string(type) + "Watcher" + std::to_string(k);
      // The agent keeps ownership; the registry only points at its node.
      registry_[{"CBCK", name}] = std::shared_ptr<IUpdateable>(
          agent_.createUpdateableObject(NodeInfo("CBCK", name)), [](IUpdateable*) {});
    }
  }
  if (shape.changeExpressions) {
    change_ = everyExpression;
    changedObjects_ = objects_;
  } else {
    // "flow" holds 1.5 and no expression, so changedObjects_ stays empty and no existing callback
    // is announced. front() needs at least one object in the shape.
    change_.add(ParameterPath(objects_.front(), "flow"));
  }
}

void ChangeWorkload::executeLibrary() {
  agent_.doExecute(host_.model(), host_.model(), change_);
}

void ChangeWorkload::executeBaseline() {
  using Visitor = StateApplyable<FindExpression, 0, AcceptAny<Entry>>;
  kernel::logging::Logger(kLogLevel) << "CallbackDependencyAgent::doExecute" << std::endl;
  // Only the cost of the visits matters here: `found` is dropped, and the objects come from
  // changedObjects_ instead.
  for (ParameterPath const& parameter : change_.changedParameters()) {
    bool found = false;
    visitObject(
        host_.model(), parameter.getObjectPath(),
        Applyable<Entry>(Visitor(FindExpression(parameter.getName(), &found), AcceptAny<Entry>())));
  }
  kernel::logging::Logger(kLogLevel)
      << "In CallbackDependencyAgent::doExecute, exprParams: " << std::endl;
  for (ObjectPath const& object : changedObjects_) {
    kernel::logging::Logger(kLogLevel)
        << "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: "
        << object << std::endl;
    for (std::string const& name :
         host_.pool().getCallbackNamesWithAspect(ModelAspect(object.type())))
      announceDirectly(name);
  }
  // Once setup has cleared the new names, this loop normally costs one log line and one pool query
  // per object and announces nothing.
  for (ObjectPath const& object : objects_) {
    kernel::logging::Logger(kLogLevel)
        << "In CallbackDependencyAgent::notifyChangesForNewCallbacks, notifying changes for: "
        << object << std::endl;
    for (std::string const& name :
         host_.pool().getNewCallbackNamesWithAspect(ModelAspect(object.type())))
      announceDirectly(name);
  }
  host_.pool().clearNewCallbackNames();
}

void ChangeWorkload::executeFairBaseline() {
  using Visitor = StateApplyable<FindExpression, 0, AcceptAny<Entry>>;
  kernel::logging::Logger(kLogLevel) << "CallbackDependencyAgent::doExecute" << std::endl;
  std::unordered_set<ParameterPath> const& changed = change_.changedParameters();
  std::vector<ParameterPath const*> exprParams;
  exprParams.reserve(changed.size());
  for (ParameterPath const& parameter : changed) {
    bool found = false;
    visitObject(
        host_.model(), parameter.getObjectPath(),
        Applyable<Entry>(Visitor(FindExpression(parameter.getName(), &found), AcceptAny<Entry>())));
    if (found)
      exprParams.push_back(&parameter);
  }
  kernel::logging::Logger(kLogLevel)
      << "In CallbackDependencyAgent::doExecute, exprParams: " << std::endl;
  // Each object once, keyed where the change holds it; the change is read
  // only up to the first announcement, so each object is then taken from
  // the remembered set or copied before the first one.
  std::unordered_map<ObjectPath const*, ObjectPath const*, PathHash, SamePath> objects;
  objects.reserve(exprParams.size());
  for (ParameterPath const* parameter : exprParams) {
    ObjectPath const* const object = &parameter->getObjectPath();
    // Parameters of one object compare equal through SamePath even at different addresses, so ten
    // objects with three expression parameters each make thirty attempts and leave ten entries.
    objects.try_emplace(object, object);
  }
  std::vector<ObjectPath const*> unremembered;
  for (auto& [inChange, kept] : objects) {
    auto const found = remembered_.find(*inChange);
    // Pointers to set elements survive later insertions, even a rehash, so `kept` remains usable.
    if (found != remembered_.end())
      kept = &*found;
    else
      unremembered.push_back(inChange);
  }
  std::vector<ObjectPath> copies;
  // Reserving the full count keeps push_back() from reallocating, which would leave the pointers
  // taken from copies.back() dangling.
  copies.reserve(unremembered.size());
  for (ObjectPath const* object : unremembered) {
    copies.push_back(*object);
    // The key is already present, so this overwrites the value and inserts nothing.
    objects[object] = &copies.back();
  }
  for (auto const& object : objects) {
    kernel::logging::Logger(kLogLevel)
        << "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: "
        << *object.second << std::endl;
    for (std::string const& name :
         host_.pool().getCallbackNamesWithAspect(ModelAspect(object.second->type())))
      announceFairly(name);
  }
  // Moving the copies must wait until the existing callbacks are done, because values in `objects`
  // point into `copies`. It must precede the next loop, so that newly remembered objects are
  // walked too.
  for (ObjectPath& copy : copies)
    remembered_.insert(std::move(copy));
  for (ObjectPath const& object : remembered_) {
    kernel::logging::Logger(kLogLevel)
        << "In CallbackDependencyAgent::notifyChangesForNewCallbacks, notifying changes for: "
        << object << std::endl;
    for (std::string const& name :
         host_.pool().getNewCallbackNamesWithAspect(ModelAspect(object.type())))
      announceFairly(name);
  }
  host_.pool().clearNewCallbackNames();
}

void ChangeWorkload::announceFairly(std::string const& callbackName) {
  NodeInfo const info("CBCK", callbackName);
  auto const entry = registry_.find({"CBCK", callbackName});
  // An entry holding a null node counts as not existing, the same rule NodeRegistry applies.
  bool const existing = entry != registry_.end() && entry->second != nullptr;
  // The reads and the lookup that node creation makes.
  if (info.type() == "CBCK")
    host_.pool().getCallback(info.name());
  manager_.nodeChanged(existing, info);
}

void ChangeWorkload::announceDirectly(std::string const& callbackName) {
  // The pool lookup also supplies `existing`, without consulting a registry. The two agree only
  // while each announced callback already has its node, which setup arranges for the types that
  // have an object with an expression.
  bool const known = host_.pool().getCallback(callbackName) != nullptr;
  manager_.nodeChanged(known, NodeInfo("CBCK", callbackName));
}
