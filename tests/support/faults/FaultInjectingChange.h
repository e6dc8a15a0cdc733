#ifndef VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_CHANGE_H_
#define VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_CHANGE_H_

#include <unordered_set>
#include <utility>

#include "host/IModelChange.h"
#include "host/ParameterPath.h"
#include "support/faults/FaultPlan.h"

// A model change that reports changedParameters() to a FaultPlan before it
// answers. The plan outlives the change.
class FaultInjectingChange : public IModelChange {
 public:
  FaultInjectingChange(std::unordered_set<ParameterPath> changed, FaultPlan& plan)
      : changed_(std::move(changed)), plan_(plan) {}

  std::unordered_set<ParameterPath> const& changedParameters() const override {
    plan_.enter(HostOp::kChangedParameters, "");
    return changed_;
  }

 private:
  std::unordered_set<ParameterPath> changed_;
  FaultPlan& plan_;
};

#endif  // VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_CHANGE_H_
