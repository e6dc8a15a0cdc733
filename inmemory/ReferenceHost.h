#ifndef VORN_INMEMORY_REFERENCE_HOST_H_
#define VORN_INMEMORY_REFERENCE_HOST_H_

#include <cstddef>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "conformance/CheckingAgent.h"
#include "conformance/CheckingDecorators.h"
#include "conformance/HostCallMonitor.h"
#include "conformance/HostCallRecorder.h"
#include "factory/CallbackAgentFactory.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IModelAgent.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/ExpressionNodeSource.h"
#include "inmemory/InMemoryModel.h"
#include "inmemory/PropagatingDependencyManager.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

/// The in-memory host put together: one model, a callback pool, a dependency
/// manager with the model's source of "EXRF" nodes, the plug-in's factory and
/// the "CallbackDependency" agent it makes. This is the one place where those
/// parts are wired: the scenario runner, the benchmarks and the tests build
/// their host through it. Every change reaches the agent with the same model
/// data, which the agent's nodes go on reading.
///
/// Edits of parameters reach the model at once and are collected into one
/// change, which applyChange() hands to the agent and then, when the host
/// runs its own propagating manager, to a propagation pass. Callbacks are
/// added and removed at once. Not thread-safe.
///
/// With Options::recorder the decorators record every call across the
/// boundary to it instead of (or as well as) checking.
///
/// With Options::checkHost the plug-in gets the host's model data, pool and
/// manager through the checking decorators, and the host holds the agent
/// through a CheckingAgent; they watch this host keep its promises to the
/// plug-in, and the first breach they see is thrown by applyChange() as a
/// HostPromiseBreach.
class ReferenceHost {
 public:
  struct Options {
    bool checkHost = false;  // hand the plug-in the host through the checking decorators
    /// Record every call across the boundary through the decorators; null:
    /// record none. Must outlive the host.
    HostCallRecorder* recorder = nullptr;
    /// Hand the plug-in the host through the decorators even with the
    /// checks and the recording off, as a host does that can turn them on.
    bool decorate = false;
    // The most edges the own manager's graph may hold (see
    // PropagatingDependencyManager::EdgeLimitReached).
    std::size_t maxEdges = std::numeric_limits<std::size_t>::max();
  };

  /// What one applyChange() did.
  struct ChangeResult {
    std::vector<ParameterPath> changed;  // the change's parameters, in no fixed order
    std::vector<DependencyManager::Announcement> announcements;  // during execute, in order
    PropagatingDependencyManager::PassResult pass;               // empty without a pass
  };

  /// Wires the agent to a propagating dependency manager of the host's own.
  /// Throws std::runtime_error when the factory makes no "CallbackDependency"
  /// agent.
  ReferenceHost();
  explicit ReferenceHost(Options options);

  /// Wires the agent to `manager` instead, for a host that measures or
  /// records what the agent announces: applyChange() runs no pass, and the
  /// announcements are what `manager` records.
  /// REQUIRES: `manager` outlives this host.
  explicit ReferenceHost(DependencyManager& manager);
  ReferenceHost(DependencyManager& manager, Options options);

  /// Withdraws the agent and the "EXRF" source from the manager, then
  /// deletes the agent.
  ~ReferenceHost();

  ReferenceHost(ReferenceHost const&) = delete;
  ReferenceHost& operator=(ReferenceHost const&) = delete;

  /// Adds the object at `path`, and those above it, to the model; returns
  /// how many objects it added.
  std::size_t addObject(ObjectPath const& path);

  /// Removes the object at `path` with every object below it, and adds
  /// their parameters to the change being collected, as removed parameters;
  /// returns what went (see InMemoryModel::removeObject()); the reads of
  /// their expressions go too. Throws std::bad_alloc: before the model
  /// changed, it leaves everything as it was; while the parameters join the
  /// change, the model stays edited and the change may lack some of them.
  /// REQUIRES: `path` is not the root.
  InMemoryModel::Removed removeObject(ObjectPath const& path);

