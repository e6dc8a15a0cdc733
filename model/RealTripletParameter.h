#ifndef VORN_MODEL_REAL_TRIPLET_PARAMETER_H_
#define VORN_MODEL_REAL_TRIPLET_PARAMETER_H_

#include <vector>

#include "model/RealParameter.h"

// The three components of a real triplet, each a RealParameter. The count is
// not checked.
struct RealTripletParameter {
  std::vector<RealParameter> values;

  bool operator==(RealTripletParameter const& other) const { return values == other.values; }
};

#endif  // VORN_MODEL_REAL_TRIPLET_PARAMETER_H_
