#ifndef VORN_TESTS_PACKAGE_KIT_ADAPTER_MY_HOST_ADAPTER_H_
#define VORN_TESTS_PACKAGE_KIT_ADAPTER_MY_HOST_ADAPTER_H_

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "conformance/HostAdapter.h"
#include "factory/CallbackAgentFactory.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IBasicRules.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

// The adapter of a host of its own, on the host layer alone, as an
// integrator writes one around the host it ships: its model data keeps the
// objects by path text, and the host wires the plug-in's factory to its
// pool and manager as it is made.
class MyHostAdapter : public HostAdapter {
 public:
  MyHostAdapter();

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
  // The host's model data: every object, by its path's text.
  class Model : public IModelData {
   public:
    void add(ObjectPath const& path);
    void set(ParameterPath const& parameter, ParameterValue const& value);
    std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override;

   private:
    std::map<std::string, ModelEntryT<ParameterValue>> objects_;
  };

  class NoRules : public IBasicRules {};

  Model model_;
  CallbackPool pool_;
  DependencyManager manager_;
  NoRules rules_;
  CallbackAgentFactory factory_;
};

#endif  // VORN_TESTS_PACKAGE_KIT_ADAPTER_MY_HOST_ADAPTER_H_
