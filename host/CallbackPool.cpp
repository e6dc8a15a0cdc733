#include "host/CallbackPool.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

void erase(std::vector<std::string>& names, std::string const& name) {
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

// The names of `all` that `aspect` concerns: all of them for the whole
// model, those listed under its type text for a typed aspect, else none.
std::vector<std::string> namesFor(
    ModelAspect const& aspect, std::vector<std::string> const& all,
    std::unordered_map<std::string, std::vector<std::string>> const& byType) {
  if (aspect.isAll())
    return all;
  if (!aspect.isTyped())
    return {};
  auto found = byType.find(aspect.type());
  return found == byType.end() ? std::vector<std::string>() : found->second;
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
  for (std::string const& type : types) {
    namesByType_[type].push_back(name);
    newNamesByType_[type].push_back(name);
  }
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
    auto newByType = newNamesByType_.find(type);
    if (newByType != newNamesByType_.end())
      erase(newByType->second, name);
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
  return namesFor(aspect, names_, namesByType_);
}

std::vector<std::string> CallbackPool::getNewCallbackNamesWithAspect(
    ModelAspect const& aspect) const {
  return namesFor(aspect, newNames_, newNamesByType_);
}

void CallbackPool::clearNewCallbackNames() {
  newNames_.clear();
  newNamesByType_.clear();
}

std::vector<std::string> CallbackPool::getCallbackNames() const {
  return names_;
}
