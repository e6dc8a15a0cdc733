// Every shape of a tape or a scenario file, written and read back, is what
// was written, in every byte: texts that are not UTF-8, paths a host builds
// level by level, reals that are not finite. And the readers refuse what is
// not of the shape, saying what is wrong.
#include "formats/JsonShapes.h"

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "formats/Kinds.h"
#include "host/CallbackAgent.h"

namespace {

using json = nlohmann::json;
using testing::HasSubstr;

// Sends values, texts, paths, parameters, nodes, entries and callbacks through their writer,
// through JSON text and through their reader, and compares the result with the original. kTexts,
// valueCases() and hostPaths() supply the inputs, and the entry test combines all three.
// ExactlyEqual judges values, and expectSamePath() judges paths by their parts. Other tests pin
// the exact JSON text, keep the output to printable ASCII, and feed the readers malformed JSON to
// check what the error says.
double const kInf = std::numeric_limits<double>::infinity();
double const kNaN = std::numeric_limits<double>::quiet_NaN();

// The array keeps the bytes after the embedded nul, which a std::string made from a plain pointer
// would lose; its user passes sizeof - 1 to drop only the closing nul. The space after \x1b
// matters: without it the escape would run on into the "de" of "delete", which are hex digits.
char const kControlBytes[] = "nul\0 tab\t newline\n escape\x1b delete\x7f";

// Texts that a host may hand over: empty, escapes, non-ASCII, and bytes
// that are not UTF-8 (cut short, overlong, a surrogate, past U+10FFFF).
std::string const kTexts[] = {
    "",
    "plain",
    std::string(kControlBytes, sizeof kControlBytes - 1),
    "a \"quote\" and a \\",
    "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\x85",
    "cut \xC3",
    "overlong \xC0\xAF",
    "surrogate \xED\xA0\x80",
    "past the last code point \xF4\x90\x80\x80",
    "\xFF\xFE",
    "Pump:x/y",
};

// Exact equality, written apart from the code under test: the same kind,
// alternative and texts, and reals equal bit for bit but for a NaN's sign
// and payload, which JSON's "nan" does not keep.
struct ExactlyEqual : boost::static_visitor<bool> {
  // NaN has to be handled first, since it compares unequal even to itself.
  static bool same(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
      return std::isnan(a) && std::isnan(b);
    // The == alone takes 0.0 and -0.0 for equal; signbit tells them apart, so a negative zero that
    // loses its sign on the way fails.
    return a == b && std::signbit(a) == std::signbit(b);
  }
  // Compares the held alternatives, sending doubles to same() and leaving the others to their own
  // ==.
  template <class Alternatives>
  static bool sameAlternative(Alternatives const& a, Alternatives const& b) {
    // Must come before the reads below: the reference form of relaxed_get throws when `b` holds
    // something other than a double. It also keeps an unset value apart from an expression or a
    // plain text.
    if (a.which() != b.which())
      return false;
    if (double const* real = boost::relaxed_get<double>(&a))
      return same(*real, boost::relaxed_get<double>(b));
    return a == b;
  }
  // Lists are compared element by element rather than with ==, because a list holding a NaN would
  // then differ from itself.
  template <class Element>
  static bool sameList(std::vector<Element> const& a, std::vector<Element> const& b) {
    if (a.size() != b.size())
      return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!sameAlternative(a[i].value, b[i].value))
        return false;
    }
    return true;
  }

  // Chosen when both sides are of one kind, as it is more specialized than the two-type overload
  // below.
  template <class Kind>
  bool operator()(Kind const& a, Kind const& b) const {
    // The single kinds hold `value` and the others hold `values`. With if constexpr the branch not
    // taken is never instantiated, so neither member has to exist in the other group.
    if constexpr (std::is_same_v<Kind, RealParameter> || std::is_same_v<Kind, IntegerParameter> ||
                  std::is_same_v<Kind, LogicalParameter> || std::is_same_v<Kind, StringParameter>)
      return sameAlternative(a.value, b.value);
    else
      return sameList(a.values, b.values);
  }
  // Two different kinds are never equal, even with like contents: an empty RealList is not an
  // empty StringList.
  template <class A, class B>
  bool operator()(A const&, B const&) const {
    return false;
  }
};

bool exactlyEqual(ParameterValue const& a, ParameterValue const& b) {
  return boost::apply_visitor(ExactlyEqual(), a, b);
}

// `written` as the text a file holds, parsed again.
json throughText(json const& written) {
  // Going through text makes the reader see only what a file would keep. Handing over the json
  // object itself would hide a loss in writing or parsing; text that is not valid JSON makes
  // parse() throw, which fails the test.
  return json::parse(jsonText(written));
}