  /// Puts `value` into the model as part of its state before any change: the
  /// change being collected does not include it, so the agent hears nothing of
  /// it; the dependency graph can name its "EXRF" node all the same.
  /// With `reads`, the expression of `value` reads those parameters (see
  /// Expression reads below).
  void loadParameter(ParameterPath const& parameter, ParameterValue const& value,
                     std::vector<ParameterPath> const& reads = {});
  /// The same for the parameter `name` of the object at `object`, for a
  /// caller that holds the two apart: no ParameterPath is made without
  /// `reads`.
  void loadParameter(ObjectPath const& object, std::string const& name,
                     ParameterValue const& value, std::vector<ParameterPath> const& reads = {});

  /// Edits the model and adds the parameter to the change being collected.
  /// Throws std::bad_alloc, and then leaves the model and the change as they
  /// were; so do addObject() (for the model), addCallback() and
  /// removeCallback() (for the pool and the graph). loadParameter() leaves
  /// the model edited when only the "EXRF" node's refresh fails, and so do
  /// both when only taking what the expression reads fails (never without
  /// reads, given now or before).
  ///
  /// Expression reads: the host keeps, beside each value, the parameters its
  /// expression reads (`reads`; the value's Expression holds its text alone,
  /// which the host does not parse). The "EXRF" node of the parameter then
  /// depends on the "EXRF" node of each parameter read, which the host
  /// serves while an expression reads it, whether it holds an expression or
  /// not. The next applyChange() links the node to them before its pass, so
  /// that a change of a parameter read reaches, through the pass, the
  /// expressions that read it and everything below them. Writing a value or
  /// removing a parameter replaces what it reads. The reads are not checked
  /// for cycles: a caller gives none (the pass breaks one at the node first
  /// met).
  void setParameter(ParameterPath const& parameter, ParameterValue const& value,
                    std::vector<ParameterPath> const& reads = {});
  void removeParameter(ParameterPath const& parameter);

  /// Adds `callback` to the pool as a new callback. Throws
  /// std::invalid_argument when it is empty or its name was ever taken.
  /// REQUIRES: an override of callbackAspect() answers the patterns the
  /// callback was made with, which the host reads to tell which callbacks a
  /// change of the model's structure concerns (see applyChange()).
  void addCallback(std::shared_ptr<CallbackAgent> callback);

  /// Retires the callback in the pool and drops its node from the graph, so
  /// it is never marked pending again; the agent keeps its node, as it must.
  /// Throws std::invalid_argument when the pool holds no such callback.
  void removeCallback(std::string const& name);

  /// Applies the edits collected since the last call as one model change:
  /// the agent executes it, then a propagation pass (with the host's own
  /// manager) runs over the "EXRF" nodes of its parameters, told which
  /// callbacks' nodes may have other parents since the pass before: those
  /// with a pattern that can designate an object that came, or whose
  /// "EXRF" node came or went, or, once an expression reads a parameter
  /// (which keeps its node whatever it holds), one with a changed
  /// parameter. A pattern designates on this host the
  /// objects whose levels' types are the pattern's levels' types, level by
  /// level (selector 3 presents the objects directly below). So a change of
  /// expressions' texts alone asks no node for its parents again, and one of
  /// the structure asks only the callbacks it concerns; before the first
  /// pass every node is asked. A callback that came has no node before it
  /// is announced, and one that went loses its node. Throws what the
  /// agent or a node throws, and std::bad_alloc; with Options::checkHost,
  /// throws HostPromiseBreach when the host broke a promise to the plug-in.
  /// When it throws before the agent has executed the change or while it
  /// does, the edits stay collected for the next call; what the agent stored
  /// stands, and so does each "EXRF" node already brought in line with the
  /// model. When the pass throws, the change is done and the pass keeps what
  /// it documents.
  ChangeResult applyChange();

