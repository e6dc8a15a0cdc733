#ifndef VORN_HOST_I_MODEL_OBJECT_H_
#define VORN_HOST_I_MODEL_OBJECT_H_

#include <memory>

#include "host/HostExport.h"
#include "host/IModelEntries.h"

/// The model object found at one path.
class VORN_HOST_EXPORT IModelObject {
 public:
  virtual ~IModelObject();

  /// The object's entries; never empty.
  virtual std::shared_ptr<IModelEntries> getEntries() = 0;

 protected:
  IModelObject() = default;
  IModelObject(IModelObject const&) = default;
  IModelObject& operator=(IModelObject const&) = default;
};

#endif  // VORN_HOST_I_MODEL_OBJECT_H_
