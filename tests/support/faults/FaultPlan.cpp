#include "support/faults/FaultPlan.h"

void FaultPlan::enter(HostOp op, std::string const& detail) {
  calls_.push_back(HostCall{op, detail});
  if (armedAt_ == 0 || calls_.size() != armedAt_)
    return;
  armedAt_ = 0;
  fired_ = true;
  firedAt_ = calls_.size() - 1;
  thrown_.push_back(firedAt_);
  throwFault(kind_);
}

void FaultPlan::arm(std::size_t callNumber, FaultKind kind) {
  armedAt_ = calls_.size() + callNumber;
  kind_ = kind;
  fired_ = false;
}
