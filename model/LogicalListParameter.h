#ifndef VORN_MODEL_LOGICAL_LIST_PARAMETER_H_
#define VORN_MODEL_LOGICAL_LIST_PARAMETER_H_

#include <vector>

#include "model/LogicalParameter.h"

// A list of logical values, each a LogicalParameter.
struct LogicalListParameter {
  std::vector<LogicalParameter> values;

  bool operator==(LogicalListParameter const& other) const { return values == other.values; }
};

#endif  // VORN_MODEL_LOGICAL_LIST_PARAMETER_H_
