/*
 * Routes a visit of a model object through the fault plan, with one wrapper acting as object and
 * entries.
 */
#include "support/faults/FaultInjectingObject.h"

#include <utility>

std::shared_ptr<IModelEntries> FaultInjectingObject::getEntries() {
  plan_.enter(HostOp::kGetEntries, path_);
  innerEntries_ = inner_->getEntries();
  // Returning the wrapper rather than the inner entries is what brings the later apply() past the
  // plan.
  return shared_from_this();
}

void FaultInjectingObject::apply(Applyable<ModelEntryT<ParameterValue>> applyable) {
  plan_.enter(HostOp::kApply, path_ + " selector " + std::to_string(applyable.selector));
  innerEntries_->apply(std::move(applyable));
}
