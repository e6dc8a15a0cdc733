// A written scenario loads back as the scenario it was written from.
#include "tools/scenario/ScenarioWriter.h"

#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"
#include "tools/scenario/ScenarioLoader.h"

namespace {

// Loads `text`, writes it and loads the written text.
void expectRoundTrip(std::string const& text) {
  // The second argument names the text's source. The three steps below share this one loaded
  // scenario as the reference, so the original text is never compared byte for byte: spacing and
  // key order may change in the writing.
  Scenario const loaded = loadScenario(text, "s.json");
  std::string const written = writeScenario(loaded);
  Scenario const reloaded = loadScenario(written, "written.json");
  // Equality leaves out the warnings, as the last test here shows with withWarning, so the next
  // line compares their number separately. The written text is printed on failure because it is
  // the only view of what the writer did.
  EXPECT_TRUE(reloaded == loaded) << written;
  EXPECT_EQ(reloaded.warnings.size(), loaded.warnings.size()) << written;
  // Writing is stable after one round: the reloaded scenario must give the same bytes. This also
  // catches a difference that == passes over but that shows in the text.
  EXPECT_EQ(writeScenario(reloaded), written);
}

TEST(ScenarioWriterTest, EveryExampleLoadsBackAsItself) {
  for (char const* example :
       {"plant.json", "every-kind.json", "name-collision.json", "building.json"}) {
    // Names the example in every failure of this turn of the loop, including those raised inside
    // expectRoundTrip, whose own lines are the same for all examples.
    SCOPED_TRACE(example);
    // VORN_SOURCE_DIR must expand to a string literal, since it is joined to "/examples/" by
    // literal concatenation at compile time.
    std::string const text = contentOf(std::string(VORN_SOURCE_DIR "/examples/") + example);
    // An empty text would say nothing about the example. ASSERT returns from the whole test, so
    // the examples after this one are then not tried.
    ASSERT_FALSE(text.empty());
    expectRoundTrip(text);
  }
}

struct RoundTrip {
  char const* name;
  std::string text;
};

// Each entry is a complete scenario text, chosen for limits and look-alikes. Among the reals, r3
// is the largest finite double, r4 the smallest above zero, and r5 is 2^64 - 1, which a double can
// only hold rounded to 2^64. The kind decides what a string means: "nan" as a Real is the number,
// {"plainText": "nan"} is text, and "inf" in a StringList is an ordinary string. A new edge case
// needs only a new entry here.
RoundTrip const kRoundTrips[] = {
    {"empty scenario", "{}"},
    {"paths whose last level is empty, which str() alone would drop",
     R"({"objects": [{"path": "//"}, {"path": "/a//"}, {"path": "/a///b"}, {"path": "/:x"}],
         "callbacks": [{"name": "c", "patterns": ["", "/", "//", "/*:A:B"], "types": []}],
         "steps": [{"set": [{"object": "/a//", "parameter": "p", "kind": "Real", "value": 1}]}]})"},
    {"every alternative of every kind",
     R"({"objects": [{"path": "/A:a", "parameters": {
         "r0": {"kind": "Real", "value": null}, "r1": {"kind": "Real", "value": -0.0},
         "r2": {"kind": "Real", "value": 0.1}, "r3": {"kind": "Real", "value": 1.7976931348623157e308},
         "r4": {"kind": "Real", "value": 5e-324}, "r5": {"kind": "Real", "value": 18446744073709551615},
         "r6": {"kind": "Real", "value": {"expression": "x + 1"}},
         "r7": {"kind": "Real", "value": {"plainText": ""}},
         "i0": {"kind": "Integer", "value": -2147483648}, "i1": {"kind": "Integer", "value": null},
         "i2": {"kind": "Integer", "value": {"expression": "n"}},
         "l0": {"kind": "Logical", "value": false}, "l1": {"kind": "Logical", "value": null},
         "l2": {"kind": "Logical", "value": {"expression": "b"}},
         "s0": {"kind": "String", "value": ""}, "s1": {"kind": "String", "value": null},
         "t": {"kind": "RealTriplet", "value": [1, null, {"expression": "e"}]},
         "rl": {"kind": "RealList", "value": []},
         "il": {"kind": "IntegerList", "value": [1, null]},
         "ll": {"kind": "LogicalList", "value": [true, {"expression": "b"}]},
         "sl": {"kind": "StringList", "value": ["a", null]}}}]})"},
    {"reals that are not finite and strings that are not UTF-8, which JSON has no form of",
     R"({"objects": [{"path": "/A:a", "parameters": {
         "i": {"kind": "Real", "value": "inf"}, "n": {"kind": "Real", "value": "-inf"},
         "q": {"kind": "Real", "value": "nan"},
         "t": {"kind": "RealTriplet", "value": ["nan", "-inf", {"plainText": "nan"}]},
         "s": {"kind": "String", "value": {"bytes": "ff"}},
         "sl": {"kind": "StringList", "value": [{"bytes": "63757420c3"}, "inf", null]}}}],
         "steps": [{"set": [{"object": "/A:a", "parameter": "q", "kind": "RealList",
                             "value": ["nan", {"expression": "inf"}]}]}]})"},
    {"names and texts that JSON must escape",
     "{\"description\": \"tab\\t, quote \\\", NUL \\u0000, \\u00e9\","
     " \"objects\": [{\"path\": \"/A:a~/B:\\u0001\","
     " \"parameters\": {\"a/b~c\": {\"kind\": \"String\", \"value\": \"\\\\\"}}}],"
     " \"steps\": [{\"title\": \"\\n\", \"remove\": [{\"object\": \"/A:a~/B:\\u0001\","
     " \"parameter\": \"a/b~c\"}]}]}"},
    {"steps with every part, and a callback added after it was removed elsewhere",
     R"({"objects": [{"path": "/A:a"}],
         "callbacks": [{"name": "c", "patterns": ["/*:A"], "types": ["A"]}],
         "steps": [{}, {"title": "t", "removeCallbacks": ["c"],
                        "addCallbacks": [{"name": "d", "patterns": ["/*:A"], "types": ["A", "B"]}],
                        "set": [{"object": "A:a", "parameter": "x", "kind": "Integer", "value": 1},
                                {"object": "/A:a", "parameter": "x", "kind": "Real", "value": 2}],
                        "remove": [{"object": "/A:a", "parameter": "x"}]}]})"},
    {"expressions that read other parameters, in objects and steps",
     R"({"objects": [{"path": "/A:a", "parameters": {
           "x": {"kind": "Real", "value": 1},
           "y": {"kind": "RealList", "value": [1, {"expression": "x"}],
                 "reads": [{"object": "/A:a", "parameter": "x"}, {"object": "/B:b", "parameter": "z"}]}}}],
         "steps": [{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real",
                             "value": {"expression": "y"}, "reads": []}]}]})"},
    {"steps that remove and add objects, one of them again",
     R"({"objects": [{"path": "/A:a/B:b", "parameters": {"x": {"kind": "Real", "value": 1}}}],
         "steps": [{"removeObjects": ["/A:a"],
                    "addObjects": [{"path": "/A:a/B:c"},
                                   {"path": "/A:a/B:b",
                                    "parameters": {"y": {"kind": "Real", "value": {"expression": "x"}}}}],
                    "set": [{"object": "/A:a/B:c", "parameter": "z", "kind": "Real", "value": 2}]},
                   {"removeObjects": ["/A:a/B:c"]}]})"},
};

