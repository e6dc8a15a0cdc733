#ifndef VORN_HOST_I_MODEL_H_
#define VORN_HOST_I_MODEL_H_

#include "host/HostExport.h"
#include "host/ParameterPath.h"
#include "model/ParameterValue.h"

/// The writable model, handed to agents with each change.
class VORN_HOST_EXPORT IModel {
 public:
  virtual ~IModel();

  /// Gives `parameter` the value `value`, adding the parameter, and its object
  /// with the objects above it, when they are missing.
  virtual void setParameter(ParameterPath const& parameter, ParameterValue const& value) = 0;

  /// Removes `parameter`; does nothing when there is no such parameter.
  virtual void removeParameter(ParameterPath const& parameter) = 0;

 protected:
  IModel() = default;
  IModel(IModel const&) = default;
  IModel& operator=(IModel const&) = default;
};

#endif  // VORN_HOST_I_MODEL_H_
