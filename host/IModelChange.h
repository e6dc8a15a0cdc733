#ifndef VORN_HOST_I_MODEL_CHANGE_H_
#define VORN_HOST_I_MODEL_CHANGE_H_

#include <unordered_set>

#include "host/HostExport.h"
#include "host/ParameterPath.h"

/// One change of the model.
class VORN_HOST_EXPORT IModelChange {
 public:
  virtual ~IModelChange();

  /// The parameters the change touched; valid while the change lives.
  virtual std::unordered_set<ParameterPath> const& changedParameters() const = 0;

 protected:
  IModelChange() = default;
  IModelChange(IModelChange const&) = default;
  IModelChange& operator=(IModelChange const&) = default;
};

#endif  // VORN_HOST_I_MODEL_CHANGE_H_
