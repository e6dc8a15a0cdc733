/*
 * Keeps the pending mark and the parameter list set on a callback, each with a counter that tells
 * repeated calls apart.
 */
#include "host/CallbackAgent.h"

#include <utility>
#include <vector>

CallbackAgent::CallbackAgent(std::string name, std::vector<ObjectPath> objectPatterns,
                             std::vector<std::string> types)
    : name_(std::move(name)),
      objectPatterns_(std::move(objectPatterns)),
      types_(std::move(types)) {}

CallbackAgent::~CallbackAgent() = default;

CallbackAgent::CallbackAspect CallbackAgent::callbackAspect() const {
  return CallbackAspect{objectPatterns_};
}

void CallbackAgent::setPending() {
  pending_ = true;
  ++pendingMarks_;
}

void CallbackAgent::replaceAffectedExprParams(std::vector<ParameterPath> const& params) {
  std::vector<ParameterPath> copy(params);  // a failed copy leaves the list as it was
  // The count rises only after the swap, so a throwing copy changes neither list nor count.
  affectedExprParams_.swap(copy);
  ++affectedReplacements_;
}

void CallbackAgent::print(std::ostream& out) const {
  out << name_;
}

void CallbackAgent::resetPending() {
  // affectedReplacements_ stays as it is, since it counts from construction.
  pending_ = false;
  pendingMarks_ = 0;
}

std::ostream& operator<<(std::ostream& out, CallbackAgent const& callback) {
  callback.print(out);
  return out;
}
