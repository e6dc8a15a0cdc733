/*
 * Records every reported call and counts down to the armed one, which throws.
 */
#include "support/faults/FaultPlan.h"

#include <algorithm>

void FaultPlan::enter(HostOp op, std::string const& detail) {
  calls_.push_back(HostCall{op, detail});
  // Calls of another operation leave the countdown alone. Armed for the 2nd kApply, the calls
  // kGetObject, kApply, kApply leave remaining_ at 2, 1 and 0, and the last one throws.
  if (remaining_ == 0 || (counted_ && *counted_ != op) || --remaining_ != 0)
    return;
  fired_ = true;
  firedAt_ = calls_.size() - 1;
  thrown_.push_back(firedAt_);
  throwFault(kind_);
}

void FaultPlan::arm(std::size_t callNumber, FaultKind kind) {
  remaining_ = callNumber;
  counted_.reset();
  kind_ = kind;
  fired_ = false;
}

void FaultPlan::arm(HostOp op, std::size_t callNumber, FaultKind kind) {
  // The general arm() clears counted_, so the operation must be set after it.
  arm(callNumber, kind);
  counted_ = op;
}

std::size_t FaultPlan::count(HostOp op, std::string const& detail) const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(),
      [&](HostCall const& call) { return call.op == op && call.detail == detail; }));
}
