#include "inmemory/InMemoryObject.h"

#include <algorithm>
#include <utility>

InMemoryObject::InMemoryObject(ObjectPath const& path) : entry_{path, {}} {}

InMemoryObject::InMemoryObject(InMemoryObject const& parent, ObjectPath::Level level)
    : parent_(&parent), level_(std::move(level)), entry_{ObjectPath({}, std::string()), {}} {}

std::shared_ptr<IModelEntries> InMemoryObject::getEntries() {
  return shared_from_this();
}

void InMemoryObject::apply(Applyable<ModelEntryT<ParameterValue>> applyable) {
  if (applyable.selector == 0) {
    present(*applyable.impl);
  } else if (applyable.selector == 3) {
    for (InMemoryObject* child : children_)
      child->present(*applyable.impl);
  }
}

ObjectPath InMemoryObject::path() const {
  std::vector<InMemoryObject const*> chain;
  InMemoryObject const* top = this;
  for (; top->parent_; top = top->parent_)
    chain.push_back(top);
  std::vector<ObjectPath::Level> levels = top->entry_.path.getLevels();
  levels.reserve(levels.size() + chain.size());
  std::for_each(chain.rbegin(), chain.rend(),
                [&levels](InMemoryObject const* object) { levels.push_back(object->level_); });
  return ObjectPath(std::move(levels), top->entry_.path.getRootText());
}

InMemoryObject* InMemoryObject::findChild(ObjectPath::Level const& level) const {
  auto const found = childIndex_.find(level);
  return found == childIndex_.end() ? nullptr : *found;
}

void InMemoryObject::addChild(InMemoryObject* child) {
  children_.push_back(child);
  try {
    childIndex_.insert(child);
  } catch (...) {
    children_.pop_back();
    throw;
  }
}

void InMemoryObject::present(Visitor& visitor) {
  if (!parent_) {
    visitor.apply(entry_);
    return;
  }
  // Drops the path when the outermost visit ends, also on an exception.
  struct Visit {
    explicit Visit(InMemoryObject& object) : object_(object) { ++object_.visits_; }
    ~Visit() {
      // Moving from a path leaves it the root path, without throwing.
      if (--object_.visits_ == 0)
        ObjectPath(std::move(object_.entry_.path));
    }
    InMemoryObject& object_;
  } const visit(*this);
  if (visits_ == 1)
    entry_.path = path();
  visitor.apply(entry_);
}
