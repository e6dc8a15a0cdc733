#ifndef VORN_INMEMORY_IN_MEMORY_MODEL_H_
#define VORN_INMEMORY_IN_MEMORY_MODEL_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/IModel.h"
#include "host/IModelData.h"
#include "host/ParameterPath.h"
#include "inmemory/InMemoryObject.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"

/// The in-memory model: a tree of objects by path, each with its parameters.
/// It is both the model data that plug-ins read and the model that edits go
/// to, and every edit is visible at once through every reference to it, so a
/// host keeps one for its whole life. The root object "/" always exists.
/// Adding an object adds the objects above it. Each object holds only its
/// own level (see InMemoryObject), so memory grows with the number of levels
/// added. A lookup hashes the path's levels and finds the object in one hash
/// table of all objects, then compares the levels once; it allocates nothing.
class InMemoryModel : public IModelData, public IModel {
 public:
  InMemoryModel();
  ~InMemoryModel() override;

  InMemoryModel(InMemoryModel const&) = delete;
  InMemoryModel& operator=(InMemoryModel const&) = delete;

  /// Adds the object at `path` and the objects above it that are missing.
  /// Every edit throws std::bad_alloc and then leaves the model as it was.
  void addObject(ObjectPath const& path);

  bool hasObject(ObjectPath const& path) const;

  /// The value of `parameter`, or null when there is none. Valid until the
  /// next edit of that parameter.
  ParameterValue const* findParameter(ParameterPath const& parameter) const;

  void setParameter(ParameterPath const& parameter, ParameterValue const& value) override;
  void removeParameter(ParameterPath const& parameter) override;

  /// The object at `path`. A path that names no object of the model gets an
  /// object of its own that presents an entry with no parameters for
  /// selector 0 and no entries for selector 3.
  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override;

 private:
  /// The index's hash of a path of `levels`, level by level: `above` is the
  /// hash of the path without its last level.
  static std::uint64_t hashOf(std::uint64_t above, ObjectPath::Level const& level);

  /// The object at `path`, or null.
  InMemoryObject* find(ObjectPath const& path) const;
  /// The child of `parent` at `level`, whose path hashes to `hash`, or null.
  InMemoryObject* findChild(InMemoryObject const& parent, ObjectPath::Level const& level,
                            std::uint64_t hash) const;
  /// Takes `object`, indexed under `hash`, out of the index.
  void unindex(std::uint64_t hash, InMemoryObject const* object) noexcept;
  /// The object at `path`, added with the objects above it that are missing.
  InMemoryObject& object(ObjectPath const& path);

  /// Every object, the root first, each after the object above it. The tree
  /// links between them are plain pointers, so destroying a deep tree
  /// recurses nowhere.
  std::vector<std::shared_ptr<InMemoryObject>> objects_;
  /// Every object but the root by the hash of its path (hashOf). The hash is
  /// the table's own: it is already spread, so the table uses it as it is.
  struct Spread {
    std::size_t operator()(std::uint64_t hash) const { return static_cast<std::size_t>(hash); }
  };
  std::unordered_multimap<std::uint64_t, InMemoryObject*, Spread> index_;
};

#endif  // VORN_INMEMORY_IN_MEMORY_MODEL_H_
