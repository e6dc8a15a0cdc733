#include "inmemory/InMemoryModel.h"

#include <algorithm>
#include <memory>
#include <string>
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

// The value is copied before the model changes: a failure leaves the
// parameter as it was (the objects that object() added stay).
void InMemoryModel::setParameter(ParameterPath const& parameter, ParameterValue const& value) {
  ParameterValue copy = value;
  InMemoryObject& target = object(parameter.getObjectPath());
  target.parameters().insert_or_assign(parameter.getName(), std::move(copy));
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

// The missing objects, from the first missing level of `path` down, are made
// and linked to each other on their own, and the model's list gets room for
// them, before the model changes; linking the topmost below the deepest
// object that exists is the last step that can fail, so a failure adds
// nothing.
InMemoryObject& InMemoryModel::object(ObjectPath const& path) {
  std::vector<ObjectPath::Level> const& levels = path.getLevels();
  InMemoryObject* existing = objects_.front().get();
  std::size_t first = 0;
  for (; first < levels.size(); ++first) {
    InMemoryObject* child = existing->findChild(levels[first]);
    if (!child)
      break;
    existing = child;
  }
  if (first == levels.size())
    return *existing;
  std::vector<std::shared_ptr<InMemoryObject>> missing;
  missing.reserve(levels.size() - first);
  InMemoryObject const* parent = existing;
  for (std::size_t i = first; i < levels.size(); ++i) {
    missing.push_back(std::make_shared<InMemoryObject>(*parent, levels[i]));
    if (i > first)
      missing[missing.size() - 2]->addChild(missing.back().get());
    parent = missing.back().get();
  }
  // Room grows geometrically, as push_back's would, so that adding objects
  // one by one stays linear.
  std::size_t const needed = objects_.size() + missing.size();
  if (needed > objects_.capacity())
    objects_.reserve(std::max(needed, 2 * objects_.capacity()));
  existing->addChild(missing.front().get());
  for (std::shared_ptr<InMemoryObject>& added : missing)
    objects_.push_back(std::move(added));
  return *objects_.back();
}
