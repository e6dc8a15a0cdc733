#ifndef VORN_INMEMORY_IN_MEMORY_OBJECT_H_
#define VORN_INMEMORY_IN_MEMORY_OBJECT_H_

#include <memory>
#include <vector>

#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "model/ModelEntryT.h"
#include "model/ParameterValue.h"

// One object of the in-memory model: its own entry and the objects directly
// below it, in the order they were added. An object is its own entries.
//
// Selectors: 0 presents the object's own entry; 3 presents the entries of
// the objects directly below it, in the order they were added; any other
// selector presents nothing.
class InMemoryObject : public IModelObject,
                       public IModelEntries,
                       public std::enable_shared_from_this<InMemoryObject> {
 public:
  explicit InMemoryObject(ObjectPath const& path);

  std::shared_ptr<IModelEntries> getEntries() override;
  void apply(Applyable<ModelEntryT<ParameterValue>> applyable) override;

  ModelEntryT<ParameterValue>& entry() { return entry_; }
  ModelEntryT<ParameterValue> const& entry() const { return entry_; }

  // Adds `child` below this object. The caller keeps `child` alive.
  void addChild(InMemoryObject* child) { children_.push_back(child); }

 private:
  ModelEntryT<ParameterValue> entry_;
  std::vector<InMemoryObject*> children_;
};

#endif  // VORN_INMEMORY_IN_MEMORY_OBJECT_H_
