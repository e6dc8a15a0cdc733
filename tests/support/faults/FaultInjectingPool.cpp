/*
 * Puts the fault plan in front of four callback pool operations, and lets the base pool do the
 * work once the plan has let the call pass. The recorded detail is a callback name, an aspect's
 * text, or nothing when the new names are cleared.
 */
#include "support/faults/FaultInjectingPool.h"

namespace {

// An aspect for which isAll() holds is recorded as "*" instead of by its type().
std::string describe(ModelAspect const& aspect) {
  return aspect.isAll() ? std::string("*") : aspect.type();
}

}  // namespace

std::shared_ptr<CallbackAgent> FaultInjectingPool::getCallback(std::string const& name) const {
  plan_.enter(HostOp::kGetCallback, name);
  return CallbackPool::getCallback(name);
}

std::vector<std::string> FaultInjectingPool::getCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  plan_.enter(HostOp::kGetCallbackNamesWithAspect, describe(aspect));
  return CallbackPool::getCallbackNamesWithAspect(aspect);
}

std::vector<std::string> FaultInjectingPool::getNewCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  plan_.enter(HostOp::kGetNewCallbackNamesWithAspect, describe(aspect));
  return CallbackPool::getNewCallbackNamesWithAspect(aspect);
}

// When the plan throws, the base pool's clearing does not run.
void FaultInjectingPool::clearNewCallbackNames() {
  plan_.enter(HostOp::kClearNewCallbackNames, "");
  CallbackPool::clearNewCallbackNames();
}
