#ifndef VORN_UPDATEABLE_UPDATEABLE_CALLBACK_SOURCE_H_
#define VORN_UPDATEABLE_UPDATEABLE_CALLBACK_SOURCE_H_

#include <string>

#include "VornCallbackAgentsExport.h"
#include "host/CallbackPool.h"
#include "host/IBasicRules.h"
#include "host/IModelData.h"
#include "host/IUpdateable.h"
#include "host/NodeInfo.h"

/// Makes the "CBCK" nodes of the callbacks in one pool. A small value: it
/// refers to the pool and the rules, which outlive it and every node it makes.
class VORN_CALLBACK_AGENTS_EXPORT UpdateableCallbackSource {
 public:
  UpdateableCallbackSource(CallbackPool const& pool, IBasicRules const& rules);
  UpdateableCallbackSource(UpdateableCallbackSource const& other);
  UpdateableCallbackSource& operator=(UpdateableCallbackSource const&) = delete;
  // Defined in the library, so that the destructor stays one of the functions
  // it exports.
  // NOLINTNEXTLINE(performance-trivially-destructible)
  ~UpdateableCallbackSource();

  /// A new UpdateableCallback for the callback named info.name(), reading the
  /// model through `modelData`; the caller owns it and deletes it through
  /// IUpdateable. Null when info.type() is not exactly "CBCK" (the name is
  /// then not read), or when the pool holds no callback of that name.
  ///
  /// A std::runtime_error, or an exception derived from it, thrown while the
  /// node is made (by `info`, the pool or the node's construction) yields null
  /// and nothing stays allocated. Any other exception, std::bad_alloc among
  /// them, passes to the caller.
  IUpdateable* createUpdateableObject(NodeInfo const& info, IModelData const& modelData);

 private:
  // Announces callback nodes through createNode().
  friend class CallbackDependencyAgent;

  // Node creation for `info`, the one home of its host calls and its
  // handler: info.type(); for a "CBCK" info, info.name() and the pool's
  // getCallback(). With `modelData` the node is built on it and returned, as
  // createUpdateableObject() says. Without it the caller would drop the node
  // at once, so none is built: the callback found is released again and the
  // result is null. A std::runtime_error (or a class derived from it) from
  // any of these calls or from the node's construction yields null; any
  // other exception passes to the caller.
  VORN_CALLBACK_AGENTS_NO_EXPORT IUpdateable* createNode(NodeInfo const& info,
                                                         IModelData const* modelData);

  IUpdateable* makeUpdateableCallback(std::string const& name, IModelData const& modelData);

  CallbackPool const& callbackPool;
  IBasicRules const& rules;
};

#endif  // VORN_UPDATEABLE_UPDATEABLE_CALLBACK_SOURCE_H_
