/*
 * Announces the callbacks touched by a model change as nodes, and lets a node find its parents
 * among the parameters that hold expressions. CallbackDependencyAgent::doExecute reduces the
 * change to the objects whose changed parameters hold expressions, asks the pool for callback
 * names by each object's type text, and hands a node per name to NodeRegistry, which tells the
 * listener. Existing callbacks come first; the objects then join exprObjects, kept from change to
 * change, which the round for new callbacks walks. Both the agent and the nodes' findParents read
 * the model through visitObject.
 */
#include "literal/LiteralAgent.h"

#include <boost/variant.hpp>
#include <sstream>
#include <stdexcept>

#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "host/Logger.h"
#include "host/ObjectPathOutput.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"

namespace literal {

namespace {

using Entry = ModelEntryT<ParameterValue>;

constexpr int kLogLevel = 5;
constexpr char kCallbackNode[] = "CBCK";
constexpr char kExpressionNode[] = "EXRF";
// The selectors asked of the host: 0 presents the object's own entry, 3 the entries below it.
constexpr int kOwnEntry = 0;
constexpr int kEntriesBelow = 3;

// What the host calls for each entry it presents. It answers false, which
// asks nothing of the host.
template <class Visit>
class Visitor : public Applyable<Entry>::IApplyable {
 public:
  explicit Visitor(Visit visit) : visit_(std::move(visit)) {}

  bool apply(Entry const& entry) override {
    visit_(entry);
    return false;
  }

 private:
  Visit visit_;
};

// Fills the predicate slot of StateApplyable. Visitor does not consult it, so entries reach the
// visit unfiltered.
struct EveryEntry {
  bool operator()(Entry const&) const { return true; }
};

// The host takes a visitor as an Applyable, which is made only from a
// StateApplyable of selector N; the visitor the host calls is then ours.
template <int N, class Visit>
Applyable<Entry> applyableOf(Visit visit) {
  // Copies `visit`, because the next line moves from it. The selector set here stays, as only
  // `impl` is replaced.
  Applyable<Entry> applyable(StateApplyable<Visit, N, EveryEntry>(visit, EveryEntry()));
  applyable.impl = std::make_shared<Visitor<Visit>>(std::move(visit));
  return applyable;
}

// The three calls of a visit, holding both answers until it is over.
void visitObject(IModelData const& data, ObjectPath const& object, Applyable<Entry> applyable) {
  std::shared_ptr<IModelObject> modelObject = data.getObject(object);
  std::shared_ptr<IModelEntries> entries = modelObject->getEntries();
  // Passes a copy, so during the call the visitor has two owners: the host's argument and this
  // function's parameter.
  entries->apply(applyable);
}

template <class Alternatives>
bool isExpression(Alternatives const& alternatives) {
  // The pointer form of boost::get answers null for another alternative, where the reference form
  // would throw.
  return boost::get<Expression>(&alternatives) != nullptr;
}

// Whether a value holds an expression: a real, integer or logical value
// holding Expression, or a list (or triplet) of them with one that does.
// Texts never do.
struct HoldsExpression : boost::static_visitor<bool> {
  bool operator()(RealParameter const& value) const { return isExpression(value.value); }
  bool operator()(IntegerParameter const& value) const { return isExpression(value.value); }
  bool operator()(LogicalParameter const& value) const { return isExpression(value.value); }
  bool operator()(StringParameter const&) const { return false; }
  bool operator()(StringListParameter const&) const { return false; }

