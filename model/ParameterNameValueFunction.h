#ifndef VORN_MODEL_PARAMETER_NAME_VALUE_FUNCTION_H_
#define VORN_MODEL_PARAMETER_NAME_VALUE_FUNCTION_H_

#include <utility>

// Turns a function of one parameter's name and value into a function of a
// whole entry: called with an entry, it calls f(name, value) for every
// parameter of entry.parameters, in map order, and never stops early.
template <class G>
class ParameterNameValueFunction {
 public:
  explicit ParameterNameValueFunction(G f) : f_(std::move(f)) {}

  template <class E>
  void operator()(E const& entry) {
    for (auto const& parameter : entry.parameters)
      f_(parameter.first, parameter.second);
  }

 private:
  G f_;
};

#endif  // VORN_MODEL_PARAMETER_NAME_VALUE_FUNCTION_H_
