#ifndef VORN_CONFORMANCE_HOST_ADAPTER_H_
#define VORN_CONFORMANCE_HOST_ADAPTER_H_

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

// What a host supplies to have its promises to the plug-in checked: how to
// make its own model data, model changes, callback pool and dependency
// manager, and how to do with them what the host does while it runs. The
// checks make a fresh adapter for each promise and use each make*()
// operation at most once.
class HostAdapter {
 public:
  // One object of a model to make: its path and its parameters by name.
  struct Object {
    ObjectPath path;
    std::map<std::string, ParameterValue> parameters;
  };

  virtual ~HostAdapter() = default;

  // Model data holding `objects`, each with its parameters, in this order,
  // and the objects above them, with no parameters. The adapter keeps it
  // alive.
  virtual IModelData const& makeModel(std::vector<Object> const& objects) = 0;

  // Sets `parameter` of an object of the model made by makeModel() to
  // `value`, as the host edits its model between two changes.
  virtual void editModel(ParameterPath const& parameter, ParameterValue const& value) = 0;

  // A change of `parameters`, as the host hands one to an agent.
  virtual std::unique_ptr<IModelChange> makeChange(
      std::unordered_set<ParameterPath> const& parameters) = 0;

  // A pool holding `callbacks`, added in this order, all of them new. The
  // adapter keeps it alive.
  virtual CallbackPool& makePool(std::vector<std::shared_ptr<CallbackAgent>> const& callbacks) = 0;

  // Removes the callback called `name` from the pool made by makePool().
  virtual void removeCallback(std::string const& name) = 0;

  // Offers `callback` to the pool made by makePool(), as the host adds a
  // callback; the host may refuse it by throwing.
  virtual void addCallback(std::shared_ptr<CallbackAgent> callback) = 0;

  // A dependency manager as the host hands it to the plug-in's factory. The
  // adapter keeps it alive until it is destroyed.
  virtual DependencyManager& makeManager() = 0;

  // Does with the manager made by makeManager() what the host does after a
  // model change whose changed nodes are `changed` (on a host, the "EXRF"
  // nodes of the change's expression parameters; the kit's checks pass none
  // and only announce "CBCK" nodes): fetches each node announced to it since
  // the last run from its source (createUpdateableObject), finds its
  // parents (findParents()) and updates it (update()), with the nodes below
  // the changed ones. The checks watch what it fetches, and from which
  // source.
  virtual void runManager(std::vector<NodeInfo> const& changed) = 0;
};

#endif  // VORN_CONFORMANCE_HOST_ADAPTER_H_
