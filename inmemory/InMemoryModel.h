#ifndef VORN_INMEMORY_IN_MEMORY_MODEL_H_
#define VORN_INMEMORY_IN_MEMORY_MODEL_H_

#include <memory>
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
/// added; a lookup walks the path's levels from the root.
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
  /// The object at `path`, or null.
  InMemoryObject* find(ObjectPath const& path) const;
  /// The object at `path`, added with the objects above it that are missing.
  InMemoryObject& object(ObjectPath const& path);

  /// Every object, the root first, each after the object above it. The tree
  /// links between them are plain pointers, so destroying a deep tree
  /// recurses nowhere.
  std::vector<std::shared_ptr<InMemoryObject>> objects_;
};

#endif  // VORN_INMEMORY_IN_MEMORY_MODEL_H_
