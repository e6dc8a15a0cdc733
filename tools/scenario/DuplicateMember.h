#ifndef VORN_TOOLS_SCENARIO_DUPLICATE_MEMBER_H_
#define VORN_TOOLS_SCENARIO_DUPLICATE_MEMBER_H_

#include <cstddef>
#include <string>
#include <vector>

// A member given twice in one object of a JSON text (see readJson()).
struct DuplicateMember {
  // The reference tokens (unescaped, outermost first) of the member, its
  // name last.
  std::vector<std::string> tokens;
  // The offsets in the text where the first and the second occurrence start,
  // each at the opening quote of its name.
  std::size_t first = 0;
  std::size_t second = 0;
};

#endif  // VORN_TOOLS_SCENARIO_DUPLICATE_MEMBER_H_
