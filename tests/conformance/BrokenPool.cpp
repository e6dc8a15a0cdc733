/*
 * Answers from the host layer's pool unless break_ selects a deviation. offer() records each
 * callback in offered_ before trying to add it, and the lookups draw their wrong answers from
 * there. Names taken over sit in reused_, which getCallback consults first.
 */
#include "conformance/BrokenPool.h"

#include <stdexcept>
#include <utility>

void BrokenPool::offer(std::shared_ptr<CallbackAgent> callback) {
  offered_.push_back(callback);
  try {
    addCallback(callback);
  } catch (std::invalid_argument const&) {
    if (break_ != HostBreak::kReusesNames)
      throw;
    // std::move is only a cast here, so name() is read before the assignment empties the pointer.
    reused_[callback->name()] = std::move(callback);
  }
}

std::shared_ptr<CallbackAgent> BrokenPool::getCallback(std::string const& name) const {
  auto const reused = reused_.find(name);
  if (reused != reused_.end())
    return reused->second;
  std::shared_ptr<CallbackAgent> callback = CallbackPool::getCallback(name);
  if (!callback && break_ == HostBreak::kUnknownNameGivesACallback && !offered_.empty())
    return offered_.front();
  if (callback && break_ == HostBreak::kFreshCallbackPerCall) {
    // The pool keeps no reference to this copy, so it dies with the caller's last one.
    return std::make_shared<CallbackAgent>(callback->name(), callback->callbackAspect().objectPatterns,
                                           callback->types());
  }
  return callback;
}

std::vector<std::string> BrokenPool::getCallbackNamesWithAspect(ModelAspect const& aspect) const {
  std::vector<std::string> names = CallbackPool::getCallbackNamesWithAspect(aspect);
  if (break_ == HostBreak::kListsANameItLacks)
    names.push_back("ghost");
  return names;
}

std::vector<std::string> BrokenPool::getNewCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  if (break_ != HostBreak::kClearKeepsTypedNewNames || !aspect.isTyped())
    return CallbackPool::getNewCallbackNamesWithAspect(aspect);
  std::vector<std::string> names;
  // Clearing the new names leaves offered_ untouched, so a typed aspect gets the same names
  // afterwards.
  for (std::shared_ptr<CallbackAgent> const& callback : offered_) {
    for (std::string const& type : callback->types()) {
      if (aspect.covers(type)) {
        names.push_back(callback->name());
        // Lists a callback once even when the aspect covers several of its types.
        break;
      }
    }
  }
  return names;
}