struct ValueCase {
  char const* name;
  ParameterValue value;
};

// Holds at least one case for each kind, which the test of the kind table counts on: a new kind
// needs a case here. The fixed table has unset values, range limits, signed zero and reals that
// are not finite; the loop then adds each of kTexts as a string and as an expression, 25 + 2 * 11
// + 1 = 48 cases in all.
std::vector<ValueCase> valueCases() {
  std::vector<ValueCase> cases = {
      {"an unset real", RealParameter()},
      {"a real", RealParameter(0.1)},
      {"a negative zero", RealParameter(-0.0)},
      {"the least real", RealParameter(5e-324)},
      {"the greatest real", RealParameter(std::numeric_limits<double>::max())},
      {"an infinite real", RealParameter(kInf)},
      {"a negative infinite real", RealParameter(-kInf)},
      {"a real that is no number", RealParameter(kNaN)},
      {"a real's expression with an empty text", RealParameter(Expression{""})},
      {"a real's plain text", RealParameter(PlainText{"n/a"})},
      {"an unset integer", IntegerParameter()},
      {"the least integer", IntegerParameter(std::numeric_limits<int>::min())},
      {"the greatest integer", IntegerParameter(std::numeric_limits<int>::max())},
      {"an integer's expression", IntegerParameter(Expression{"a+1"})},
      {"an unset logical", LogicalParameter()},
      {"false", LogicalParameter(false)},
      {"true", LogicalParameter(true)},
      {"a logical's expression", LogicalParameter(Expression{"b"})},
      {"an unset string", StringParameter()},
      {"a triplet of every real alternative",
       RealTripletParameter{
           {RealParameter(kNaN), RealParameter(Expression{"e"}), RealParameter()}}},
      {"an empty real list", RealListParameter{}},
      {"a real list", RealListParameter{{RealParameter(-kInf), RealParameter(PlainText{"\xFF"})}}},
      {"an integer list", IntegerListParameter{{IntegerParameter(), IntegerParameter(-1)}}},
      {"a logical list",
       LogicalListParameter{{LogicalParameter(true), LogicalParameter(Expression{"x"})}}},
      {"an empty string list", StringListParameter{}},
  };
  StringListParameter strings;
  for (std::string const& text : kTexts) {
    cases.push_back({"a string", StringParameter(text)});
    cases.push_back({"an expression's text", RealParameter(Expression{text})});
    strings.values.push_back(StringParameter(text));
  }
  // An unset element at the end puts a null beside the texts, so a list must keep it apart from
  // the empty string, which is also in the list.
  strings.values.push_back(StringParameter());
  cases.push_back({"a string list of every text", strings});
  return cases;
}

TEST(JsonShapesTest, EveryKindOfTheKindTableHasCasesThatReadBackExactly) {
  std::vector<ValueCase> const cases = valueCases();
  std::set<std::size_t> kinds;
  for (ValueCase const& c : cases) {
    SCOPED_TRACE(c.name);
    kinds.insert(static_cast<std::size_t>(c.value.which()));
    json const written = valueJson(c.value);
    EXPECT_EQ(written["kind"], kindName(static_cast<std::size_t>(c.value.which())));
    ParameterValue const read = readValue(throughText(written));
    EXPECT_TRUE(exactlyEqual(read, c.value)) << jsonText(written);
    // Writing the value that was read must give the same text again, so a tape read and rewritten
    // does not change.
    EXPECT_EQ(jsonText(valueJson(read)), jsonText(written));
  }
  // The set holds each index once however many cases share it, so its size is the number of kinds
  // covered.
  EXPECT_EQ(kinds.size(), kKindCount);
}

TEST(JsonShapesTest, TextsReadBackInEveryByte) {
  for (std::string const& text : kTexts) {
    // The trace shows the JSON form, as the raw text may hold control bytes or bytes that are not
    // UTF-8.
    SCOPED_TRACE(jsonText(textJson(text)));
    EXPECT_EQ(readText(throughText(textJson(text))), text);
  }
}

