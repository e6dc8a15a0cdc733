#ifndef VORN_INMEMORY_IN_MEMORY_HOST_ADAPTER_H_
#define VORN_INMEMORY_IN_MEMORY_HOST_ADAPTER_H_

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "conformance/HostAdapter.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/InMemoryModel.h"
#include "inmemory/PropagatingDependencyManager.h"
#include "model/ParameterValue.h"

/// The in-memory host as the conformance kit sees it: its model, its model
/// changes, the host layer's callback pool and the propagating dependency
/// manager, whose pass runManager() runs.
class InMemoryHostAdapter : public HostAdapter {
 public:
  IModelData const& makeModel(std::vector<Object> const& objects) override;
  void editModel(ParameterPath const& parameter, ParameterValue const& value) override;
  std::unique_ptr<IModelChange> makeChange(
      std::unordered_set<ParameterPath> const& parameters) override;
  CallbackPool& makePool(std::vector<std::shared_ptr<CallbackAgent>> const& callbacks) override;
  void removeCallback(std::string const& name) override;
  void addCallback(std::shared_ptr<CallbackAgent> callback) override;
  DependencyManager& makeManager() override;
  void runManager(std::vector<NodeInfo> const& changed) override;

 protected:
  /// The model that makeModel() fills and editModel() edits.
  InMemoryModel& model() { return model_; }

 private:
  InMemoryModel model_;
  CallbackPool pool_;
  PropagatingDependencyManager manager_;
};

#endif  // VORN_INMEMORY_IN_MEMORY_HOST_ADAPTER_H_
