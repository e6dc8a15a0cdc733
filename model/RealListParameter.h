#ifndef VORN_MODEL_REAL_LIST_PARAMETER_H_
#define VORN_MODEL_REAL_LIST_PARAMETER_H_

#include <vector>

#include "model/RealParameter.h"

// A list of real values, each a RealParameter.
struct RealListParameter {
  std::vector<RealParameter> values;

  bool operator==(RealListParameter const& other) const { return values == other.values; }
};

#endif  // VORN_MODEL_REAL_LIST_PARAMETER_H_
