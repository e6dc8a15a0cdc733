/*
 * Finds the known name nearest to an unknown one and words the hint for it. didYouMean() asks
 * closestMatch(), which derives an edit limit from the word's length and runs editDistance()
 * against the candidates; the limit lets that function give up early. Names reach the message
 * through quoted().
 */
#include "tools/scenario/Suggestion.h"

#include <algorithm>

#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/TerminalEscape.h"

namespace {

// Excerpts before escaping, so the cut cannot fall inside an escape.
std::string quoted(std::string_view text) {
  return "\"" + escapeForTerminal(excerpt(text)) + "\"";
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b, std::size_t bound) {
  std::size_t const over = bound + 1;
  // Each edit changes the length by at most one byte, so the difference in length is a lower
  // bound. Passing this test also keeps the final cell inside the band.
  std::size_t const apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (apart > bound)
    return over;
  // Only the cells within `bound` of the diagonal can hold a distance of at
  // most `bound`; the table keeps them, for the last three rows.
  std::size_t const width = 2 * bound + 1;
  std::vector<std::size_t> rows(3 * width, over);
  auto cell = [&](std::size_t i, std::size_t j) -> std::size_t& {
    // Row i covers j from i - bound to i + bound: with bound 2 and i 5, j 3 lands in column 0 and
    // j 7 in column 4. Adding bound before subtracting i keeps the unsigned value from wrapping.
    return rows[(i % 3) * width + (j + bound - i)];
  };
  auto get = [&](std::size_t i, std::size_t j) {
    return j + bound < i || j > i + bound ? over : cell(i, j);
  };
  for (std::size_t i = 0; i <= a.size(); ++i) {
    std::fill_n(rows.begin() + static_cast<std::ptrdiff_t>((i % 3) * width), width, over);
    std::size_t const from = i > bound ? i - bound : 0;
    std::size_t const to = std::min(b.size(), i + bound);
    std::size_t best = over;
    for (std::size_t j = from; j <= to; ++j) {
      std::size_t distance = 0;
      if (i == 0 || j == 0) {
        distance = i + j;
      } else {
        distance = std::min({get(i - 1, j) + 1, get(i, j - 1) + 1,
                             get(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // A swap reads two rows back, hence three rows: "ab" to "ba" costs 1 here, against 2 by
        // replacing.
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
          distance = std::min(distance, get(i - 2, j - 2) + 1);
      }
      cell(i, j) = std::min(distance, over);
      best = std::min(best, cell(i, j));
    }
    // No later row can recover, not even by a swap across this one, since a swap costs no less
    // than reaching this row's cell on the same diagonal.
    if (best == over)
      return over;
  }
  return get(a.size(), b.size());
}

std::optional<std::string_view> closestMatch(std::string_view word,
                                             std::vector<std::string_view> const& candidates) {
  // 2 bytes allow 1 edit, 12 allow 4, and 24 or more allow 8.
  std::size_t const bound = std::min(kMostEdits, std::max<std::size_t>(1, word.size() / 3));
  std::optional<std::string_view> best;
  std::size_t bestDistance = bound + 1;
  for (std::string_view const candidate : candidates) {
    if (candidate == word)
      return std::nullopt;
    std::size_t const distance = editDistance(word, candidate, bound);
    // Rejects "a" for "b": one edit, but it replaces the whole word.
    if (distance >= word.size() || distance >= candidate.size())
      continue;
    if (distance < bestDistance || (distance == bestDistance && best && candidate < *best)) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

std::string didYouMean(std::string_view word, std::vector<std::string_view> const& candidates) {
  std::optional<std::string_view> const match = closestMatch(word, candidates);
  return match ? "; did you mean " + quoted(*match) + "?" : std::string();
}

std::string quotedList(std::vector<std::string_view> const& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0)
      list += i + 1 == names.size() ? " and " : ", ";
    list += quoted(names[i]);
  }
  return list;
}
