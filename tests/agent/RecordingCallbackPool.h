#ifndef VORN_TESTS_AGENT_RECORDING_CALLBACK_POOL_H_
#define VORN_TESTS_AGENT_RECORDING_CALLBACK_POOL_H_

#include <cstddef>
#include <memory>
#include <set>
#include <string>

#include "agent/ChangeRecorder.h"
#include "host/CallbackAgent.h"
#include "support/faults/FaultInjectingPool.h"
#include "support/faults/FaultKind.h"
#include "support/faults/FaultPlan.h"
#include "support/faults/HostOp.h"

// The fault kit's pool, with a plan of its own, that in addition
// - notes every clearNewCallbackNames() in `recorder` as the event
//   "clearNewCallbackNames";
// - counts getCallback() by name and the two name queries by the aspect's
//   type text;
// - can throw InjectedHostFault at a chosen name query;
// - can forget a callback: the pool goes on listing its name, but
//   getCallback() answers an empty pointer for it.
// `recorder` must outlive the pool.
class RecordingCallbackPool : public FaultInjectingPool {
 public:
  explicit RecordingCallbackPool(ChangeRecorder& recorder)
      : FaultInjectingPool(plan_), recorder_(recorder) {}

  std::shared_ptr<CallbackAgent> getCallback(std::string const& name) const override;
  void clearNewCallbackNames() override;

  // Adds a callback called `name` that concerns the type text `type`.
  void add(std::string const& name, std::string const& type);

  void forget(std::string const& name) { forgotten_.insert(name); }

  int lookups(std::string const& name) const { return count(HostOp::kGetCallback, name); }
  int queries(std::string const& type) const {
    return count(HostOp::kGetCallbackNamesWithAspect, type);
  }
  int newQueries(std::string const& type) const {
    return count(HostOp::kGetNewCallbackNamesWithAspect, type);
  }

  // The `n`th getCallbackNamesWithAspect() from now on throws.
  void failAtQuery(int n) { fail(HostOp::kGetCallbackNamesWithAspect, n); }
  // The `n`th getNewCallbackNamesWithAspect() from now on throws.
  void failAtNewQuery(int n) { fail(HostOp::kGetNewCallbackNamesWithAspect, n); }

 private:
  int count(HostOp op, std::string const& detail) const {
    return static_cast<int>(plan_.count(op, detail));
  }
  void fail(HostOp op, int n) {
    plan_.arm(op, static_cast<std::size_t>(n), FaultKind::kDerivedRuntimeError);
  }

  FaultPlan plan_;
  ChangeRecorder& recorder_;
  std::set<std::string> forgotten_;
};

#endif  // VORN_TESTS_AGENT_RECORDING_CALLBACK_POOL_H_
