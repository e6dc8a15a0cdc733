#include "inmemory/InMemoryModel.h"

#include <utility>
#include <vector>

InMemoryModel::InMemoryModel() {
  ObjectPath root(kRootPathText);
  objects_.emplace(root, std::make_shared<InMemoryObject>(root));
}

InMemoryModel::~InMemoryModel() = default;

void InMemoryModel::addObject(ObjectPath const& path) {
  object(path);
}

ParameterValue const* InMemoryModel::findParameter(ParameterPath const& parameter) const {
  auto found = objects_.find(parameter.getObjectPath());
  if (found == objects_.end())
    return nullptr;
  auto const& parameters = found->second->entry().parameters;
  auto value = parameters.find(parameter.getName());
  return value == parameters.end() ? nullptr : &value->second;
}

void InMemoryModel::setParameter(ParameterPath const& parameter, ParameterValue const& value) {
  object(parameter.getObjectPath()).entry().parameters[parameter.getName()] = value;
}

void InMemoryModel::removeParameter(ParameterPath const& parameter) {
  auto found = objects_.find(parameter.getObjectPath());
  if (found != objects_.end())
    found->second->entry().parameters.erase(parameter.getName());
}

std::shared_ptr<IModelObject> InMemoryModel::getObject(ObjectPath const& path) const {
  auto found = objects_.find(path);
  if (found != objects_.end())
    return found->second;
  return std::make_shared<InMemoryObject>(path);
}

InMemoryObject& InMemoryModel::object(ObjectPath const& path) {
  auto found = objects_.find(path);
  if (found != objects_.end())
    return *found->second;
  std::vector<ObjectPath::Level> above(path.getLevels().begin(), path.getLevels().end() - 1);
  InMemoryObject& parent = object(ObjectPath(std::move(above), std::string()));
  auto added = std::make_shared<InMemoryObject>(path);
  InMemoryObject& child = *added;
  objects_.emplace(path, std::move(added));
  parent.addChild(&child);
  return child;
}
