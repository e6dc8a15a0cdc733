#include "agent/RecordingCallbackPool.h"

#include "support/faults/FaultKind.h"

std::shared_ptr<CallbackAgent> RecordingCallbackPool::getCallback(std::string const& name) const {
  ++lookups_[name];
  if (forgotten_.count(name) != 0)
    return nullptr;
  return CallbackPool::getCallback(name);
}

std::vector<std::string> RecordingCallbackPool::getCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  ++queries_[aspect.type()];
  if (++totalQueries_ == failingQuery_)
    throwFault(FaultKind::kDerivedRuntimeError);
  return CallbackPool::getCallbackNamesWithAspect(aspect);
}

std::vector<std::string> RecordingCallbackPool::getNewCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  ++newQueries_[aspect.type()];
  if (++totalNewQueries_ == failingNewQuery_)
    throwFault(FaultKind::kDerivedRuntimeError);
  return CallbackPool::getNewCallbackNamesWithAspect(aspect);
}

void RecordingCallbackPool::clearNewCallbackNames() {
  recorder_.note("clearNewCallbackNames");
  CallbackPool::clearNewCallbackNames();
}

void RecordingCallbackPool::add(std::string const& name, std::string const& type) {
  addCallback(std::make_shared<CallbackAgent>(name, std::vector<ObjectPath>(),
                                              std::vector<std::string>{type}));
}

int RecordingCallbackPool::count(std::map<std::string, int> const& counts, std::string const& key) {
  auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}
