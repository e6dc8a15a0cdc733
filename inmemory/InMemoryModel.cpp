#include "inmemory/InMemoryModel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "inmemory/TextWords.h"

namespace {

// The index's hash of the root path, which every path's hash continues.
constexpr std::uint64_t kPathHashStart = 0xcbf29ce484222325ULL;

// `hash` continued over one word.
std::uint64_t mixWord(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
  return hash ^ (hash >> 29);
}

// `hash` continued over the length of `text` and then its words
// (textWords), so that a list of texts hashes apart from the same bytes cut
// into other texts: ("ab", "") from ("a", "b"). Each word is multiplied in
// and its high bits folded down, so that every byte reaches every bit of the
// hash.
std::uint64_t appendText(std::uint64_t hash, std::string const& text) {
  char const* bytes = text.data();
  std::size_t left = text.size();
  hash = mixWord(hash, left);
  for (; left >= 8; bytes += 8, left -= 8)
    hash = mixWord(hash, textWords::wordAt(bytes));
  return left == 0 ? hash : mixWord(hash, textWords::tailWord(bytes, left));
}

// An object for a path that names no object of the model, with its own
// owner.
struct DetachedObject final : InMemoryObject::ObjectOwner {
  explicit DetachedObject(ObjectPath const& path) : entry{path, {}}, object(*this, entry) {}
  InMemoryObject::Entry entry;
  InMemoryObject object;
};

}  // namespace

InMemoryModel::InMemoryModel()
    : objects_(std::make_shared<Objects>()),
      root_(&objects_->store.add(*objects_, objects_->rootEntry)) {}

InMemoryModel::~InMemoryModel() = default;

std::size_t InMemoryModel::addObject(ObjectPath const& path) {
  std::size_t added = 0;
  object(path, &added);
  return added;
}

bool InMemoryModel::hasObject(ObjectPath const& path) const {
  return find(path) != nullptr;
}

// Everything that goes is listed first, so that a failed allocation leaves
// the model as it was; unlinking and clearing cannot fail.
InMemoryModel::Removed InMemoryModel::removeObject(ObjectPath const& path) {
  InMemoryObject* const top = find(path);
  Removed removed;
  if (!top)
    return removed;
  std::vector<std::pair<InMemoryObject*, std::uint64_t>> gone;
  std::vector<std::pair<InMemoryObject*, std::uint64_t>> toVisit{{top, hashOf(path.getLevels())}};
  while (!toVisit.empty()) {
    auto const [object, objectHash] = toVisit.back();
    toVisit.pop_back();
    gone.emplace_back(object, objectHash);
    ++removed.objects;
    InMemoryObject::Parameters const& parameters = std::as_const(*object).parameters();
    if (!parameters.empty()) {
      ObjectPath const objectPath = object->path();
      for (auto const& parameter : parameters)
        removed.parameters.emplace_back(objectPath, parameter.first);
    }
    std::size_t const firstChild = toVisit.size();
    for (InMemoryObject* child = object->firstChild(); child; child = child->nextSibling())
      toVisit.emplace_back(child, hashOf(objectHash, child->level()));
    std::reverse(toVisit.begin() + static_cast<std::ptrdiff_t>(firstChild), toVisit.end());
  }
  std::vector<ObjectPath::Level> above(path.getLevels().begin(), path.getLevels().end() - 1);
  find(ObjectPath(std::move(above), path.getRootText()))->removeChild(top);
  for (auto const& [object, objectHash] : gone) {
    index_.erase(objectHash, object);
    object->clear();
  }
  // A removed object stays in the store with its levels, so no lookup may
  // find it among those presented lately.
  objects_->lately.fill(nullptr);
  return removed;
}

ParameterValue const* InMemoryModel::findParameter(ParameterPath const& parameter) const {
  InMemoryObject const* found = find(parameter.getObjectPath());
  if (!found)
    return nullptr;
  auto value = found->parameters().find(parameter.getName());
  return value == found->parameters().end() ? nullptr : &value->second;
}

void InMemoryModel::setParameter(ParameterPath const& parameter, ParameterValue const& value) {
  setParameter(parameter.getObjectPath(), parameter.getName(), value);
}

// A new parameter's value is copied into its table entry as it is made; a
// present one gets a copy made before it changes. Either way a failure leaves
// the parameter as it was (the objects that object() added stay).
void InMemoryModel::setParameter(ObjectPath const& object, std::string const& name,
                                 ParameterValue const& value) {
  InMemoryObject::Parameters& parameters = this->object(object).parameters();
  auto const found = parameters.lower_bound(name);
  if (found != parameters.end() && found->first == name) {
    ParameterValue copy = value;
    found->second = std::move(copy);
  } else {
    parameters.emplace_hint(found, name, value);
  }
}