TEST(ScenarioWriterTest, EdgeCasesLoadBackAsThemselves) {
  for (RoundTrip const& roundTrip : kRoundTrips) {
    // The cases run through one shared function, so this name is what tells a failing one from the
    // others.
    SCOPED_TRACE(roundTrip.name);
    expectRoundTrip(roundTrip.text);
  }
}

// Values no loaded text gives but code can build read back too, and a path
// that no text holds is refused rather than written as another.
TEST(ScenarioWriterTest, AScenarioBuiltInCodeKeepsEveryValueAndRefusesAPathWithoutText) {
  double const inf = std::numeric_limits<double>::infinity();
  Scenario built;
  // The strings are deliberately not UTF-8: the byte FF occurs in no UTF-8 sequence, and C3 opens
  // a two-byte sequence that ends here before its second byte. The list holds such a string too,
  // so that elements are covered as well as single values.
  built.objects.push_back(
      {ObjectPath("/A:a"),
       {{"e", RealParameter(Expression{"x \xFF"})},
        {"i", RealParameter(inf)},
        {"n", RealParameter(-inf)},
        {"q", RealParameter(std::numeric_limits<double>::quiet_NaN())},
        {"s", StringParameter(std::string("cut \xC3"))},
        {"sl", StringListParameter{{StringParameter(std::string("\xFF\xFE"))}}}}});
  std::string const written = writeScenario(built);
  // JSON has no number for infinity or NaN, and a writer could fall back to null. Null is itself a
  // valid value of a Real, so the loss would load without complaint. The search covers the whole
  // text, which works as long as no name or value built above contains "null".
  EXPECT_EQ(written.find("null"), std::string::npos) << written;
  // The parameter q holds NaN, which the built-in == finds unequal to itself. The comparison can
  // hold only if scenario equality counts two NaNs as the same value.
  EXPECT_TRUE(loadScenario(written, "written.json") == built) << written;

  Scenario unwritable;
  // The path is built from its parts because the text form cannot express it: a colon in text
  // separates the two parts of a level, so "Pump:x" would read back as the parts Pump and x
  // instead of one part.
  unwritable.objects.push_back({ObjectPath({{"Pump:x", ""}}, ""), {}});
  EXPECT_THROW(writeScenario(unwritable), std::invalid_argument);
}

