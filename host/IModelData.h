#ifndef VORN_HOST_I_MODEL_DATA_H_
#define VORN_HOST_I_MODEL_DATA_H_

#include <memory>

#include "host/HostExport.h"
#include "host/IModelObject.h"
#include "model/ObjectPath.h"

/// Read-only access to the model.
class VORN_HOST_EXPORT IModelData {
 public:
  virtual ~IModelData();

  /// The object at `path`: a live object for every path the library asks for.
  virtual std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const = 0;

 protected:
  IModelData() = default;
  IModelData(IModelData const&) = default;
  IModelData& operator=(IModelData const&) = default;
};

#endif  // VORN_HOST_I_MODEL_DATA_H_
