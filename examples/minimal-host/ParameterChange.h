#ifndef VORN_EXAMPLES_MINIMAL_HOST_PARAMETER_CHANGE_H_
#define VORN_EXAMPLES_MINIMAL_HOST_PARAMETER_CHANGE_H_

#include <unordered_set>

#include "host/IModelChange.h"
#include "host/ParameterPath.h"

// One change of the minimal host's model: the parameters it touched.
class ParameterChange : public IModelChange {
 public:
  void add(ParameterPath const& parameter) { parameters_.insert(parameter); }

  std::unordered_set<ParameterPath> const& changedParameters() const override {
    return parameters_;
  }

 private:
  std::unordered_set<ParameterPath> parameters_;
};

#endif  // VORN_EXAMPLES_MINIMAL_HOST_PARAMETER_CHANGE_H_
