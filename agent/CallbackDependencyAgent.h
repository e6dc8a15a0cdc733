#ifndef VORN_AGENT_CALLBACK_DEPENDENCY_AGENT_H_
#define VORN_AGENT_CALLBACK_DEPENDENCY_AGENT_H_

#include <string>
#include <unordered_set>
#include <vector>

#include "VornCallbackAgentsExport.h"
#include "agent/NodeRegistry.h"
#include "host/AspectMatchedAgent.h"
#include "host/CallbackPool.h"
#include "host/IModel.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/INodeListener.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/ModelAspect.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"
#include "updateable/UpdateableCallbackSource.h"

/// The "CallbackDependency" agent. Towards the model host it is an agent that
/// every change reaches: it finds the callbacks that the changed expression
/// parameters concern and announces a "CBCK" node for each to its listener.
/// Towards the dependency manager it is the source of those nodes.
///
/// The agent refers to the pool and the listener and owns neither; both must
/// outlive it. It owns its nodes: a node pointer it hands out stays valid
/// until the agent, and every copy sharing the node, is destroyed. The
/// destructor tells nobody, so the host stops using the node pointers and
/// the source registration first. Not thread-safe: even lookups change the
/// registry.
class VORN_CALLBACK_AGENTS_EXPORT CallbackDependencyAgent : public IUpdateableObjectSource,
                                                            public AspectMatchedAgent {
 public:
  /// An agent that tells `listener` about its nodes, asks `pool` for
  /// callbacks and builds nodes with a copy of `source`.
  CallbackDependencyAgent(INodeListener& listener, CallbackPool& pool,
                          UpdateableCallbackSource const& source);

  /// Refers to the same pool and listener, copies the remembered objects, and
  /// shares every node stored so far; afterwards the two store apart.
  CallbackDependencyAgent(CallbackDependencyAgent const& other);

  /// Takes over the remembered objects and every node, leaving `other` with
  /// none of either. Allocates nothing.
  CallbackDependencyAgent(CallbackDependencyAgent&& other) noexcept;

  CallbackDependencyAgent& operator=(CallbackDependencyAgent const&) = delete;
  CallbackDependencyAgent& operator=(CallbackDependencyAgent&&) = delete;

  ~CallbackDependencyAgent() override;

  /// The whole model: every change reaches doExecute().
  ModelAspect aspect() const override;

  /// The node stored for `info`, or null; never builds one. The agent keeps
  /// ownership. Makes an empty registry entry for an unknown `info`.
  IUpdateable* createUpdateableObject(NodeInfo const& info) override;

  /// Handles one change. Keeps the changed parameters whose value holds an
  /// expression; for each of their objects announces the callbacks that the
  /// pool lists for the object's type; remembers those objects for good; for
  /// every remembered object announces the callbacks that the pool lists as
  /// new; last tells the pool that no callback is new any more. Writes four
  /// kinds of log line at level 5. `model` is not used.
  ///
  /// Catches nothing. After an exception, the pool's new callbacks stay new;
  /// the change's objects are remembered only if the exception came after
  /// the existing callbacks were handled; nodes and announcements made before
  /// it stand.
  void doExecute(IModelData const& data, IModel& model, IModelChange const& change) override;

 private:
  friend class CallbackDependencyAgentTestPeer;
  // The walk over one change's objects, which doExecute() and the change
  // operations share (CallbackDependencyAgent.cpp).
  friend class ChangeWalk;

  /// Announces the node of the callback `callbackName`: builds and stores a
  /// fresh node unless one is stored for it already, and tells the listener.
  /// When one is stored, the fresh node would be dropped, so only the calls
  /// that node creation makes are made (UpdateableCallbackSource::createNode).
  void notifyChange(std::string const& callbackName, IModelData const& data);

  std::vector<std::string> getCallbackNamesForAspect(ModelAspect const& aspect);
  std::vector<std::string> getNewCallbackNamesForAspect(ModelAspect const& aspect);

  void notifyChanges(std::unordered_set<ParameterPath> const& exprParams, IModelData const& data);
  void notifyChanges(std::unordered_set<ObjectPath> const& objects, IModelData const& data);
  void notifyChanges(std::vector<std::string> const& callbackNames, IModelData const& data);
  void notifyChangesForExistingCallbacks(std::unordered_set<ObjectPath> const& objects,
                                         IModelData const& data);
  void notifyChangesForExistingCallbacks(ObjectPath const& object, IModelData const& data);
  void notifyChangesForNewCallbacks(std::unordered_set<ObjectPath> const& objects,
                                    IModelData const& data);
  void notifyChangesForNewCallbacks(IModelData const& data);
  void notifyChangesForNewCallbacks(ObjectPath const& object, IModelData const& data);
  void storeExprObjects(std::unordered_set<ObjectPath> const& objects);

  CallbackPool& callbackPool;
  UpdateableCallbackSource callbackSource;
  ModelAspect modelAspect;
  std::unordered_set<ObjectPath> exprObjects;
  NodeRegistry nodeRegistry;
};

#endif  // VORN_AGENT_CALLBACK_DEPENDENCY_AGENT_H_
