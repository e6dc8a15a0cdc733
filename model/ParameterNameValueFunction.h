#ifndef VORN_MODEL_PARAMETER_NAME_VALUE_FUNCTION_H_
#define VORN_MODEL_PARAMETER_NAME_VALUE_FUNCTION_H_

#include <utility>

// Turns a function of one parameter's name and value into a function of a
// whole entry: called with an entry, it calls f(name, value) for every
// parameter of entry.parameters, in map order, and never stops early.
template <class G>
class ParameterNameValueFunction {
 public:
  explicit ParameterNameValueFunction(G function) : f(std::move(function)) {}

  template <class E>
  void operator()(E const& entry) {
    for (auto const& parameter : entry.parameters)
      f(parameter.first, parameter.second);
  }

 private:
  G f;
};

#endif  // VORN_MODEL_PARAMETER_NAME_VALUE_FUNCTION_H_