  // Takes the list kinds without an overload of their own; an exact non-template overload wins, so
  // string lists do not come here. An empty list gives false, and one expression at any position
  // gives true, whatever its text.
  template <class List>
  bool operator()(List const& list) const {
    for (auto const& element : list.values) {
      if (isExpression(element.value))
        return true;
    }
    return false;
  }
};

bool hasExpression(ParameterValue const& value) {
  return boost::apply_visitor(HoldsExpression(), value);
}

// The type text of a path: the `first` of its last level, or its rootText
// when it has none.
std::string const& typeOf(ObjectPath const& path) {
  // For /Plant:p1/Pump:a this is "Pump". The text is returned by reference, so `path` must outlive
  // its use.
  return path.getLevels().empty() ? path.getRootText() : path.getLevels().back().first;
}

// Copies into *target the value of every presented parameter called `name`
// (the host presents one entry for the object's own, so one at most).
void lookupParameterValue(IModelData const& data, ObjectPath const& object, std::string name,
                          ParameterValue* target) {
  // Without a match *target keeps what the caller put there. The loop does not stop at a match, so
  // a later one would overwrite an earlier one.
  visitObject(data, object, applyableOf<kOwnEntry>([name, target](Entry const& entry) {
                for (auto const& parameter : entry.parameters) {
                  if (parameter.first == name)
                    *target = parameter.second;
                }
              }));
}

// The changed parameters whose current value holds an expression.
std::unordered_set<ParameterPath> findExprParams(IModelData const& data,
                                                 std::unordered_set<ParameterPath> const& changed) {
  std::unordered_set<ParameterPath> result;
  for (ParameterPath const& p : changed) {
    // Made anew for each parameter: a lookup that finds nothing leaves it alone, and a shared
    // variable would then be judged by the previous parameter's value.
    ParameterValue value;
    lookupParameterValue(data, p.getObjectPath(), p.getName(), &value);
    if (hasExpression(value))
      result.insert(p);
  }
  return result;
}

}  // namespace

std::vector<ParameterPath const*> WalkOrder::insertion(
    std::unordered_set<ParameterPath> const& exprParams) {
  // The pointers lead into the caller's set, which must stay alive and unchanged while the order
  // is walked.
  std::vector<ParameterPath const*> order;
  for (ParameterPath const& p : exprParams)
    order.push_back(&p);
  return order;
}

std::vector<ObjectPath const*> WalkOrder::rounds(std::unordered_set<ObjectPath> const& objects,
                                                 Loop) {
  std::vector<ObjectPath const*> order;
  for (ObjectPath const& object : objects)
    order.push_back(&object);
  return order;
}

UpdateableCallback::UpdateableCallback(CallbackAgent& callback, IBasicRules const& rules,
                                       IModelData const& modelData, CallbackPool const& pool)
    : callbackAgent(callback), rules(rules), modelData(modelData), callbackPool(pool) {}

UpdateStatus UpdateableCallback::update() {
  callbackAgent.setPending();
  return UpdateStatus{1, ""};
}

std::vector<NodeInfo> UpdateableCallback::findParents() const {
  std::vector<NodeInfo> found;
  doFindParents(found);
  // Assigned only after discovery has finished, so an exception on the way leaves the earlier list
  // in place.
  parents = found;
  return parents;
}

void UpdateableCallback::collect(IUpdateableInfoCollector&) {}

std::string UpdateableCallback::debugInfo() const {
  std::ostringstream description;
  description << callbackAgent;
  return "UpdateableCallback wrapping CallbackAgent: " + description.str();
}

void UpdateableCallback::doFindParents(std::vector<NodeInfo>& foundParents) const {
  CallbackAgent::CallbackAspect const aspect = callbackAgent.callbackAspect();
  std::vector<ParameterPath> paths;
  // Duplicates are kept: an object designated by two patterns is visited twice, and its expression
  // parameters are listed twice.
  for (ObjectPath const& pattern : aspect.objectPatterns) {
    for (ObjectPath const& object : resolveObjectPattern(modelData, pattern))
      pathsWithExpressions(object, paths);
  }
  for (ParameterPath const& p : paths)
    foundParents.push_back(NodeInfo(kExpressionNode, p.str()));
  // The callback receives the same paths as the parents are made from, in the same order, and also
  // when there are none.
  callbackAgent.replaceAffectedExprParams(paths);
}

// The paths are made from `object`, not from the path of the host's entry.
void UpdateableCallback::pathsWithExpressions(ObjectPath const& object,
                                              std::vector<ParameterPath>& paths) const {
  // The list is captured as a pointer because the closure is copied on its way into the visitor;
  // each copy must append to the caller's vector.
  visitObject(modelData, object,
              applyableOf<kOwnEntry>([object, found = &paths](Entry const& entry) {
                for (auto const& parameter : entry.parameters) {
                  if (hasExpression(parameter.second))
                    found->push_back(ParameterPath(object, parameter.first));
                }
              }));
}

// Each level keeps, below every path found so far, the presented entries
// whose type text is the level's `second`.
std::vector<ObjectPath> resolveObjectPattern(IModelData const& modelData,
                                             ObjectPath const& pattern) {
  std::vector<ObjectPath> current = {ObjectPath({}, "")};
  std::vector<ObjectPath> result;
  if (pattern.getLevels().empty())
    return result;
  // For /x:Plant/y:Pump the first round visits the root and keeps entries of type Plant; the
  // second visits each of those and keeps entries of type Pump. The texts x and y are not looked
  // at. A level without matches leaves `current` empty, so the later levels visit nothing and the
  // result is empty.
  for (ObjectPath::Level const& level : pattern.getLevels()) {
    result.clear();
    std::string const type = level.second;
    for (ObjectPath const& path : current) {
      std::vector<ObjectPath> found;
      visitObject(modelData, path,
                  applyableOf<kEntriesBelow>([type, out = &found](Entry const& entry) {
                    if (typeOf(entry.path) == type)
                      out->push_back(entry.path);
                  }));
      result.insert(result.end(), found.begin(), found.end());
    }
    current = result;
  }
  return result;
}

UpdateableCallbackSource::UpdateableCallbackSource(CallbackPool const& pool,
                                                   IBasicRules const& rules)
    : callbackPool(pool), rules(rules) {}

IUpdateable* UpdateableCallbackSource::createUpdateableObject(NodeInfo const& info,
                                                              IModelData const& modelData) {
  // Only std::runtime_error and its subclasses turn into null; others, such as std::bad_alloc,
  // reach the caller.
  try {
    if (info.type() != kCallbackNode)
      return nullptr;
    return makeUpdateableCallback(info.name(), modelData);
  } catch (std::runtime_error const&) {
    return nullptr;
  }
}

IUpdateable* UpdateableCallbackSource::makeUpdateableCallback(std::string const& name,
                                                              IModelData const& modelData) {
  std::shared_ptr<CallbackAgent> const callback = callbackPool.getCallback(name);
  if (!callback)
    return nullptr;
  // The node keeps a plain reference, and this function's share ends on return, so another owner
  // must keep the callback alive as long as the node.
  return new UpdateableCallback(*callback, rules, modelData, callbackPool);
}

NodeRegistry::NodeRegistry(INodeListener& listener) : listener(listener) {}

IUpdateable* NodeRegistry::getNode(NodeInfo const& info) {
  // Looking up an unknown key inserts an empty entry and gives null. The registry keeps ownership
  // of the node it returns.
  return nodes[std::make_pair(info.type(), info.name())].get();
}

// An entry that holds a node keeps it; an empty one takes `node`, itself
// perhaps empty. The listener hears of it after the entry is updated.
void NodeRegistry::addNode(NodeInfo const& info, std::shared_ptr<IUpdateable> const& node) {
  std::shared_ptr<IUpdateable>& entry = nodes[std::make_pair(info.type(), info.name())];
  // Tests the pointer, not the presence of the key, since getNode leaves empty entries behind. If
  // the first announcement of a name stores a node, the listener hears false then and true at the
  // next one; if the node was empty, it hears false again.
  bool const existing = entry != nullptr;
  if (!existing)
    entry = node;
  listener.nodeChanged(existing, info);
}

// The source is copied into the agent, so the caller's may be a local, as in createAgent. The
// listener and the pool are held by reference.
CallbackDependencyAgent::CallbackDependencyAgent(INodeListener& listener, CallbackPool& pool,
                                                 UpdateableCallbackSource const& source,
                                                 WalkOrder* walkOrder)
    : callbackPool(pool),
      callbackSource(source),
      modelAspect(),
      nodeRegistry(listener),
      walkOrder_(walkOrder != nullptr ? *walkOrder : defaultOrder_) {
  modelAspect.setAll();
}

ModelAspect CallbackDependencyAgent::aspect() const {
  return modelAspect;
}

// Builds nothing despite its name: it gives the node stored by an earlier announcement, or null
// when there is none.
IUpdateable* CallbackDependencyAgent::createUpdateableObject(NodeInfo const& info) {
  return nodeRegistry.getNode(info);
}

void CallbackDependencyAgent::doExecute(IModelData const& data, IModel&,
                                        IModelChange const& change) {
  kernel::logging::Logger(kLogLevel) << "CallbackDependencyAgent::doExecute" << std::endl;
  std::unordered_set<ParameterPath> const exprParams =
      findExprParams(data, change.changedParameters());
  // The line ends at its colon: the parameters are not written.
  kernel::logging::Logger(kLogLevel)
      << "In CallbackDependencyAgent::doExecute, exprParams: " << std::endl;
  notifyChanges(exprParams, data);
  // Must follow notifyChanges, whose last round asks the pool for the new names. An exception
  // there skips this step.
  callbackPool.clearNewCallbackNames();
}

// A fresh node on every call; the registry drops it when it holds one.
void CallbackDependencyAgent::notifyChange(std::string const& callbackName,
                                           IModelData const& data) {
  NodeInfo const info(kCallbackNode, callbackName);
  // A null from the source becomes an empty pointer, which is still passed on, so the listener is
  // told of the name either way.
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
  // A set, so that two expression parameters of one object, say /Plant:p1#a and /Plant:p1#c, lead
  // to a single round.
  std::unordered_set<ObjectPath> objects;
  for (ParameterPath const* p : walkOrder_.insertion(exprParams))
    objects.insert(p->getObjectPath());
  notifyChangesForExistingCallbacks(objects, data);
  // Stored before the round for new callbacks, which walks exprObjects and would otherwise miss
  // the objects of this change.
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
  for (ObjectPath const* object : walkOrder_.rounds(objects, WalkOrder::Loop::kExistingCallbacks)) {
    kernel::logging::Logger(kLogLevel)
        << "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: "
        << *object << std::endl;
    notifyChangesForExistingCallbacks(*object, data);
  }
}

void CallbackDependencyAgent::notifyChangesForExistingCallbacks(ObjectPath const& object,
                                                                IModelData const& data) {
  // Only the type text goes into the question, so Pump:a and Pump:b get the same names, and each
  // name is announced once per object.
  ModelAspect const aspect(typeOf(object));
  notifyChanges(getCallbackNamesForAspect(aspect), data);
}

void CallbackDependencyAgent::notifyChangesForNewCallbacks(IModelData const& data) {
  // Walks the objects of earlier changes too, so a new callback can be announced by a change that
  // touches no expression. Objects are not taken out again when their expressions go.
  for (ObjectPath const* object : walkOrder_.rounds(exprObjects, WalkOrder::Loop::kNewCallbacks)) {
    kernel::logging::Logger(kLogLevel)
        << "In CallbackDependencyAgent::notifyChangesForNewCallbacks, notifying changes for: "
        << *object << std::endl;
    notifyChangesForNewCallbacks(*object, data);
  }
}

void CallbackDependencyAgent::notifyChangesForNewCallbacks(ObjectPath const& object,
                                                           IModelData const& data) {
  ModelAspect const aspect(typeOf(object));
  notifyChanges(getNewCallbackNamesForAspect(aspect), data);
}

// An object that is there already stays as it was.
void CallbackDependencyAgent::storeExprObjects(std::unordered_set<ObjectPath> const& objects) {
  for (ObjectPath const& object : objects)
    exprObjects.insert(object);
}

IModelAgent* createAgent(IBasicRules const& rules, DependencyManager& manager, CallbackPool& pool,
                         WalkOrder* walkOrder) {
  UpdateableCallbackSource const source(pool, rules);
  // Holds the agent until registration has succeeded; only then does release() pass ownership to
  // the caller.
  std::unique_ptr<CallbackDependencyAgent> agent(
      new CallbackDependencyAgent(manager, pool, source, walkOrder));
  manager.registerObjectSource(kCallbackNode, *agent);
  return agent.release();
}

}  // namespace literal
