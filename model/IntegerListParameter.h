#ifndef VORN_MODEL_INTEGER_LIST_PARAMETER_H_
#define VORN_MODEL_INTEGER_LIST_PARAMETER_H_

#include <vector>

#include "model/IntegerParameter.h"

// A list of integer values, each an IntegerParameter.
struct IntegerListParameter {
  std::vector<IntegerParameter> values;

  bool operator==(IntegerListParameter const& other) const { return values == other.values; }
};

#endif  // VORN_MODEL_INTEGER_LIST_PARAMETER_H_
