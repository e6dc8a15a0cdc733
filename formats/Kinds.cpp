#include "formats/Kinds.h"

#include <boost/mpl/for_each.hpp>

namespace {

// At the indexes of ParameterValue's alternatives.
char const* const kKindNames[] = {"Real",        "Integer",     "Logical",
                                  "String",      "RealTriplet", "RealList",
                                  "IntegerList", "LogicalList", "StringList"};
static_assert(sizeof kKindNames / sizeof kKindNames[0] == kKindCount,
              "one name for each alternative of ParameterValue");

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
  boost::mpl::for_each<ParameterValue::types>([&](auto kind) {
    if (at++ == which)
      made = kind;
  });
  return made;
}

std::string kindNamesText() {
  std::string text;
  for (std::size_t which = 0; which < kKindCount; ++which)
    text += (which == 0 ? "" : which + 1 == kKindCount ? " and " : ", ") + std::string(kKindNames[which]);
  return text;
}
