/*
 * Passes pool calls on to the fault-injecting base, noting each clear and filtering lookups.
 */
#include "agent/RecordingCallbackPool.h"

#include <vector>

#include "model/ObjectPath.h"

std::shared_ptr<CallbackAgent> RecordingCallbackPool::getCallback(std::string const& name) const {
  std::shared_ptr<CallbackAgent> callback = FaultInjectingPool::getCallback(name);
  // Checked after the base call, so looking up a forgotten name still reaches the base.
  if (forgotten_.count(name) != 0)
    return nullptr;
  return callback;
}

void RecordingCallbackPool::clearNewCallbackNames() {
  // Noted first, so the event stands even if the base call throws.
  recorder_.note("clearNewCallbackNames");
  FaultInjectingPool::clearNewCallbackNames();
}

void RecordingCallbackPool::add(std::string const& name, std::string const& type) {
  addCallback(std::make_shared<CallbackAgent>(name, std::vector<ObjectPath>(),
                                              std::vector<std::string>{type}));
}
