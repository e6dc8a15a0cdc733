#include "host/CallbackPool.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

bool concerns(CallbackAgent const& callback, ModelAspect const& aspect) {
  if (aspect.isAll())
    return true;
  if (!aspect.isTyped())
    return false;
  std::vector<std::string> const& types = callback.types();
  return std::find(types.begin(), types.end(), aspect.type()) != types.end();
}

void erase(std::vector<std::string>& names, std::string const& name) {
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

}  // namespace

CallbackPool::CallbackPool() = default;

CallbackPool::~CallbackPool() = default;

void CallbackPool::addCallback(std::shared_ptr<CallbackAgent> callback) {
  if (!callback)
    throw std::invalid_argument("CallbackPool: cannot add an empty callback");
  std::string const name = callback->name();
  if (entries_.count(name) != 0) {
    throw std::invalid_argument("CallbackPool: the callback name \"" + name + "\" is taken");
  }
  std::vector<std::string> types = callback->types();
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  entries_.emplace(name, Entry{std::move(callback)});
  names_.push_back(name);
  for (std::string const& type : types)
    namesByType_[type].push_back(name);
  newNames_.push_back(name);
}

void CallbackPool::removeCallback(std::string const& name) {
  auto found = entries_.find(name);
  if (found == entries_.end() || found->second.retired) {
    throw std::invalid_argument("CallbackPool: there is no callback \"" + name + "\"");
  }
  found->second.retired = true;
  erase(names_, name);
  for (std::string const& type : found->second.callback->types()) {
    auto byType = namesByType_.find(type);
    if (byType != namesByType_.end())
      erase(byType->second, name);
  }
  erase(newNames_, name);
}

std::shared_ptr<CallbackAgent> CallbackPool::getCallback(std::string const& name) const {
  auto found = entries_.find(name);
  if (found == entries_.end() || found->second.retired)
    return nullptr;
  return found->second.callback;
}

std::vector<std::string> CallbackPool::getCallbackNamesWithAspect(ModelAspect const& aspect) const {
  if (aspect.isAll())
    return names_;
  if (!aspect.isTyped())
    return {};
  auto found = namesByType_.find(aspect.type());
  return found == namesByType_.end() ? std::vector<std::string>() : found->second;
}

std::vector<std::string> CallbackPool::getNewCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  std::vector<std::string> names;
  for (std::string const& name : newNames_) {
    if (concerns(*entries_.at(name).callback, aspect))
      names.push_back(name);
  }
  return names;
}

void CallbackPool::clearNewCallbackNames() {
  newNames_.clear();
}

std::vector<std::string> CallbackPool::getCallbackNames() const {
  return names_;
}
