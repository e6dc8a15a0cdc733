#include "inmemory/InMemoryObject.h"

InMemoryObject::InMemoryObject(ObjectPath const& path) : entry_{path, {}} {}

std::shared_ptr<IModelEntries> InMemoryObject::getEntries() {
  return shared_from_this();
}

void InMemoryObject::apply(Applyable<ModelEntryT<ParameterValue>> applyable) {
  if (applyable.selector == 0) {
    applyable.impl->apply(entry_);
  } else if (applyable.selector == 3) {
    for (InMemoryObject* child : children_)
      applyable.impl->apply(child->entry_);
  }
}
