#ifndef VORN_FORMATS_KINDS_H_
#define VORN_FORMATS_KINDS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <boost/mpl/size.hpp>

#include "model/ParameterValue.h"

// The names of the nine parameter kinds as scenario files and tapes give
// them, one for each alternative of ParameterValue.

// How many kinds there are: ParameterValue's alternatives.
inline constexpr std::size_t kKindCount = boost::mpl::size<ParameterValue::types>::value;

// The name of the kind at ParameterValue's index `which`: "Real", "Integer",
// "Logical", "String", "RealTriplet", "RealList", "IntegerList",
// "LogicalList" or "StringList". REQUIRES: which < kKindCount.
char const* kindName(std::size_t which);

// The name of the kind that `value` holds.
char const* kindName(ParameterValue const& value);

// The index in ParameterValue of the kind named `name`; none for a name
// that is no kind's.
std::optional<std::size_t> kindIndex(std::string_view name);

// A ParameterValue of the kind at index `which`, default-constructed: Unset
// for a scalar kind, no elements for a list. REQUIRES: which < kKindCount.
ParameterValue valueOfKind(std::size_t which);

// How many values a RealTripletParameter holds in a scenario file or a tape.
inline constexpr std::size_t kRealTripletSize = 3;

// Whether `a` and `b` are the same value as a file holds it: the same kind
// and alternatives, equal texts, and reals equal or both NaN (operator==
// tells a NaN from itself, so a value that holds one would never equal
// itself read back).
bool sameValue(ParameterValue const& a, ParameterValue const& b);

// "Real, Integer, ..., LogicalList and StringList": every name, in order,
// as messages list them.
std::string kindNamesText();

#endif  // VORN_FORMATS_KINDS_H_