TEST(JsonShapesTest, ATextIsAStringWhenItIsUtf8AndItsBytesOtherwise) {
  struct Case {
    std::string text;
    std::string json;
  };
  char const kControls[] = "nul\0, tab\t, newline\n, escape\x1b, delete\x7f";
  Case const cases[] = {
      {"plain", "\"plain\""},
      {"a \"quote\" and a \\", "\"a \\\"quote\\\" and a \\\\\""},
      {std::string(kControls, sizeof kControls - 1),
       "\"nul\\u0000, tab\\t, newline\\n, escape\\u001b, delete\\u007f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\x85",
       "\"caf\\u00e9 \\u20ac \\ud83d\\ude00 \\u0085\""},
      {"cut \xC3", "{\"bytes\":\"63757420c3\"}"},
      {"overlong \xC0\xAF", "{\"bytes\":\"6f7665726c6f6e6720c0af\"}"},
      {"surrogate \xED\xA0\x80", "{\"bytes\":\"737572726f6761746520eda080\"}"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(jsonText(textJson(c.text)), c.json);
  }
}

TEST(JsonShapesTest, ValuesAreWrittenByKind) {
  struct Case {
    ParameterValue value;
    std::string json;
  };
  // Pins the forms that keep the alternatives apart: null for unset, a plain JSON number for a
  // finite real, a string for one that is not finite, and a one-member object for an expression or
  // a plain text.
  Case const cases[] = {
      {RealParameter(), "{\"kind\":\"Real\",\"value\":null}"},
      {RealParameter(0.1), "{\"kind\":\"Real\",\"value\":0.1}"},
      {RealParameter(kInf), "{\"kind\":\"Real\",\"value\":\"inf\"}"},
      {RealParameter(-kInf), "{\"kind\":\"Real\",\"value\":\"-inf\"}"},
      {RealParameter(kNaN), "{\"kind\":\"Real\",\"value\":\"nan\"}"},
      {IntegerParameter(Expression{"a+1"}),
       "{\"kind\":\"Integer\",\"value\":{\"expression\":\"a+1\"}}"},
      {RealParameter(PlainText{"n/a"}), "{\"kind\":\"Real\",\"value\":{\"plainText\":\"n/a\"}}"},
      {LogicalParameter(true), "{\"kind\":\"Logical\",\"value\":true}"},
      {StringParameter(std::string("s")), "{\"kind\":\"String\",\"value\":\"s\"}"},
      {StringParameter(std::string("\xFF")), "{\"kind\":\"String\",\"value\":{\"bytes\":\"ff\"}}"},
      {LogicalListParameter{{true, false}}, "{\"kind\":\"LogicalList\",\"value\":[true,false]}"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(jsonText(valueJson(c.value)), c.json);
  }
}

// Paths as a host builds them, level by level, which no text form holds.
std::vector<ObjectPath> hostPaths() {
  // The parts are given apart from any text, so a type may hold a colon. As text, {"Pump:x", ""}
  // could not be told from {"Pump", "x"}, and a root text without levels, such as "Plant", would
  // have no place.
  std::vector<ObjectPath> paths = {
      ObjectPath(kRootPathText),
      ObjectPath({}, "Plant"),
      ObjectPath({{"Plant", "p1"}, {"", ""}}, ""),
      ObjectPath({{"Pump:x", ""}}, ""),
      ObjectPath({{"Pump", "x:y"}, {"a/b", "c/d"}}, "ignored"),
      ObjectPath({{"", ""}, {"", ""}}, ""),
      ObjectPath({{"*", "Plant"}, {"*", ""}}, ""),
  };
  // Each text stands as type, as name and as root text at once, which brings the list to 7 + 11 =
  // 18 paths.
  for (std::string const& text : kTexts)
    paths.push_back(ObjectPath({{text, text}, {"T", text}}, text));
  return paths;
}

// Compares the parts and not a text form, since some of these paths have no text that leads back
// to them.
void expectSamePath(ObjectPath const& read, ObjectPath const& path) {
  EXPECT_EQ(read.getLevels(), path.getLevels());
  EXPECT_EQ(read.getRootText(), path.getRootText());
}

TEST(JsonShapesTest, EveryPathAHostBuildsReadsBackInLevelsTextsAndRootText) {
  for (ObjectPath const& path : hostPaths()) {
    SCOPED_TRACE(jsonText(pathJson(path)));
    expectSamePath(readPath(throughText(pathJson(path))), path);
  }
}

TEST(JsonShapesTest, AWrittenPathIsItsLevelsAndARootTextThatIsNotEmpty) {
  EXPECT_EQ(jsonText(pathJson(ObjectPath("/"))), "{\"levels\":[]}");
  EXPECT_EQ(jsonText(pathJson(ObjectPath({}, "Plant"))), "{\"levels\":[],\"rootText\":\"Plant\"}");
  // The empty name of "Pump" is still written, because a level is always an array of two texts.
  EXPECT_EQ(jsonText(pathJson(ObjectPath("/Plant:p1/Pump"))),
            "{\"levels\":[[\"Plant\",\"p1\"],[\"Pump\",\"\"]]}");
}

TEST(JsonShapesTest, ParametersNodesEntriesAndCallbacksReadBackExactly) {
  std::vector<ObjectPath> const paths = hostPaths();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The index wraps around the 11 texts, so the 18 paths use each text at least once; path 11 is
    // paired with text 0 again.
    std::string const& text = kTexts[i % (sizeof kTexts / sizeof kTexts[0])];
    SCOPED_TRACE(jsonText(pathJson(paths[i])) + " " + jsonText(textJson(text)));

    ParameterPath const parameter(paths[i], text);
    ParameterPath const readParameterPath = readParameter(throughText(parameterJson(parameter)));
    expectSamePath(readParameterPath.getObjectPath(), paths[i]);
    EXPECT_EQ(readParameterPath.getName(), text);

    // The added byte makes the name differ from the type, so swapping the two would show. It also
    // makes every name invalid UTF-8, as FF occurs in no UTF-8 text.
    NodeInfo const node(text, text + "\xFF");
    NodeInfo const readNodeInfo = readNode(throughText(nodeJson(node)));
    EXPECT_EQ(readNodeInfo.type(), node.type());
    EXPECT_EQ(readNodeInfo.name(), node.name());

    ModelEntryT<ParameterValue> entry{paths[i], {}};
    // Case names repeat, and emplace keeps the first value under a name: "a string" stays the one
    // made from the empty text. The 48 cases thus give 28 parameters.
    for (ValueCase const& c : valueCases())
      entry.parameters.emplace(text + c.name, c.value);
    ModelEntryT<ParameterValue> const readBack = readEntry(throughText(entryJson(entry)));
    expectSamePath(readBack.path, entry.path);
    // Equal sizes, together with finding each written name below, show that no parameter was lost
    // or added.
    ASSERT_EQ(readBack.parameters.size(), entry.parameters.size());
    for (auto const& [name, value] : entry.parameters) {
      // Stops here when the name is missing, as at() would otherwise throw without saying which
      // name it was.
      ASSERT_EQ(readBack.parameters.count(name), 1u) << name;
      EXPECT_TRUE(exactlyEqual(readBack.parameters.at(name), value)) << name;
    }

    // The second pattern is the root path, so for all but the first path a change of order shows.
    CallbackAgent const callback(text, {paths[i], paths[0]}, {text, ""});
    CallbackRecord const record = readCallback(throughText(callbackJson(callback)));
    EXPECT_EQ(record.name, text);
    // Must hold before the two patterns are read by index.
    ASSERT_EQ(record.patterns.size(), 2u);
    expectSamePath(record.patterns[0], paths[i]);
    expectSamePath(record.patterns[1], paths[0]);
    // Compared with what the agent reports rather than with the list passed in, so the record has
    // to match the types as the agent holds them.
    EXPECT_EQ(record.types, callback.types());
  }
}

TEST(JsonShapesTest, WrittenJsonHoldsNoByteButPrintableAscii) {
  for (std::string const& text : kTexts) {
    // The text is put in every place an entry has for one: level type, level name, root text,
    // parameter name and value.
    std::string const written =
        jsonText(entryJson({ObjectPath({{text, text}}, text), {{text, StringParameter(text)}}}));
    SCOPED_TRACE(written);
    // A byte of 0x80 or more fails whether char is signed or not: as a negative number it is below
    // 0x20, as a positive one it is past 0x7E. The casts in the message print it as 0 to 255.
    for (char const c : written)
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(static_cast<unsigned char>(c));
  }
}

// The tape's readers refuse every JSON value that is not of the shape.
TEST(JsonShapesTest, TheReadersRefuseWhatIsNotOfTheShapeSayingWhatIsWrong) {
  struct Case {
    char const* name;
    // A plain function pointer lets one table hold all the readers; the lambdas below capture
    // nothing and so convert to it. Those for paths and entries return an empty value only to fit
    // this type.
    ParameterValue (*read)(json const&);
    char const* json;
    // A part of the message, not all of it, so the wording around it may change.
    char const* error;
  };
  auto const value = [](json const& held) { return readValue(held); };
  auto const path = [](json const& held) {
    readPath(held);
    return ParameterValue();
  };
  auto const entry = [](json const& held) {
    readEntry(held);
    return ParameterValue();
  };
  auto const text = [](json const& held) {
    return ParameterValue(StringParameter(readText(held)));
  };
  // The integers are one step outside the range of 32 bits on either side. The cases of bytes show
  // that a text has just one accepted form: "41" is hex for "A", which is UTF-8 and belongs in a
  // string, and "FF" is refused where "ff" is read.
  Case const cases[] = {
      {"a triplet of two values", value, R"({"kind":"RealTriplet","value":[1,2]})",
       "a real triplet holds 3 values, found 2"},
      {"a triplet of four values", value, R"({"kind":"RealTriplet","value":[1,2,3,4]})",
       "a real triplet holds 3 values, found 4"},
      {"an integer past 32 bits", value, R"({"kind":"Integer","value":2147483648})",
       "the integer 2147483648 does not fit in 32 bits"},
      {"an integer below 32 bits", value, R"({"kind":"Integer","value":-2147483649})",
       "the integer -2147483649 does not fit in 32 bits"},
      {"an integer with a fraction", value, R"({"kind":"Integer","value":1.5})",
       "expected an integer, null or {\"expression\": TEXT}, found a number"},
      {"a real as another text", value, R"({"kind":"Real","value":"infinity"})",
       "expected a number, null, {\"expression\": TEXT} or {\"plainText\": TEXT}, found a "
       "string"},
      {"a logical as a number", value, R"({"kind":"Logical","value":1})",
       "expected true, false, null or {\"expression\": TEXT}, found a number"},
      {"an expression of a string", value, R"({"kind":"String","value":{"expression":"x"}})",
       "expected a string or null, found an object"},
      {"a plain text of an integer", value, R"({"kind":"Integer","value":{"plainText":"x"}})",
       "found the member \"plainText\""},
      {"an expression of two members", value,
       R"({"kind":"Real","value":{"expression":"x","plainText":"y"}})",
       "found an object with 2 members"},
      {"an expression that is no text", value, R"({"kind":"Real","value":{"expression":5}})",
       "expected a string, found a number"},
      {"a list as one value", value, R"({"kind":"RealList","value":1})",
       "expected an array, found a number"},
      {"a list element of another kind", value, R"({"kind":"IntegerList","value":[1,true]})",
       "expected an integer, null or {\"expression\": TEXT}, found a boolean"},
      {"a kind of no name", value, R"({"kind":"Nope","value":1})",
       "a kind is one of the nine parameter kinds, not \"Nope\""},
      {"a value with another member", value, R"({"kind":"Real","value":1,"unit":"m"})",
       "a value has no other members"},
      {"a value without its kind", value, R"({"value":1})", "the member \"kind\" is missing"},
      {"a path as text, as version 1 wrote it", path, R"("/Plant:p1")", "of a tape of version 1"},
      {"a level of one text", path, R"({"levels":[["Plant"]]})",
       "a level is an array of two texts"},
      {"a path without levels", path, R"({"rootText":"A"})", "the member \"levels\" is missing"},
      {"a parameter name twice", entry,
       R"({"path":{"levels":[]},"parameters":[{"name":"a","kind":"Real","value":1},
                                               {"name":"a","kind":"Real","value":2}]})",
       "each parameter of an entry has a name of its own"},
      {"bytes that are UTF-8", text, R"({"bytes":"41"})", "found an object"},
      {"bytes of an odd count", text, R"({"bytes":"fff"})", "found an object"},
      {"bytes in capitals", text, R"({"bytes":"FF"})", "found an object"},
      {"bytes with another member", text, R"({"bytes":"ff","x":1})", "found an object"},
      {"a number as a text", text, "5",
       "expected a text: a string, or {\"bytes\": HEX} for one that is not UTF-8, found a number"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Caught by hand, since the message is checked as well as the type. The errors of json::parse
    // are not std::invalid_argument, so a case with broken JSON cannot pass for a refusal by the
    // reader.
    try {
      c.read(json::parse(c.json));
      // Reached only when the reader accepted the value.
      ADD_FAILURE() << "read " << c.json;
    } catch (std::invalid_argument const& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.error));
    }
  }
}

TEST(JsonShapesTest, OnlyInfNegativeInfAndNanStandForRealsThatAreNotFinite) {
  // An empty result equals no number, so these two lines also show that the name was found.
  EXPECT_EQ(nonFiniteReal("inf"), kInf);
  EXPECT_EQ(nonFiniteReal("-inf"), -kInf);
  // Guards the dereference in the next line, where isnan is needed because a NaN equals nothing.
  ASSERT_TRUE(nonFiniteReal("nan"));
  EXPECT_TRUE(std::isnan(*nonFiniteReal("nan")));
  // The names are matched exactly, in case and in length, and "1" shows that a finite number in a
  // string is not taken either.
  for (char const* other : {"", "Inf", "infinity", "NaN", "+inf", "1"})
    EXPECT_FALSE(nonFiniteReal(other)) << other;
}

}  // namespace
