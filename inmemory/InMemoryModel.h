#ifndef VORN_INMEMORY_IN_MEMORY_MODEL_H_
#define VORN_INMEMORY_IN_MEMORY_MODEL_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/IModel.h"
#include "host/IModelData.h"
#include "host/ParameterPath.h"
#include "inmemory/ChunkedStore.h"
#include "inmemory/FlatHashIndex.h"
#include "inmemory/InMemoryObject.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

/// The in-memory model: a tree of objects by path, each with its parameters.
/// It is both the model data that plug-ins read and the model that edits go
/// to, and every edit is visible at once through every reference to it, so a
/// host keeps one for its whole life. The root object "/" always exists.
/// Adding an object adds the objects above it. Each object holds only its
/// own level (see InMemoryObject), so memory grows with the number of levels
/// added. A lookup hashes the path's levels and finds the object in one flat
/// hash index of all objects (FlatHashIndex), then compares the levels once;
/// it allocates nothing. A path of more than InMemoryObject::kKeptLevels
/// levels that the model presented lately is found without hashing its
/// levels: the model remembers the deep objects it presented by their paths'
/// depth, first and last levels, and compares the levels of the one
/// remembered, so that a plug-in walking a deep tree pays for each path it
/// is shown and looks up the levels it holds, not their hashes. The objects,
/// and the entries of those that got parameters or were presented, live in
/// the chunks of stores that getObject() shares, so the model's objects cost
/// no allocation each.
class InMemoryModel : public IModelData, public IModel {
 public:
  InMemoryModel();
  ~InMemoryModel() override;

  InMemoryModel(InMemoryModel const&) = delete;
  InMemoryModel& operator=(InMemoryModel const&) = delete;

  /// Adds the object at `path` and the objects above it that are missing;
  /// returns how many it added. Every edit throws std::bad_alloc and then
  /// leaves the model as it was.
  std::size_t addObject(ObjectPath const& path);

  bool hasObject(ObjectPath const& path) const;

  /// What removeObject() took out of the model: the number of objects, the
  /// removed one and those below it, and the parameters they held, depth
  /// first in the order the objects were added.
  struct Removed {
    std::size_t objects = 0;
    std::vector<ParameterPath> parameters;
  };

  /// Removes the object at `path`, every object below it and their
  /// parameters; returns what went. A removed object leaves the tree and the
  /// index, but stays in the store without parameters and children, so that
  /// a pointer getObject() gave for it stays valid (an object added later at
  /// the same path is a new one); the store grows with the objects ever
  /// added. Removes nothing when `path` names no object of the model.
  /// Throws std::bad_alloc before it changes anything.
  /// REQUIRES: `path` is not the root.
  Removed removeObject(ObjectPath const& path);

  /// The value of `parameter`, or null when there is none. Valid until the
  /// next edit of that parameter.
  ParameterValue const* findParameter(ParameterPath const& parameter) const;

  void setParameter(ParameterPath const& parameter, ParameterValue const& value) override;
  /// The same for the parameter `name` of the object at `object`.
  void setParameter(ObjectPath const& object, std::string const& name, ParameterValue const& value);
  void removeParameter(ParameterPath const& parameter) override;

  /// The object at `path`. A path that names no object of the model gets an
  /// object of its own that presents an entry with no parameters for
  /// selector 0 and no entries for selector 3. The pointer, and those its
  /// getEntries() gives, share the ownership of the model's objects: they
  /// stay valid after the model is destroyed, though edits no longer reach
  /// them.
  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override;

 private:
  /// The index's hash of a path of `levels`, level by level: `above` is the
  /// hash of the path without its last level.
  static std::uint64_t hashOf(std::uint64_t above, ObjectPath::Level const& level);
  /// The index's hash of the whole of `levels`.
  static std::uint64_t hashOf(std::vector<ObjectPath::Level> const& levels);

  /// The object at `path`, or null.
  InMemoryObject* find(ObjectPath const& path) const;
  /// The slot of Objects::lately for a path of `levels`, of which there
  /// are more than InMemoryObject::kKeptLevels: from their number and the
  /// first and last of them.
  static std::size_t presentedSlot(std::vector<ObjectPath::Level> const& levels);
  /// The child of `parent` at `level`, whose path hashes to `hash`, or null.
  InMemoryObject* findChild(InMemoryObject const& parent, ObjectPath::Level const& level,
                            std::uint64_t hash) const;
  /// The object at `path`, added with the objects above it that are
  /// missing; adds their number to `added` when given.
  InMemoryObject& object(ObjectPath const& path, std::size_t* added = nullptr);

  /// Takes the objects below `existing`, whose path hashes to `hash`, along
  /// levels[first...] out of the index and the store: those that object()
  /// made before it failed.
  /// REQUIRES: first < levels.size().
  void forget(InMemoryObject const& existing, std::uint64_t hash,
              std::vector<ObjectPath::Level> const& levels, std::size_t first) noexcept;

  static constexpr int kPresentedBits = 10;
  static constexpr std::size_t kPresentedSlots = std::size_t{1} << kPresentedBits;

  /// Every object of the tree, in the chunks of one store (ChunkedStore): an
  /// object costs no allocation of its own, and destroying the model frees
  /// one block per chunk. The tree links between objects are plain
  /// pointers, so destroying a deep tree recurses nowhere.
  struct Objects final : InMemoryObject::ObjectOwner {
    void presented(InMemoryObject& object, ObjectPath const& path) noexcept override;

    /// The root's entry, which holds the root path.
    InMemoryObject::Entry rootEntry{ObjectPath(kRootPathText), {}};
    ChunkedStore<InMemoryObject> store;
    /// The deep objects presented lately, each in its path's presentedSlot():
    /// a cache of the index that only objects of the tree enter, and that
    /// an object leaving the index must leave too.
    std::array<InMemoryObject*, kPresentedSlots> lately{};
  };

  std::shared_ptr<Objects> objects_;
  InMemoryObject* root_;
  /// Every object but the root by the hash of its path (hashOf).
  FlatHashIndex<InMemoryObject*, nullptr> index_;
};

#endif  // VORN_INMEMORY_IN_MEMORY_MODEL_H_
