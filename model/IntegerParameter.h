#ifndef VORN_MODEL_INTEGER_PARAMETER_H_
#define VORN_MODEL_INTEGER_PARAMETER_H_

#include <utility>

#include <boost/variant.hpp>
#include "model/Expression.h"
#include "model/Unset.h"

// An integer parameter: it holds Unset, a 32-bit int or an Expression, at
// indexes 0 to 2.
// A default-constructed one holds Unset. It is built only from one of its
// alternatives, as the exact type: no other argument converts silently (a
// text to a bool, a double to an int).
struct IntegerParameter {
  using Alternatives = boost::variant<Unset, int, Expression>;

  IntegerParameter() = default;
  IntegerParameter(Unset unset) : value(unset) {}
  IntegerParameter(int integer) : value(integer) {}
  IntegerParameter(Expression expression) : value(std::move(expression)) {}
  template <class T>
  IntegerParameter(T) = delete;

  bool operator==(IntegerParameter const& other) const { return value == other.value; }
  bool operator!=(IntegerParameter const& other) const { return !(*this == other); }

  Alternatives value;
};

#endif  // VORN_MODEL_INTEGER_PARAMETER_H_
