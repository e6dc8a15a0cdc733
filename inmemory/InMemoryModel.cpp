#include "inmemory/InMemoryModel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "model/fnv1a.h"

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

// Each text is followed by the low byte of its length, so that ("ab", "")
// and ("a", "b") hash apart; paths that still collide are told apart by
// comparing their levels.
std::uint64_t InMemoryModel::hashOf(std::uint64_t above, ObjectPath::Level const& level) {
  std::uint64_t hash = fnv1a::append(above, level.first);
  hash = fnv1a::appendByte(hash, static_cast<unsigned char>(level.first.size()));
  hash = fnv1a::append(hash, level.second);
  return fnv1a::appendByte(hash, static_cast<unsigned char>(level.second.size()));
}

InMemoryObject* InMemoryModel::find(ObjectPath const& path) const {
  std::vector<ObjectPath::Level> const& levels = path.getLevels();
  if (levels.empty())
    return objects_.front().get();
  std::uint64_t hash = fnv1a::kOffsetBasis;
  for (ObjectPath::Level const& level : levels)
    hash = hashOf(hash, level);
  auto const [first, last] = index_.equal_range(hash);
  for (auto candidate = first; candidate != last; ++candidate) {
    if (candidate->second->hasLevels(levels))
      return candidate->second;
  }
  return nullptr;
}

void InMemoryModel::unindex(std::uint64_t hash, InMemoryObject const* object) noexcept {
  auto const [first, last] = index_.equal_range(hash);
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second == object) {
      index_.erase(entry);
      return;
    }
  }
}

InMemoryObject* InMemoryModel::findChild(InMemoryObject const& parent,
                                         ObjectPath::Level const& level,
                                         std::uint64_t hash) const {
  auto const [first, last] = index_.equal_range(hash);
  for (auto candidate = first; candidate != last; ++candidate) {
    if (candidate->second->isChild(parent, level))
      return candidate->second;
  }
  return nullptr;
}

// The missing objects, from the first missing level of `path` down, are made
// and linked to each other on their own, and the model's list gets room for
// them, before the model changes; they enter the index next, and leave it
// again when linking the topmost below the deepest object that exists, the
// last step that can fail, fails, so a failure adds nothing.
InMemoryObject& InMemoryModel::object(ObjectPath const& path) {
  std::vector<ObjectPath::Level> const& levels = path.getLevels();
  InMemoryObject* existing = objects_.front().get();
  std::uint64_t hash = fnv1a::kOffsetBasis;
  std::size_t first = 0;
  for (; first < levels.size(); ++first) {
    std::uint64_t const childHash = hashOf(hash, levels[first]);
    InMemoryObject* child = findChild(*existing, levels[first], childHash);
    if (!child)
      break;
    existing = child;
    hash = childHash;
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
  // Entries are taken out again by hash and object: a rehash invalidates
  // the table's iterators.
  std::vector<std::uint64_t> hashes;
  hashes.reserve(missing.size());
  try {
    for (std::size_t i = first; i < levels.size(); ++i) {
      hash = hashOf(hash, levels[i]);
      index_.emplace(hash, missing[i - first].get());
      hashes.push_back(hash);
    }
    existing->addChild(missing.front().get());
  } catch (...) {
    for (std::size_t i = 0; i < hashes.size(); ++i)
      unindex(hashes[i], missing[i].get());
    throw;
  }
  for (std::shared_ptr<InMemoryObject>& added : missing)
    objects_.push_back(std::move(added));
  return *objects_.back();
}