  /// The names of the callbacks in the pool that are pending, in the order
  /// they were added.
  std::vector<std::string> pendingCallbacks() const;

  /// Makes every callback in the pool not pending.
  void resetPending();

  InMemoryModel const& model() const { return model_; }
  CallbackPool const& pool() const { return pool_; }
  DependencyManager const& dependencyManager() const { return manager_; }

  /// The propagating manager, or null when the host was given a manager.
  PropagatingDependencyManager const* propagatingManager() const { return ownManager_.get(); }

  /// The agent, model and pool, for a caller that acts as the host itself:
  /// it hands the agent changes of its own making, with model() or
  /// pluginData() as the model data. Edits made through model() reach no
  /// change of this host. agent() is the agent as the host holds it (a
  /// CheckingAgent when decorated), pluginAgent() the plug-in's own.
  IModelAgent& agent() { return *agent_; }
  IModelAgent& pluginAgent();
  /// The model data as the plug-in is handed it: model(), or the decorator
  /// over it.
  IModelData const& pluginData() const;
  InMemoryModel& model() { return model_; }
  CallbackPool& pool() { return pool_; }

 private:
  /// `given` is null when the host keeps `ownManager` as its manager.
  ReferenceHost(std::unique_ptr<PropagatingDependencyManager> ownManager, DependencyManager* given,
                Options options);

  /// What the plug-in is handed: the host's own parts, or the checking
  /// decorators over them.
  DependencyManager& pluginManager();
  CallbackPool& pluginPool();

  /// Withdraws the source registered for `nodeType`, through the decorator
  /// when the plug-in registered it through one.
  void withdraw(std::string const& nodeType, IUpdateableObjectSource const& source);

  BasicRules rules_;
  InMemoryModel model_;
  CallbackPool pool_;
  std::unique_ptr<PropagatingDependencyManager> ownManager_;  // null when given a manager
  DependencyManager& manager_;
  ExpressionNodeSource expressionNodes_;
  /// The decorators; null without Options::checkHost, ::recorder or
  /// ::decorate.
  std::unique_ptr<CheckingDecorators> checking_;
  CallbackAgentFactory factory_;
  std::unique_ptr<IModelAgent> agent_;  // a CheckingAgent with Options::checkHost
  std::unordered_set<ParameterPath> changed_;
  /// Notes the object at `path` and those above it that the model lacks as
  /// come, before the model adds them. Cannot fail: without the memory to
  /// note them, the next pass asks every node (askAll_).
  void noteObjectsCome(ObjectPath const& path) noexcept;
  /// Notes that the object at `path` came, or that an "EXRF" node of one of
  /// its parameters came or went. Cannot fail, as noteObjectsCome().
  void noteStructureAt(ObjectPath const& path) noexcept;
  /// The nodes of the callbacks with a pattern that can designate an object
  /// noted since the last pass began.
  std::vector<NodeInfo> callbacksWithOtherParents() const;

  /// Whether the next propagation pass asks every node for its parents: so
  /// the first, before which the host notes nothing, and one after a note
  /// that found no memory.
  bool askAll_ = true;
  /// The type texts, level by level, of each object noted since the last
  /// propagation pass began (noteStructureAt): a callback node's parents can
  /// differ from those the pass found for it before only when one of its
  /// patterns has the types of one of them.
  std::set<std::vector<std::string>> structureChangedAt_;

  /// The parameters whose reads were given or dropped since the last
  /// applyChange(): their nodes are linked to what they read before its pass.
  std::unordered_set<ParameterPath> readsGiven_;

  /// Gives the source what the expression of `parameter` reads now. A
  /// callback's parents are the expression parameters of the objects it
  /// watches, which reads do not change, so no structure is noted.
  void setReads(ParameterPath const& parameter, std::vector<ParameterPath> const& reads);
};

#endif  // VORN_INMEMORY_REFERENCE_HOST_H_
