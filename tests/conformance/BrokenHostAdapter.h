#ifndef VORN_TESTS_CONFORMANCE_BROKEN_HOST_ADAPTER_H_
#define VORN_TESTS_CONFORMANCE_BROKEN_HOST_ADAPTER_H_

#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "conformance/BrokenManager.h"
#include "conformance/BrokenModelData.h"
#include "conformance/BrokenPool.h"
#include "conformance/HostBreak.h"
#include "inmemory/InMemoryHostAdapter.h"

// The in-memory host with one promise broken: the model data it hands out,
// its changes, pool and manager are the broken stand-ins, each of which
// breaks nothing unless the break concerns it. The model itself is
// InMemoryHostAdapter's.
class BrokenHostAdapter : public InMemoryHostAdapter {
 public:
  explicit BrokenHostAdapter(HostBreak broken)
      : break_(broken), data_(model(), broken), pool_(broken), manager_(broken, &changeSets_) {}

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
  BrokenModelData data_;
  // kFreesModelDataOnEdit: the model data handed out last, a view of data_.
  std::unique_ptr<IModelData> view_;
  std::unordered_set<ParameterPath> lastChange_;  // kChangesShareOneSet
  // kRewritesSetInNodeChanged: the set of each change made, the last one last.
  std::deque<std::unordered_set<ParameterPath>> changeSets_;
  BrokenPool pool_;
  BrokenManager manager_;
};

#endif  // VORN_TESTS_CONFORMANCE_BROKEN_HOST_ADAPTER_H_
