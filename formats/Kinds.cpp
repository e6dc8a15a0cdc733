/*
 * Ties each parameter kind's name to its index in ParameterValue, makes default values by index
 * and compares two values. One table in the variant's order backs the names, so a name's place in
 * it is the number which() gives. Comparison goes through two visitors: SameKind settles the
 * kinds, then hands each scalar or list element to SameAlternative.
 */
#include "formats/Kinds.h"

#include <cmath>

#include <boost/mpl/for_each.hpp>

namespace {

// At the indexes of ParameterValue's alternatives.
char const* const kKindNames[] = {"Real",        "Integer",     "Logical",
                                  "String",      "RealTriplet", "RealList",
                                  "IntegerList", "LogicalList", "StringList"};
// Checks the count only: two names swapped in the table would still compile.
static_assert(sizeof kKindNames / sizeof kKindNames[0] == kKindCount,
              "one name for each alternative of ParameterValue");

// Each alternative of a scalar kind equal, reals equal or both NaN.
struct SameAlternative : boost::static_visitor<bool> {
  bool operator()(double a, double b) const { return a == b || (std::isnan(a) && std::isnan(b)); }
  template <class A, class B>
  bool operator()(A const& a, B const& b) const {
    // Decided at compile time, so alternatives with no == between them still build.
    if constexpr (std::is_same_v<A, B>)
      return a == b;
    else
      return false;
  }
};

// Each kind: its alternative, or its elements one by one.
struct SameKind : boost::static_visitor<bool> {
  template <class Alternatives>
  static bool same(Alternatives const& a, Alternatives const& b) {
    return boost::apply_visitor(SameAlternative(), a, b);
  }
  template <class Kind>
  bool operator()(Kind const& a, Kind const& b) const {
    if constexpr (std::is_same_v<Kind, RealParameter> || std::is_same_v<Kind, IntegerParameter> ||
                  std::is_same_v<Kind, LogicalParameter> || std::is_same_v<Kind, StringParameter>) {
      return same(a.value, b.value);
    } else {
      // Equal sizes keep b's index in range below; two empty lists are the same.
      if (a.values.size() != b.values.size())
        return false;
      for (std::size_t i = 0; i < a.values.size(); ++i) {
        if (!same(a.values[i].value, b.values[i].value))
          return false;
      }
      return true;
    }
  }
  // Taken for unlike kinds, so a Real 1.0 never equals an Integer 1.
  template <class A, class B>
  bool operator()(A const&, B const&) const {
    return false;
  }
};

}  // namespace

char const* kindName(std::size_t which) {
  return kKindNames[which];
}

char const* kindName(ParameterValue const& value) {
  return kindName(static_cast<std::size_t>(value.which()));
}

std::optional<std::size_t> kindIndex(std::string_view name) {
  for (std::size_t which = 0; which < kKindCount; ++which) {
    if (name == kKindNames[which])
      return which;
  }
  return std::nullopt;
}

ParameterValue valueOfKind(std::size_t which) {
  ParameterValue made;
  std::size_t at = 0;
  // Visits the types in index order; for which = 2 the third call assigns.
  boost::mpl::for_each<ParameterValue::types>([&](auto kind) {
    if (at++ == which)
      made = kind;
  });
  return made;
}

bool sameValue(ParameterValue const& a, ParameterValue const& b) {
  return boost::apply_visitor(SameKind(), a, b);
}

std::string kindNamesText() {
  std::string text;
  // The separator precedes its name: none at 0, " and " at 8.
  for (std::size_t which = 0; which < kKindCount; ++which)
    text += (which == 0                ? ""
             : which + 1 == kKindCount ? " and "
                                       : ", ") +
            std::string(kKindNames[which]);
  return text;
}
