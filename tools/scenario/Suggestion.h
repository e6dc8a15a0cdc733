#ifndef VORN_TOOLS_SCENARIO_SUGGESTION_H_
#define VORN_TOOLS_SCENARIO_SUGGESTION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The "did you mean" of the tools' messages: which known name a name that
// is none of them was probably meant to be.

// The number of edits, each inserting, deleting or replacing one byte or
// swapping two adjacent bytes, that turn `a` into `b` (the optimal string
// alignment distance), or `bound` + 1 when more than `bound` are needed.
// Takes time proportional to the shorter text times `bound`, and memory
// proportional to `bound`.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t bound);

// The candidate that `word` most likely misspells: the nearest by
// editDistance() among those within a third of the word's bytes (at least
// one edit, at most kMostEdits), and fewer edits away than either has bytes,
// so that a short word is not "corrected" into an unrelated one. Ties go to
// the candidate that sorts first, so the answer does not depend on the
// candidates' order. None when no candidate is that near, or `word` is one
// of them. The returned view is one of `candidates`.
std::optional<std::string_view> closestMatch(std::string_view word,
                                             std::vector<std::string_view> const& candidates);

// The most edits closestMatch() allows, whatever the word's length, so that
// a suggestion costs time proportional to the candidates' bytes.
inline constexpr std::size_t kMostEdits = 8;

// "; did you mean \"X\"?" with X the closestMatch() of `word`, quoted as a
// message quotes outside text (excerpted and escaped for the terminal);
// empty when there is none.
std::string didYouMean(std::string_view word, std::vector<std::string_view> const& candidates);

// `names` each in double quotes, as a message quotes outside text, joined
// by ", " and a last " and ": "a", "b" and "c".
std::string quotedList(std::vector<std::string_view> const& names);

#endif  // VORN_TOOLS_SCENARIO_SUGGESTION_H_
