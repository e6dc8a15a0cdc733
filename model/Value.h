#ifndef VORN_MODEL_VALUE_H_
#define VORN_MODEL_VALUE_H_

#include <string>

#include "model/ParameterValue.h"

namespace modelUtil {

// Reads one parameter by name: called with a parameter's name and value, it
// assigns the value to *target when the name equals `name` byte for byte, so
// *target takes the parameter's kind and alternative. Every match assigns
// again: the last match wins. `target` must stay valid during the visit.
struct Value {
  std::string name;
  ParameterValue* target;

  void operator()(std::string const& parameterName, ParameterValue const& value) const {
    if (parameterName == name)
      *target = value;
  }
};

}  // namespace modelUtil

#endif  // VORN_MODEL_VALUE_H_
