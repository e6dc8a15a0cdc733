#include "inmemory/InMemoryModel.h"

#include <utility>

InMemoryModel::InMemoryModel() {
  objects_.push_back(std::make_shared<InMemoryObject>(ObjectPath(kRootPathText)));
}

InMemoryModel::~InMemoryModel() = default;

void InMemoryModel::addObject(ObjectPath const& path) {
  object(path);
}

bool InMemoryModel::hasObject(ObjectPath const& path) const {
  return find(path) != nullptr;
}

ParameterValue const* InMemoryModel::findParameter(ParameterPath const& parameter) const {
  InMemoryObject const* found = find(parameter.getObjectPath());
  if (!found)
    return nullptr;
  auto value = found->parameters().find(parameter.getName());
  return value == found->parameters().end() ? nullptr : &value->second;
}

void InMemoryModel::setParameter(ParameterPath const& parameter, ParameterValue const& value) {
  object(parameter.getObjectPath()).parameters()[parameter.getName()] = value;
}

void InMemoryModel::removeParameter(ParameterPath const& parameter) {
  if (InMemoryObject* found = find(parameter.getObjectPath()))
    found->parameters().erase(parameter.getName());
}

std::shared_ptr<IModelObject> InMemoryModel::getObject(ObjectPath const& path) const {
  if (InMemoryObject* found = find(path))
    return found->shared_from_this();
  return std::make_shared<InMemoryObject>(path);
}

InMemoryObject* InMemoryModel::find(ObjectPath const& path) const {
  InMemoryObject* at = objects_.front().get();
  for (ObjectPath::Level const& level : path.getLevels()) {
    at = at->findChild(level);
    if (!at)
      return nullptr;
  }
  return at;
}

InMemoryObject& InMemoryModel::object(ObjectPath const& path) {
  InMemoryObject* at = objects_.front().get();
  for (ObjectPath::Level const& level : path.getLevels()) {
    if (InMemoryObject* child = at->findChild(level)) {
      at = child;
      continue;
    }
    objects_.push_back(std::make_shared<InMemoryObject>(*at, level));
    InMemoryObject* added = objects_.back().get();
    try {
      at->addChild(added);
    } catch (...) {
      objects_.pop_back();
      throw;
    }
    at = added;
  }
  return *at;
}
