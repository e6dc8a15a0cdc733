#include "inmemory/InMemoryModel.h"

#include <memory>
#include <string>
#include <unordered_map>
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

// The value is copied before the model changes, and moving it in cannot fail.
void InMemoryModel::setParameter(ParameterPath const& parameter, ParameterValue const& value) {
  ParameterValue copy = value;
  InMemoryObject& target = object(parameter.getObjectPath());
  target.entry().parameters.insert_or_assign(parameter.getName(), std::move(copy));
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

// The missing objects, from `path` upward to the first that exists, are
// made and linked to each other in a map of their own, and the model's map
// gets room for them, before the model changes; linking the topmost to the
// object above it and moving the map's nodes over cannot fail then, so a
// failure adds nothing.
InMemoryObject& InMemoryModel::object(ObjectPath const& path) {
  auto found = objects_.find(path);
  if (found != objects_.end())
    return *found->second;
  std::unordered_map<ObjectPath, std::shared_ptr<InMemoryObject>> missing;
  auto added = std::make_shared<InMemoryObject>(path);
  InMemoryObject& target = *added;
  missing.emplace(path, std::move(added));
  InMemoryObject* below = &target;
  ObjectPath current = path;
  while (true) {
    std::vector<ObjectPath::Level> above(current.getLevels().begin(),
                                         current.getLevels().end() - 1);
    current = ObjectPath(std::move(above), std::string());
    found = objects_.find(current);
    if (found != objects_.end())
      break;
    auto parent = std::make_shared<InMemoryObject>(current);
    parent->addChild(below);
    below = parent.get();
    missing.emplace(current, std::move(parent));
  }
  InMemoryObject& existing = *found->second;  // the reserve may rehash
  objects_.reserve(objects_.size() + missing.size());
  existing.addChild(below);
  while (!missing.empty())
    objects_.insert(missing.extract(missing.begin()));
  return target;
}
