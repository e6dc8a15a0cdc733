#ifndef VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_POOL_H_
#define VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_POOL_H_

#include <memory>
#include <string>
#include <vector>

#include "host/CallbackPool.h"
#include "host/ModelAspect.h"
#include "support/faults/FaultPlan.h"

// The in-memory callback pool, reporting each of the operations the library
// calls to a FaultPlan before it carries it out. The plan outlives the pool.
class FaultInjectingPool : public CallbackPool {
 public:
  explicit FaultInjectingPool(FaultPlan& plan) : plan_(plan) {}

  std::shared_ptr<CallbackAgent> getCallback(std::string const& name) const override;
  std::vector<std::string> getCallbackNamesWithAspect(ModelAspect const& aspect) const override;
  std::vector<std::string> getNewCallbackNamesWithAspect(ModelAspect const& aspect) const override;
  void clearNewCallbackNames() override;

 private:
  FaultPlan& plan_;
};

#endif  // VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_POOL_H_
