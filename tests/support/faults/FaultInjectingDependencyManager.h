#ifndef VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_DEPENDENCY_MANAGER_H_
#define VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_DEPENDENCY_MANAGER_H_

#include <string>

#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "inmemory/PropagatingDependencyManager.h"
#include "support/faults/FaultPlan.h"

// The in-memory host's propagating dependency manager, reporting
// registrations and node announcements to a FaultPlan before it records
// them; a call that throws records nothing. Its propagation pass calls the
// nodes it fetches, so their calls into the host meet the plan as well. The
// plan outlives the manager.
class FaultInjectingDependencyManager : public PropagatingDependencyManager {
 public:
  explicit FaultInjectingDependencyManager(FaultPlan& plan) : plan_(plan) {}

  void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source) override {
    plan_.enter(HostOp::kRegisterObjectSource, nodeType);
    PropagatingDependencyManager::registerObjectSource(nodeType, source);
  }

  void nodeChanged(bool existing, NodeInfo const& info) override {
    plan_.enter(HostOp::kNodeChanged, info.name());
    PropagatingDependencyManager::nodeChanged(existing, info);
  }

 private:
  FaultPlan& plan_;
};

#endif  // VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_DEPENDENCY_MANAGER_H_
