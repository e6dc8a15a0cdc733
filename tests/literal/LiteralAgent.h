#ifndef VORN_TESTS_LITERAL_LITERAL_AGENT_H_
#define VORN_TESTS_LITERAL_LITERAL_AGENT_H_

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/AspectMatchedAgent.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IBasicRules.h"
#include "host/IModel.h"
#include "host/IModelAgent.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/INodeListener.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/IUpdateableObjectSource.h"
#include "host/ModelAspect.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "host/UpdateStatus.h"
#include "model/ObjectPath.h"

// A plain second account of the "CallbackDependency" agent and its "CBCK"
// nodes, as a host sees them: every call into the host, with its arguments,
// in the order a host observes. It is written step by step as the agent's
// operations are described, makes every copy, set and lookup they make, and
// shares no code with the plug-in: it reads the model through the host's
// interfaces with visitors of its own. Tests run it beside the plug-in on
// the same hosts and compare what the hosts saw.
namespace literal {

// The order in which the agent walks a set of paths. The standard library's
// sets fix none, and a host sees it twice: in the order of the per-object
// rounds (a log line and that object's announcements), and in which of
// several equal paths with different rootTexts a set keeps (the one
// inserted first). By default each set is walked in its own order; a test
// that follows another walk of the same sets overrides it.
class WalkOrder {
 public:
  enum class Loop { kExistingCallbacks, kNewCallbacks };

  virtual ~WalkOrder() = default;

  // The members of `exprParams` in the order their objects are inserted into
  // the set of the change's objects.
  virtual std::vector<ParameterPath const*> insertion(
      std::unordered_set<ParameterPath> const& exprParams);

  // The members of `objects` in the order of their rounds in `loop`.
  virtual std::vector<ObjectPath const*> rounds(std::unordered_set<ObjectPath> const& objects,
                                                Loop loop);
};

// The "CBCK" node of one callback. It refers to the callback, the rules,
// the model data of the change that built it and the pool, which outlive it.
class UpdateableCallback : public IUpdateable {
 public:
  UpdateableCallback(CallbackAgent& callback, IBasicRules const& rules,
                     IModelData const& modelData, CallbackPool const& pool);

  // Marks the callback pending; code 1, no message.
  UpdateStatus update() override;

  // Discovers the parents afresh, keeps them as the stored list and returns
  // them (the plug-in's choice of when the stored list is filled).
  std::vector<NodeInfo> findParents() const override;

  void collect(IUpdateableInfoCollector& collector) override;
  std::string debugInfo() const override;

 private:
  void doFindParents(std::vector<NodeInfo>& foundParents) const;
  void pathsWithExpressions(ObjectPath const& object, std::vector<ParameterPath>& paths) const;

  CallbackAgent& callbackAgent;
  [[maybe_unused]] IBasicRules const& rules;  // kept, never used by the node
  IModelData const& modelData;
  mutable std::vector<NodeInfo> parents;
  [[maybe_unused]] CallbackPool const& callbackPool;  // kept, never used by the node
};

// The objects `pattern` designates, found level by level from the root.
std::vector<ObjectPath> resolveObjectPattern(IModelData const& modelData,
                                             ObjectPath const& pattern);

// Makes the nodes: a new UpdateableCallback, owned by the caller, for a
// "CBCK" info whose callback the pool holds; else null. A std::runtime_error
// while the node is made gives null as well.
class UpdateableCallbackSource {
 public:
  UpdateableCallbackSource(CallbackPool const& pool, IBasicRules const& rules);

  IUpdateable* createUpdateableObject(NodeInfo const& info, IModelData const& modelData);

 private:
  IUpdateable* makeUpdateableCallback(std::string const& name, IModelData const& modelData);

  CallbackPool const& callbackPool;
  IBasicRules const& rules;
};

// The nodes by (type, name) and the listener told of each announcement.
class NodeRegistry {
 public:
  explicit NodeRegistry(INodeListener& listener);

  IUpdateable* getNode(NodeInfo const& info);
  void addNode(NodeInfo const& info, std::shared_ptr<IUpdateable> const& node);

 private:
  std::map<std::pair<std::string, std::string>, std::shared_ptr<IUpdateable>> nodes;
  INodeListener& listener;
};

// The agent. `walkOrder`, when given, decides the order of its walks over
// sets and must outlive the agent; the listener and the pool as well.
class CallbackDependencyAgent : public IUpdateableObjectSource, public AspectMatchedAgent {
 public:
  CallbackDependencyAgent(INodeListener& listener, CallbackPool& pool,
                          UpdateableCallbackSource const& source, WalkOrder* walkOrder = nullptr);

  ModelAspect aspect() const override;
  IUpdateable* createUpdateableObject(NodeInfo const& info) override;
  void doExecute(IModelData const& data, IModel& model, IModelChange const& change) override;

 private:
  void notifyChange(std::string const& callbackName, IModelData const& data);
  std::vector<std::string> getCallbackNamesForAspect(ModelAspect const& aspect);
  std::vector<std::string> getNewCallbackNamesForAspect(ModelAspect const& aspect);

  void notifyChanges(std::unordered_set<ParameterPath> const& exprParams, IModelData const& data);
  void notifyChanges(std::vector<std::string> const& callbackNames, IModelData const& data);
  void notifyChangesForExistingCallbacks(std::unordered_set<ObjectPath> const& objects,
                                         IModelData const& data);
  void notifyChangesForExistingCallbacks(ObjectPath const& object, IModelData const& data);
  void notifyChangesForNewCallbacks(IModelData const& data);
  void notifyChangesForNewCallbacks(ObjectPath const& object, IModelData const& data);
  void storeExprObjects(std::unordered_set<ObjectPath> const& objects);

  CallbackPool& callbackPool;
  UpdateableCallbackSource callbackSource;
  ModelAspect modelAspect;
  std::unordered_set<ObjectPath> exprObjects;
  NodeRegistry nodeRegistry;
  WalkOrder defaultOrder_;
  WalkOrder& walkOrder_;
};

// What the factory's "CallbackDependency" generator does: a new agent,
// registered with `manager` as the source of "CBCK" nodes, owned by the
// caller. If the registration throws, the agent is deleted first.
IModelAgent* createAgent(IBasicRules const& rules, DependencyManager& manager, CallbackPool& pool,
                         WalkOrder* walkOrder = nullptr);

}  // namespace literal

#endif  // VORN_TESTS_LITERAL_LITERAL_AGENT_H_
