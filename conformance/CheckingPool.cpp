#include "conformance/CheckingPool.h"

#include <utility>

#include "host/ModelAspect.h"

std::shared_ptr<CallbackAgent> CheckingPool::getCallback(std::string const& name) const {
  std::string const call = "CallbackPool::getCallback(\"" + name + "\")";
  std::shared_ptr<CallbackAgent> callback;
  {
    HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kPlugin, call);
    callback = inner_.getCallback(name);
  }
  if (!callback)
    return callback;
  auto const first = given_.emplace(name, callback.get()).first;
  if (first->second != callback.get()) {
    monitor_.breach("a pool never reuses a callback's name while the agent lives: " + call +
                    " gave another callback than it gave before");
  }
  return callback;
}

std::vector<std::string> CheckingPool::getCallbackNamesWithAspect(ModelAspect const& aspect) const {
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kPlugin,
                                             "CallbackPool::getCallbackNamesWithAspect");
  return inner_.getCallbackNamesWithAspect(aspect);
}

std::vector<std::string> CheckingPool::getNewCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kPlugin,
                                             "CallbackPool::getNewCallbackNamesWithAspect");
  if (aspect.isTyped())
    asked_.emplace(aspect.type(), aspect);
  return inner_.getNewCallbackNamesWithAspect(aspect);
}

void CheckingPool::clearNewCallbackNames() {
  HostCallMonitor::RunningCall const running(monitor_, HostCallMonitor::Caller::kPlugin,
                                             "CallbackPool::clearNewCallbackNames");
  inner_.clearNewCallbackNames();
  ModelAspect all;
  all.setAll();
  std::vector<std::pair<std::string, ModelAspect>> aspects{{"the whole model", all}};
  for (auto const& asked : asked_)
    aspects.emplace_back(asked.first, asked.second);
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
