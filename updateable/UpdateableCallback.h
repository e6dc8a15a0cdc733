#ifndef VORN_UPDATEABLE_UPDATEABLE_CALLBACK_H_
#define VORN_UPDATEABLE_UPDATEABLE_CALLBACK_H_

#include <string>
#include <vector>

#include "VornCallbackAgentsExport.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/IBasicRules.h"
#include "host/IModelData.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "host/UpdateStatus.h"
#include "model/ObjectPath.h"

/// The dependency node ("CBCK") of one named callback. Updating it marks the
/// callback pending; its parents are the "EXRF" nodes of the parameters with
/// expressions in the objects that the callback's patterns designate.
///
/// The node refers to its callback, the rules, the model data and the pool
/// and owns none of them: the host keeps them alive, and the model data
/// current, while the node is in use. Not thread-safe.
class VORN_CALLBACK_AGENTS_EXPORT UpdateableCallback : public IUpdateable {
 public:
  /// A node for `callback` that reads the model through `modelData`. Its
  /// stored parents list starts empty.
  UpdateableCallback(CallbackAgent& callback, IBasicRules const& rules, IModelData const& modelData,
                     CallbackPool const& pool);

  /// Copies the references and the stored parents list.
  UpdateableCallback(UpdateableCallback const& other);

  /// Copies the references and takes over the stored parents list, leaving
  /// `other` with an empty one. Allocates nothing.
  UpdateableCallback(UpdateableCallback&& other) noexcept;

  UpdateableCallback& operator=(UpdateableCallback const&) = delete;
  UpdateableCallback& operator=(UpdateableCallback&&) = delete;

  ~UpdateableCallback() override;

  /// Marks the callback pending. Returns code 1 with an empty message.
  UpdateStatus update() override;

  /// Discovers the node's parents afresh from the model, makes them the stored
  /// parents list and returns a copy of it. A dependency manager reads a
  /// node's parents to link it, and the model changes after the node is
  /// made, so every call follows the model as it is now.
  ///
  /// Side effect: the callback receives, through replaceAffectedExprParams(),
  /// the parameters behind the parents found. If discovery throws, the stored
  /// list stays as it was and the exception passes; the callback keeps its
  /// former list when the failure comes before it is handed the new one.
  /// The stored list is refreshed by assignment, element by element, which
  /// reuses the room of its texts; when that runs out of memory,
  /// std::bad_alloc passes and the stored list may hold some of the new
  /// parents in front of some of the former ones.
  std::vector<NodeInfo> findParents() const override;

  /// Does nothing; the collector is not called.
  void collect(IUpdateableInfoCollector& collector) override;

 private:
  friend class UpdateableCallbackTestPeer;

  /// "UpdateableCallback wrapping CallbackAgent: " and the callback's own
  /// description, with nothing between or after them.
  std::string debugInfo() const override;

  /// Appends to `foundParents` one "EXRF" node, named by ParameterPath::str(),
  /// for every parameter with an expression in the objects that the
  /// callback's patterns designate: patterns in order, each resolved from the
  /// root on its own; objects in resolution order; parameters in map order.
  /// Duplicates are kept, and what `foundParents` held stays in front. Then
  /// hands the callback the whole list of those parameters, also when it is
  /// empty. Catches nothing.
  void doFindParents(std::vector<NodeInfo>& foundParents) const;

  /// Appends to `paths` the path of every parameter of `object` that holds an
  /// expression, in map order.
  void pathsWithExpressions(ObjectPath const& object, std::vector<ParameterPath>& paths) const;

  CallbackAgent& callbackAgent;
  IBasicRules const& rules;
  IModelData const& modelData;
  mutable std::vector<NodeInfo> parents;
  CallbackPool const& callbackPool;
};

#endif  // VORN_UPDATEABLE_UPDATEABLE_CALLBACK_H_
