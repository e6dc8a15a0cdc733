/*
 * Forwards the plug-in's questions to the host's pool and remembers enough of them to test later
 * answers. getCallback() remembers the callback each name gave, and
 * getNewCallbackNamesWithAspect() the aspects asked about, which clearNewCallbackNames() then asks
 * about again. The maps are mutable because the questions are const. While the monitor watches
 * nothing, nothing is remembered, so only calls made under watch count.
 */
#include "conformance/CheckingPool.h"

#include <utility>

#include "conformance/tapeJson.h"
#include "host/ModelAspect.h"

namespace {

// {"aspect": TYPE}, or {"aspect": null} for the whole model.
std::string aspectArgument(ModelAspect const& aspect) {
  return std::string("{\"aspect\":") + (aspect.isTyped() ? jsonString(aspect.type()) : "null") +
         "}";
}

}  // namespace

std::shared_ptr<CallbackAgent> CheckingPool::getCallback(std::string const& name) const {
  if (!monitor_.watching())
    return inner_.getCallback(name);
  return watchedGetCallback(name);
}

std::shared_ptr<CallbackAgent> CheckingPool::watchedGetCallback(std::string const& name) const {
  std::string const call = "CallbackPool::getCallback(\"" + name + "\")";
  std::shared_ptr<CallbackAgent> callback;
  {
    HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin, call,
                                         "CallbackPool::getCallback",
                                         "{\"name\":" + jsonString(name) + "}");
    callback = running.run([&] { return inner_.getCallback(name); },
                           [](std::shared_ptr<CallbackAgent> const& given) {
                             return given ? jsonCallback(*given) : "null";
                           });
  }
  // An empty answer is passed on and not remembered, so the name may still get its first callback
  // later.
  if (!callback)
    return callback;
  // emplace() leaves an existing entry alone, so `first` is the callback the name gave first. If
  // "a" gave X and now gives Y, the entry still holds X and the breach is recorded; the plug-in
  // gets Y all the same.
  auto const first = given_.emplace(name, callback.get()).first;
  if (first->second != callback.get()) {
    monitor_.breach("a pool never reuses a callback's name while the agent lives: " + call +
                    " gave another callback than it gave before");
  }
  if (!monitor_.recording())
    return callback;
  std::shared_ptr<WatchedCallback>& watched = watched_[callback.get()];
  if (!watched)
    watched = std::make_shared<WatchedCallback>(callback, monitor_);
  return watched;
}

std::vector<std::string> CheckingPool::getCallbackNamesWithAspect(ModelAspect const& aspect) const {
  if (!monitor_.watching())
    return inner_.getCallbackNamesWithAspect(aspect);
  HostCallMonitor::RunningCall running(
      monitor_, HostCallMonitor::Caller::kPlugin, "CallbackPool::getCallbackNamesWithAspect",
      "CallbackPool::getCallbackNamesWithAspect", aspectArgument(aspect));
  return running.run([&] { return inner_.getCallbackNamesWithAspect(aspect); }, jsonStrings);
}

std::vector<std::string> CheckingPool::getNewCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  if (!monitor_.watching())
    return inner_.getNewCallbackNamesWithAspect(aspect);
  HostCallMonitor::RunningCall running(
      monitor_, HostCallMonitor::Caller::kPlugin, "CallbackPool::getNewCallbackNamesWithAspect",
      "CallbackPool::getNewCallbackNamesWithAspect", aspectArgument(aspect));
  // The whole model has no type text to serve as a key and need not be kept, since
  // clearNewCallbackNames() always asks about it.
  if (aspect.isTyped())
    asked_.emplace(aspect.type(), aspect);
  return running.run([&] { return inner_.getNewCallbackNamesWithAspect(aspect); }, jsonStrings);
}

void CheckingPool::clearNewCallbackNames() {
  if (!monitor_.watching())
    return inner_.clearNewCallbackNames();
  {
    // The block ends the recorded call before the questions below, which are the checks' own.
    HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kPlugin,
                                         "CallbackPool::clearNewCallbackNames",
                                         "CallbackPool::clearNewCallbackNames");
    running.run([&] { inner_.clearNewCallbackNames(); }, nullptr);
  }
  // With recording alone the extra questions are not put to the host.
  if (!monitor_.checking())
    return;
  ModelAspect all;
  all.setAll();
  std::vector<std::pair<std::string, ModelAspect>> aspects{{"the whole model", all}};
  for (auto const& asked : asked_)
    aspects.emplace_back(asked.first, asked.second);
  // Asks the host's pool directly, so these questions are neither recorded nor added to asked_.
  // After the plug-in asked about two types, up to three questions are put: the whole model, then
  // each type. The first name found ends the check.
  for (auto const& aspect : aspects) {
    std::vector<std::string> const stillNew = inner_.getNewCallbackNamesWithAspect(aspect.second);
    if (!stillNew.empty()) {
      monitor_.breach(
          "getNewCallbackNamesWithAspect right after clearNewCallbackNames() is empty: for " +
          aspect.first + " it listed \"" + stillNew.front() + "\"");
      return;
    }
  }
}