// An object without parameters is left without an entry.
void InMemoryModel::removeParameter(ParameterPath const& parameter) {
  InMemoryObject* const found = find(parameter.getObjectPath());
  if (found && !std::as_const(*found).parameters().empty())
    found->parameters().erase(parameter.getName());
}

std::shared_ptr<IModelObject> InMemoryModel::getObject(ObjectPath const& path) const {
  if (InMemoryObject* found = find(path))
    return std::shared_ptr<IModelObject>(objects_, found);
  auto detached = std::make_shared<DetachedObject>(path);
  return std::shared_ptr<IModelObject>(detached, &detached->object);
}

// Paths whose hashes collide are told apart by comparing their levels.
std::uint64_t InMemoryModel::hashOf(std::uint64_t above, ObjectPath::Level const& level) {
  return appendText(appendText(above, level.first), level.second);
}

std::uint64_t InMemoryModel::hashOf(std::vector<ObjectPath::Level> const& levels) {
  std::uint64_t hash = kPathHashStart;
  for (ObjectPath::Level const& level : levels)
    hash = hashOf(hash, level);
  return hash;
}

std::size_t InMemoryModel::presentedSlot(std::vector<ObjectPath::Level> const& levels) {
  std::uint64_t const sketch =
      hashOf(hashOf(kPathHashStart ^ levels.size(), levels.front()), levels.back());
  return static_cast<std::size_t>((sketch * 0x9E3779B97F4A7C15ULL) >> (64 - kPresentedBits));
}

void InMemoryModel::Objects::presented(InMemoryObject& object, ObjectPath const& path) noexcept {
  lately[presentedSlot(path.getLevels())] = &object;
}

InMemoryObject* InMemoryModel::find(ObjectPath const& path) const {
  std::vector<ObjectPath::Level> const& levels = path.getLevels();
  if (levels.empty())
    return root_;
  if (levels.size() > InMemoryObject::kKeptLevels) {
    InMemoryObject* const presented = objects_->lately[presentedSlot(levels)];
    if (presented && presented->hasLevels(levels))
      return presented;
  }
  std::uint64_t const hash = hashOf(levels);
  return index_.find(hash, [&levels](InMemoryObject const* candidate) {
    return candidate->hasLevels(levels);
  });
}

InMemoryObject* InMemoryModel::findChild(InMemoryObject const& parent,
                                         ObjectPath::Level const& level,
                                         std::uint64_t hash) const {
  return index_.find(hash, [&parent, &level](InMemoryObject const* candidate) {
    return candidate->isChild(parent, level);
  });
}

// The index gets room for the missing objects first, so that entering them
// cannot fail; then they are made and entered, from the first missing level
// of `path` down, and linked, the topmost below the deepest object that
// exists last. A failure on the way takes the objects made out again, so it
// adds nothing.
InMemoryObject& InMemoryModel::object(ObjectPath const& path, std::size_t* added) {
  std::vector<ObjectPath::Level> const& levels = path.getLevels();
  InMemoryObject* existing = root_;
  std::uint64_t hash = kPathHashStart;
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
  index_.reserve(index_.size() + levels.size() - first);
  std::uint64_t const existingHash = hash;
  InMemoryObject* topmost = nullptr;
  InMemoryObject* deepest = existing;
  try {
    for (std::size_t i = first; i < levels.size(); ++i) {
      InMemoryObject& added = objects_->store.add(*deepest, levels[i]);
      hash = hashOf(hash, levels[i]);
      index_.insert(hash, &added);
      if (topmost)
        deepest->addChild(&added);
      else
        topmost = &added;
      deepest = &added;
    }
    existing->addChild(topmost);
  } catch (...) {
    forget(*existing, existingHash, levels, first);
    throw;
  }
  if (added)
    *added += levels.size() - first;
  return *deepest;
}

// Each object made leaves the store only once the one below it is found, so
// that every lookup names a live parent.
void InMemoryModel::forget(InMemoryObject const& existing, std::uint64_t hash,
                           std::vector<ObjectPath::Level> const& levels,
                           std::size_t first) noexcept {
  InMemoryObject* made = nullptr;
  for (std::size_t i = first; i < levels.size(); ++i) {
    hash = hashOf(hash, levels[i]);
    InMemoryObject* const below = findChild(made ? *made : existing, levels[i], hash);
    if (made)
      objects_->store.remove(*made);
    made = below;
    if (!made)
      return;
    index_.erase(hash, made);
  }
  // The loop ran, as first < levels.size(), and left `made` set.
  // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker)
  objects_->store.remove(*made);
}
