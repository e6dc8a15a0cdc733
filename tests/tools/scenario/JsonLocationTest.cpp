// Where JsonLocation places what it reports: the line and column of an
// offset, the offset of a value or a member's name found by its reference
// tokens, and the offset at which readJson() stops for each of its reasons.
#include "tools/scenario/JsonLocation.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The offset of the `nth` (from 0) occurrence of `piece` in `text`.
std::size_t offsetOf(std::string_view text, std::string_view piece, int nth = 0) {
  // A piece that isn't found is reported but doesn't end the test, since `EXPECT_NE` is non-fatal;
  // npos is then returned and the caller's own comparison fails too.
  std::size_t at = text.find(piece);
  // Each search resumes one byte after the last match, so overlapping occurrences count; the npos
  // check keeps `at + 1` from wrapping round to 0 and starting over.
  for (int i = 0; i < nth && at != std::string_view::npos; ++i)
    at = text.find(piece, at + 1);
  EXPECT_NE(at, std::string_view::npos) << piece;
  return at;
}

TEST(JsonLocationTest, LineAndColumnCountFromOneInBytesWithoutTheByteOrderMark) {
  std::string const text = "ab\ncd\n\nx";
  struct Case {
    std::size_t offset;
    char const* place;
  } const cases[] = {
      {0, "line 1, column 1"}, {2, "line 1, column 3"}, {3, "line 2, column 1"},
      {6, "line 3, column 1"}, {7, "line 4, column 1"}, {8, "line 4, column 2"},
  };
  for (Case const& placed : cases) {
    SCOPED_TRACE(placed.offset);
    EXPECT_EQ(lineAndColumn(text, placed.offset), placed.place);
  }
  // The mark takes bytes 0 to 2, so the brace at offset 3 is column 1. The quote at 6 follows the
  // newline at 4 and one space, hence column 2.
  std::string const marked = "\xEF\xBB\xBF{\n \"a\"}";
  EXPECT_EQ(lineAndColumn(marked, 3), "line 1, column 1");
  EXPECT_EQ(lineAndColumn(marked, 6), "line 2, column 2");
  EXPECT_EQ(lineAndColumn("\xC3\xBC" "x", 2), "line 1, column 3") << "columns count bytes";
}

TEST(JsonLocationTest, OffsetsFindValuesAndNamesByTheirUnescapedTokens) {
  std::string const text =
      R"({"a": [1, {"b": true}], "c~/": {"d\u0065": "x"}, "e": [[], [7]]})";
  // The flag picks the member's name (true) or its value (false). Array elements are addressed by
  // their index in decimal.
  std::vector<JsonTarget> const targets = {
      {{"a"}, false},
      {{"a", "1", "b"}, false},
      {{"a", "1", "b"}, true},
      {{"c~/", "de"}, false},
      {{"c~/", "de"}, true},
      {{"e", "1", "0"}, false},
      {{}, false},
      {{"missing"}, false},
      {{"a", "7"}, false},
  };
  std::vector<std::size_t> const offsets = jsonOffsets(text, targets);
  // In the order of `targets`. The last three are 0: the root because it starts there, the other
  // two because nothing is found, so 0 alone doesn't tell these apart.
  std::vector<std::size_t> const expected = {
      offsetOf(text, "["),       offsetOf(text, "true"), offsetOf(text, "\"b\""),
      offsetOf(text, "\"x\""),   offsetOf(text, "\"d\\u"), offsetOf(text, "7"),
      0,                         0,                      0,
  };
  ASSERT_EQ(offsets.size(), targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(offsets[i], expected[i]);
  }
}

TEST(JsonLocationTest, ReadingStopsAtTheCharacterThatMakesTheProblem) {
  struct Case {
    char const* what;
    std::string text;
    // In order: the deepest nesting allowed, the member name whose array elements are counted, and
    // how many of those may occur in the whole text.
    JsonReadLimits limits;
    JsonReading::Stop stop;
    std::size_t offset;
    std::vector<std::string> tokens;
  };
  std::string const twice = R"({"o": {"k": 1, "j": 2, "k": 3}})";
  // The outer object and the two arrays make three levels, so with a limit of 3 the reading stops
  // at the inner object's brace.
  std::string const deep = R"({"a": [[{"b": []}]]})";
  // Both "value" arrays add to one count: 1, 2, 3 and 4 fill a limit of 4, and the 5 exceeds it at
  // index 2 of the second array. A limit of 5 is met exactly and passes, as does a depth of 3.
  std::string const counted = R"({"value": [1, 2], "x": {"value": [3, 4, 5]}})";
  std::string const nul = std::string("{\"a\": 1}") + '\0' + " ";
  Case const cases[] = {
      {"a member given twice", twice, {10, "", 0}, JsonReading::Stop::kDuplicate,
       offsetOf(twice, "\"k\"", 1), {"o", "k"}},
      {"an array too deep", deep, {3, "", 0}, JsonReading::Stop::kTooDeep, offsetOf(deep, "{\"b"), {}},
      {"the counted elements past their limit", counted, {10, "value", 4},
       JsonReading::Stop::kTooManyElements, offsetOf(counted, "5"), {"x", "value", "2"}},
      {"a NUL byte before the end", nul, {10, "", 0}, JsonReading::Stop::kNul, 8, {}},
      {"a syntax error", R"({"a": tru})", {10, "", 0}, JsonReading::Stop::kSyntax, 9, {}},
      {"within every limit", counted, {3, "value", 5}, JsonReading::Stop::kNone, 0, {}},
  };
  for (Case const& read : cases) {
    SCOPED_TRACE(read.what);
    JsonReading const reading = readJson(read.text, read.limits);
    EXPECT_EQ(reading.stop, read.stop);
    EXPECT_EQ(reading.offset, read.offset);
    // Tokens are compared just for the stops that name a member or an element.
    if (read.stop == JsonReading::Stop::kDuplicate ||
        read.stop == JsonReading::Stop::kTooManyElements) {
      EXPECT_EQ(reading.tokens, read.tokens);
    }
  }
  // A duplicate also reports where the name was first given, while `offset` points at the
  // repetition.
  JsonReading const duplicate = readJson(twice, {10, "", 0});
  EXPECT_EQ(duplicate.firstOffset, offsetOf(twice, "\"k\""));
}

}  // namespace
