// The one "did you mean" of the tools' messages: the edit distance it is
// built on, and which candidate it offers.
#include "tools/scenario/Suggestion.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The plain edit distance with swaps of adjacent bytes, over the whole
// table, for comparison with the banded one.
std::size_t plainDistance(std::string const& a, std::string const& b) {
  // d[i][j] is the distance between the first i bytes of a and the first j bytes of b. The extra
  // row and column stand for the empty prefix.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) {
    for (std::size_t j = 0; j <= b.size(); ++j) {
      if (i == 0 || j == 0) {
        // One prefix is empty, so the sum is the length of the other: that many insertions or
        // deletions.
        d[i][j] = i + j;
        continue;
      }
      // The cells above, to the left and diagonally before are already filled by the loop order.
      // They stand for a deletion, an insertion, and a replacement that is free when the bytes
      // match.
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // For "Rael" and "Real" this applies at i = j = 3 and gives d[1][1] + 1 = 1, where two
      // replacements would cost 2. Swapped bytes are not edited again, so "ca" to "abc" stays at
      // 3.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

TEST(SuggestionTest, EditDistanceCountsInsertionsDeletionsReplacementsAndSwaps) {
  struct Case {
    char const* a;
    char const* b;
    std::size_t distance;
  } const cases[] = {
      {"", "", 0},         {"steps", "steps", 0}, {"patern", "patterns", 2},
      {"Reel", "Real", 1}, {"Raal", "Real", 1},   {"Rael", "Real", 1},
      {"", "abc", 3},      {"abc", "", 3},        {"kitten", "sitting", 3},
      {"ca", "abc", 3},  // a swap, then an insertion in between, is not one edit
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(std::string(test.a) + " / " + test.b);
    // The bound of 10 is above every distance in the table, so it cuts nothing off. The next line
    // swaps the words, as the distance must not depend on their order.
    EXPECT_EQ(editDistance(test.a, test.b, 10), test.distance);
    EXPECT_EQ(editDistance(test.b, test.a, 10), test.distance);
    EXPECT_EQ(plainDistance(test.a, test.b), test.distance);
  }
}

TEST(SuggestionTest, EditDistanceStopsPastItsBoundAndAgreesWithTheWholeTableWithin) {
  std::vector<std::string> const words = {
      "",         "a",        "ab",          "ba",         "abc",
      "acb",      "callback", "calback",     "cllabcak",   "/A:a/B:b",
      "/A:a/B:c", "/a:A/b:B", "roomComfort", "roomComfrt", "xyz"};
  for (std::string const& a : words) {
    for (std::string const& b : words) {
      std::size_t const distance = plainDistance(a, b);
      for (std::size_t bound = 0; bound < 6; ++bound) {
        SCOPED_TRACE(a + " / " + b + " within " + std::to_string(bound));
        // Past the bound the result is bound + 1, not the true distance: "" and "callback" are 8
        // apart, so a bound of 5 gives 6.
        EXPECT_EQ(editDistance(a, b, bound), distance <= bound ? distance : bound + 1);
      }
    }
  }
}

TEST(SuggestionTest, TheClosestCandidateIsOfferedOnlyWhenItIsNear) {
  std::vector<std::string_view> const members = {"title", "removeCallbacks", "addCallbacks", "set",
                                                 "remove"};
  struct Case {
    char const* word;
    std::optional<std::string_view> match;
  } const cases[] = {
      {"titel", "title"},
      {"removeCallback", "removeCallbacks"},
      {"addcallbacks", "addCallbacks"},
      {"sett", "set"},
      {"addObjects", std::nullopt},  // nothing near: the message lists the members instead
      {"x", std::nullopt},           // every edit of one byte is all of it
      {"st", "set"},
      {"title", std::nullopt},  // no misspelling at all
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(test.word);
    EXPECT_EQ(closestMatch(test.word, members), test.match);
  }
}

TEST(SuggestionTest, TiesGoToTheCandidateThatSortsFirstWhateverTheirOrder) {
  // All three candidates are one replacement away. The expected one stands in the middle both
  // times, so taking the first or the last found would fail.
  EXPECT_EQ(closestMatch("cb3", {"cb2", "cb1", "cb4"}), std::string_view("cb1"));
  EXPECT_EQ(closestMatch("cb3", {"cb4", "cb1", "cb2"}), std::string_view("cb1"));
}

TEST(SuggestionTest, TheSuggestionIsQuotedAndEscapedAsMessagesQuoteOutsideText) {
  EXPECT_EQ(didYouMean("Reall", {"Real", "Integer"}), "; did you mean \"Real\"?");
  // The escape byte must come out as the four visible characters \x1b, so that a message cannot
  // send a control sequence to the terminal.
  EXPECT_EQ(didYouMean("a\x1b[2K", {"a\x1b[2J"}), "; did you mean \"a\\x1b[2J\"?");
  // No match gives an empty string, so a caller can append the result without a check.
  EXPECT_EQ(didYouMean("zzz", {"Real"}), "");
  EXPECT_EQ(quotedList({"kind", "value"}), "\"kind\" and \"value\"");
  EXPECT_EQ(quotedList({"a", "b\n", "c"}), "\"a\", \"b\\n\" and \"c\"");
}

TEST(SuggestionTest, ALongWordIsComparedWithinAFewEditsOnly) {
  std::string const word(100000, 'a');
  std::string near = word;
  near[500] = 'b';
  std::string far = word;
  // Runs to kMostEdits inclusive, which makes kMostEdits + 1 replacements, one too many. The word
  // has no 'b', so none can be saved by shifting.
  for (std::size_t i = 0; i <= kMostEdits; ++i)
    far[i * 7] = 'b';
  // The rejected candidate comes first, so it must not end the search before the near one is
  // reached.
  EXPECT_EQ(closestMatch(word, {far, near}), std::string_view(near));
  EXPECT_EQ(closestMatch(word, {far}), std::nullopt);
}

}  // namespace
