#ifndef VORN_MODEL_STRING_PARAMETER_H_
#define VORN_MODEL_STRING_PARAMETER_H_

#include <string>
#include <utility>

#include <boost/variant.hpp>
#include "model/Unset.h"

// A string parameter: it holds Unset or a std::string, at indexes 0 and 1.
// It never holds an expression.
// A default-constructed one holds Unset. It is built only from one of its
// alternatives, as the exact type: no other argument converts silently (a
// text to a bool, a double to an int).
struct StringParameter {
  using Alternatives = boost::variant<Unset, std::string>;

  StringParameter() = default;
  StringParameter(Unset unset) : value(unset) {}
  StringParameter(std::string text) : value(std::move(text)) {}
  StringParameter(char const* text) : value(std::string(text)) {}
  template <class T>
  StringParameter(T) = delete;

  bool operator==(StringParameter const& other) const { return value == other.value; }
  bool operator!=(StringParameter const& other) const { return !(*this == other); }

  Alternatives value;
};

#endif  // VORN_MODEL_STRING_PARAMETER_H_
