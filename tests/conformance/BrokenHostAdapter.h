#ifndef VORN_TESTS_CONFORMANCE_BROKEN_HOST_ADAPTER_H_
#define VORN_TESTS_CONFORMANCE_BROKEN_HOST_ADAPTER_H_

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "conformance/BrokenManager.h"
#include "conformance/BrokenModelData.h"
#include "conformance/BrokenPool.h"
#include "conformance/HostAdapter.h"
#include "conformance/HostBreak.h"
#include "inmemory/InMemoryModel.h"

// The in-memory host with one promise broken: its model data, changes, pool
// and manager are the broken stand-ins, each of which breaks nothing unless
// the break concerns it. Otherwise it does what InMemoryHostAdapter does.
class BrokenHostAdapter : public HostAdapter {
 public:
  explicit BrokenHostAdapter(HostBreak broken)
      : break_(broken), data_(model_, broken), pool_(broken), manager_(broken) {}

  IModelData const& makeModel(std::vector<Object> const& objects) override;
  void editModel(ParameterPath const& parameter, ParameterValue const& value) override;
  std::unique_ptr<IModelChange> makeChange(
      std::unordered_set<ParameterPath> const& parameters) override;
  CallbackPool& makePool(std::vector<std::shared_ptr<CallbackAgent>> const& callbacks) override;
  void removeCallback(std::string const& name) override;
  void addCallback(std::shared_ptr<CallbackAgent> callback) override;
  DependencyManager& makeManager() override;
  void runManager(std::vector<NodeInfo> const& changed) override;

 private:
  HostBreak break_;
  InMemoryModel model_;
  BrokenModelData data_;
  std::unordered_set<ParameterPath> lastChange_;  // kChangesShareOneSet
  BrokenPool pool_;
  BrokenManager manager_;
};

#endif  // VORN_TESTS_CONFORMANCE_BROKEN_HOST_ADAPTER_H_
