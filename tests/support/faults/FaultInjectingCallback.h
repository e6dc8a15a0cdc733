/*
 * Lets a test make a callback's operations throw. Each override reports its operation and the
 * callback's name first and then runs the base version, so a throw from the plan leaves the base
 * operation undone.
 */
#ifndef VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_CALLBACK_H_
#define VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_CALLBACK_H_

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/ParameterPath.h"
#include "model/ObjectPath.h"
#include "support/faults/FaultPlan.h"

// The in-memory callback, reporting each of the operations the library calls
// to a FaultPlan before it carries it out. The plan outlives the callback.
class FaultInjectingCallback : public CallbackAgent {
 public:
  // The name is moved into the base class, so the overrides read it back through name().
  FaultInjectingCallback(std::string name, std::vector<ObjectPath> objectPatterns,
                         std::vector<std::string> types, FaultPlan& plan)
      : CallbackAgent(std::move(name), std::move(objectPatterns), std::move(types)), plan_(plan) {}

  CallbackAspect callbackAspect() const override {
    plan_.enter(HostOp::kCallbackAspect, name());
    return CallbackAgent::callbackAspect();
  }

  void setPending() override {
    plan_.enter(HostOp::kSetPending, name());
    CallbackAgent::setPending();
  }

  void replaceAffectedExprParams(std::vector<ParameterPath> const& params) override {
    plan_.enter(HostOp::kReplaceAffectedExprParams, name());
    CallbackAgent::replaceAffectedExprParams(params);
  }

  void print(std::ostream& out) const override {
    plan_.enter(HostOp::kPrint, name());
    CallbackAgent::print(out);
  }

 private:
  // Being a reference, it lets the const overrides call the non-const enter(), and lets many host
  // objects share one count of calls.
  FaultPlan& plan_;
};

#endif  // VORN_TESTS_SUPPORT_FAULTS_FAULT_INJECTING_CALLBACK_H_
