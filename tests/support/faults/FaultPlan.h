#ifndef VORN_TESTS_SUPPORT_FAULTS_FAULT_PLAN_H_
#define VORN_TESTS_SUPPORT_FAULTS_FAULT_PLAN_H_

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/faults/FaultKind.h"
#include "support/faults/HostCall.h"
#include "support/faults/HostOp.h"

// Counts the calls into the host that the fault-injecting host objects
// report, and throws at one chosen call. The plan is one-shot: once the
// armed call has thrown, every later call passes.
class FaultPlan {
 public:
  // Records the call. Throws the armed kind (throwFault) when this is the
  // armed call; the host object then does nothing else.
  void enter(HostOp op, std::string const& detail);

  // Makes the `callNumber`-th call from now on (1 = the next) throw `kind`.
  void arm(std::size_t callNumber, FaultKind kind);

  // Makes the `callNumber`-th call of `op` from now on throw `kind`.
  void arm(HostOp op, std::size_t callNumber, FaultKind kind);

  // Throws at no call, whether or not the armed call has come.
  void disarm() { remaining_ = 0; }

  // How many of the recorded calls were calls of `op` about `detail`.
  std::size_t count(HostOp op, std::string const& detail) const;

  // Whether the armed call has thrown, and its index in calls().
  bool fired() const { return fired_; }
  std::size_t firedAt() const { return firedAt_; }

  // Whether the call at `index` in calls() threw, under this arming or an
  // earlier one.
  bool threwAt(std::size_t index) const {
    return std::find(thrown_.begin(), thrown_.end(), index) != thrown_.end();
  }

  // Every call recorded, in order; the one that threw included.
  std::vector<HostCall> const& calls() const { return calls_; }

 private:
  std::vector<HostCall> calls_;
  std::size_t remaining_ = 0;      // calls up to the armed one; 0 when unarmed
  std::optional<HostOp> counted_;  // the operation counted, or every one
  FaultKind kind_ = FaultKind::kRuntimeError;
  bool fired_ = false;
  std::size_t firedAt_ = 0;
  std::vector<std::size_t> thrown_;  // every index that threw, in order
};

#endif  // VORN_TESTS_SUPPORT_FAULTS_FAULT_PLAN_H_
