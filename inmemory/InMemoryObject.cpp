#include "inmemory/InMemoryObject.h"

#include <cstddef>
#include <string>
#include <utility>

#include "inmemory/TextWords.h"

InMemoryObject::InMemoryObject(ObjectOwner& owner, Entry& entry)
    : owner_(&owner), entry_(&entry), depth_(static_cast<int>(entry.path.getLevels().size())) {}

InMemoryObject::InMemoryObject(InMemoryObject const& parent, ObjectPath::Level level)
    : owner_(parent.owner_),
      parent_(&parent),
      level_(std::move(level)),
      depth_(parent.depth_ + 1) {}

void InMemoryObject::ObjectOwner::presented(InMemoryObject&, ObjectPath const&) noexcept {}

std::shared_ptr<IModelEntries> InMemoryObject::getEntries() {
  return std::shared_ptr<IModelEntries>(owner_->shared_from_this(), this);
}

void InMemoryObject::apply(Applyable<ModelEntryT<ParameterValue>> applyable) {
  if (applyable.selector == 0) {
    present(*applyable.impl);
  } else if (applyable.selector == 3) {
    for (InMemoryObject* child = firstChild_; child; child = child->nextSibling_)
      child->present(*applyable.impl);
  }
}

InMemoryObject::Entry& InMemoryObject::entry() {
  if (!entry_)
    entry_ = &owner_->entries_.add(Entry{ObjectPath({}, std::string()), {}});
  return *entry_;
}

InMemoryObject::Parameters& InMemoryObject::parameters() {
  return entry().parameters;
}

InMemoryObject::Parameters const& InMemoryObject::parameters() const {
  static Parameters const kNone;
  return entry_ ? entry_->parameters : kNone;
}

// The levels are counted first and filled in from the last, so that the
// path costs one allocation for its levels.
ObjectPath InMemoryObject::path() const {
  std::size_t below = 0;
  InMemoryObject const* top = this;
  for (; top->parent_; top = top->parent_)
    ++below;
  std::vector<ObjectPath::Level> const& above = top->entry_->path.getLevels();
  std::vector<ObjectPath::Level> levels;
  levels.reserve(above.size() + below);
  levels.assign(above.begin(), above.end());
  levels.resize(above.size() + below);
  std::size_t at = levels.size();
  for (InMemoryObject const* object = this; object->parent_; object = object->parent_)
    levels[--at] = object->level_;
  return ObjectPath(std::move(levels), top->entry_->path.getRootText());
}

namespace {

// Whether `a` and `b` hold the same bytes. Levels are mostly a few bytes
// long, and comparing them a word at a time here costs less than a call of
// memcmp() each, which a deep path's lookup would make for every level.
bool sameText(std::string const& a, std::string const& b) {
  return a.size() == b.size() && textWords::sameBytes(a.data(), b.data(), a.size());
}

}  // namespace

// A tree object of N levels has N objects above it up to the root, each with
// a parent but the root, so with the depths equal the walk ends at the root.
// A removed object's depth, kRemoved, is no vector's size.
bool InMemoryObject::hasLevels(std::vector<ObjectPath::Level> const& levels) const {
  if (!parent_ || static_cast<std::size_t>(depth_) != levels.size())
    return false;
  InMemoryObject const* object = this;
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    if (!sameText(object->level_.second, level->second) ||
        !sameText(object->level_.first, level->first))
      return false;
    object = object->parent_;
  }
  return true;
}

void InMemoryObject::addChild(InMemoryObject* child) noexcept {
  if (lastChild_)
    lastChild_->nextSibling_ = child;
  else
    firstChild_ = child;
  lastChild_ = child;
}

void InMemoryObject::removeChild(InMemoryObject const* child) noexcept {
  InMemoryObject* before = nullptr;
  InMemoryObject* at = firstChild_;
  for (; at && at != child; at = at->nextSibling_)
    before = at;
  if (!at)
    return;
  (before ? before->nextSibling_ : firstChild_) = at->nextSibling_;
  if (lastChild_ == at)
    lastChild_ = before;
  at->nextSibling_ = nullptr;
}

void InMemoryObject::clear() noexcept {
  if (entry_)
    entry_->parameters.clear();
  firstChild_ = nullptr;
  lastChild_ = nullptr;
  depth_ = kRemoved;
}

// A tree object has at least one level, so a path without levels is one not
// built yet.
void InMemoryObject::present(Visitor& visitor) {
  if (!parent_) {
    visitor.apply(*entry_);
    return;
  }
  Entry& shown = entry();
  if (depth_ <= kKeptLevels) {
    if (shown.path.getLevels().empty())
      shown.path = path();
    visitor.apply(shown);
    return;
  }
  // Drops the path when the outermost visit ends, also on an exception.
  struct Visit {
    explicit Visit(InMemoryObject& object) : object_(object) { ++object_.visits_; }
    ~Visit() {
      // Moving from a path leaves it the root path, without throwing.
      if (--object_.visits_ == 0)
        ObjectPath(std::move(object_.entry_->path));
    }
    InMemoryObject& object_;
  } const visit(*this);
  if (visits_ == 1) {
    shown.path = path();
    owner_->presented(*this, shown.path);
  }
  visitor.apply(shown);
}