// The equality that the round trip relies on tells scenarios apart.
TEST(ScenarioWriterTest, ScenariosThatDifferInOnePartAreUnequal) {
  // The same parameter is given the same value in the objects and in the step, so each copy below
  // can change one of the two places while the other stays equal.
  Scenario const base = loadScenario(
      R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": 1}}}],
          "steps": [{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 1}]}]})",
      "s.json");
  Scenario realAsInteger = base;
  // The number is still 1 and only the kind differs, so an equality that compared numbers across
  // kinds would fail here.
  realAsInteger.objects[0].parameters[0].value = IntegerParameter(1);
  Scenario otherPath = base;
  otherPath.objects[0].path = ObjectPath("/A:b");
  Scenario otherTitle = base;
  otherTitle.steps[0].title = "t";
  Scenario otherValue = base;
  otherValue.steps[0].set[0].value = RealParameter(2.0);
  Scenario otherObjectsRemoved = base;
  // The path is one the scenario already has; the added entry in the step's list is the whole
  // difference.
  otherObjectsRemoved.steps[0].removeObjects.push_back(ObjectPath("/A:a"));
  Scenario otherObjectsAdded = base;
  otherObjectsAdded.steps[0].addObjects.push_back({ObjectPath("/A:b"), {}});
  Scenario withWarning = base;
  withWarning.warnings.push_back("w");
  // Warnings do not count as part of a scenario, which is why expectRoundTrip compares their
  // number on its own.
  EXPECT_TRUE(base == withWarning);
  // Each variant differs from base in exactly one place, so a member left out of the comparison
  // makes its own variant fail. A new member of Scenario or its steps needs a variant here to be
  // covered.
  for (Scenario const* other : {&realAsInteger, &otherPath, &otherTitle, &otherValue,
                                &otherObjectsRemoved, &otherObjectsAdded})
    EXPECT_FALSE(base == *other) << writeScenario(*other);
}

}  // namespace
