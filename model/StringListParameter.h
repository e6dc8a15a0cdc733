#ifndef VORN_MODEL_STRING_LIST_PARAMETER_H_
#define VORN_MODEL_STRING_LIST_PARAMETER_H_

#include <vector>

#include "model/StringParameter.h"

// A list of string values, each a StringParameter. Never an expression.
struct StringListParameter {
  std::vector<StringParameter> values;

  bool operator==(StringListParameter const& other) const { return values == other.values; }
};

#endif  // VORN_MODEL_STRING_LIST_PARAMETER_H_
