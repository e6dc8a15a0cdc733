// Patterns and types that match nothing in the scenario: a warning on stderr
// that names the place, the run going on; --strict makes them bad input.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"

namespace {

// A scenario with the object "/Plant:p1/Pump:main", the callback "cb" with
// `patterns` and `types` (JSON arrays) and one step.
std::string withCallback(std::string const& patterns, std::string const& types) {
  return R"({"objects": [{"path": "/Plant:p1/Pump:main"}],
 "callbacks": [{"name": "cb", "patterns": )" +
         patterns + R"(, "types": )" + types + R"(}],
 "steps": [{"title": "t"}]})";
}

// One row of the table: a complete scenario text and what the runner must say about it. An empty
// `warnings` also means that the scenario must pass under --strict, since the test derives the
// strict status and output from it.
struct WarningCase {
  char const* name;
  std::string scenario;
  // Each line starts at "s.json", because the directory is known only when the test runs and is
  // put in front there. The order counts, as the joined text is compared whole.
  std::vector<std::string> warnings;  // the whole of stderr, one line each
};

// A pattern level is NAME:TYPE but an object path level is TYPE:NAME, so "/Plant:p1" used as a
// pattern asks for a type "p1". The first row expects no warning for "/x:Plant", though the only
// Plant is the pump's undeclared parent, while a callback type "Plant" does get one. The rows that
// add and remove objects fix the time that counts: a callback may match what is there when it
// joins the pool or what a later step adds, but not what was removed before it joined.
WarningCase const kCases[] = {
    {"pattern and type that match",
     withCallback(R"(["/*:Plant/*:Pump", "/x:Plant"])", R"(["Pump"])"),
     {}},
    {"pattern written like a plain path",
     withCallback(R"(["/Plant/Pump"])", R"(["Pump"])"),
     {"s.json: line 2, column 44: /callbacks/0/patterns/0: warning: the pattern \"/Plant/Pump\" "
      "watches nothing: its level 1 names no type (a pattern level is NAME:TYPE, such as "
      "\"*:Pump\"); it reads as a path of declared objects, whose types the pattern "
      "\"/*:Plant/*:Pump\" matches"}},
    {"pattern written like the path of a declared object, and of its parent",
     withCallback(R"(["/Plant:p1/Pump:main", "/Plant:p1"])", R"(["Pump"])"),
     {"s.json: line 2, column 44: /callbacks/0/patterns/0: warning: the pattern "
      "\"/Plant:p1/Pump:main\" matches no object of the scenario; it reads as a path of "
      "declared objects, whose types the pattern \"/*:Plant/*:Pump\" matches",
      "s.json: line 2, column 67: /callbacks/0/patterns/1: warning: the pattern \"/Plant:p1\" "
      "matches no object of the scenario; it reads as a path of declared objects, whose types "
      "the pattern \"/*:Plant\" matches"}},
    {"pattern written like a path of objects the scenario does not declare",
     withCallback(R"(["/Plant:p1/Valve:v1"])", R"(["Pump"])"),
     {"s.json: line 2, column 44: /callbacks/0/patterns/0: warning: the pattern "
      "\"/Plant:p1/Valve:v1\" matches no object of the scenario"}},
    {"pattern whose last level has no type",
     withCallback(R"(["/*:Plant/main"])", R"(["Pump"])"),
     {"s.json: line 2, column 44: /callbacks/0/patterns/0: warning: the pattern \"/*:Plant/main\" "
      "watches nothing: its level 2 names no type (a pattern level is NAME:TYPE, such as "
      "\"*:Pump\")"}},
    {"pattern with a mistyped type, and the root pattern",
     withCallback(R"(["/*:Plant/*:Pmup", "/"])", R"(["Pump"])"),
     {"s.json: line 2, column 44: /callbacks/0/patterns/0: warning: the pattern "
      "\"/*:Plant/*:Pmup\" matches no object of the scenario",
      "s.json: line 2, column 63: /callbacks/0/patterns/1: warning: the pattern \"/\" has no "
      "levels and watches nothing"}},
    {"pattern that skips a level",
     withCallback(R"(["/*:Pump"])", R"(["Pump"])"),
     {"s.json: line 2, column 44: /callbacks/0/patterns/0: warning: the pattern \"/*:Pump\" "
      "matches no object of the scenario"}},
    {"type that only an undeclared ancestor has, and a mistyped type",
     withCallback(R"(["/*:Plant/*:Pump"])", R"(["Plant", "Pmup"])"),
     {"s.json: line 2, column 74: /callbacks/0/types/0: warning: no declared object has the type "
      "\"Plant\"",
      "s.json: line 2, column 83: /callbacks/0/types/1: warning: no declared object has the type "
      "\"Pmup\"; did you mean \"Pump\"?"}},
    {"object path written as a pattern, and one written right",
     R"({"objects": [{"path": "/Building:hq/*:Floor"}, {"path": "/Building:hq/Floor:f1"}],
 "callbacks": [{"name": "cb", "patterns": ["/*:Building/*:Floor"], "types": ["Floor"]}],
 "steps": [{"title": "t"}]})",
     {"s.json: line 1, column 23: /objects/0/path: warning: the path \"/Building:hq/*:Floor\" "
      "reads "
      "as a pattern: its level 2 has the type \"*\" (an object path level is TYPE:NAME, such as "
      "\"Pump:main\"; a pattern is written in a callback's \"patterns\")"}},
    {"parameter set twice in a step, and once in each of two steps",
     R"({"objects": [{"path": "/A:a"}],
 "steps": [{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 1},
                    {"object": "/A:a", "parameter": "y", "kind": "Real", "value": 1},
                    {"object": "/A:a", "parameter": "x", "kind": "Real", "value": 2}]},
           {"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 3}]}]})",
     {"s.json: line 4, column 21: /steps/0/set/2: warning: the parameter \"x\" of the object "
      "\"/A:a\" is set twice in this step, first by /steps/0/set/0; the step keeps the last "
      "value"}},
    {"callback added by a step, its type holding an escape sequence",
     R"({"objects": [{"path": "/A:a"}],
 "steps": [{"addCallbacks": [{"name": "cb", "patterns": ["/*:A"], "types": ["\u001b[2J"]}]}]})",
     {"s.json: line 2, column 77: /steps/0/addCallbacks/0/types/0: warning: no declared object "
      "has the type \"\\x1b[2J\""}},
    {"pattern and type that only an object a later step adds matches",
     R"({"objects": [{"path": "/A:a"}],
 "callbacks": [{"name": "cb", "patterns": ["/*:A/*:B"], "types": ["B"]}],
 "steps": [{"title": "t"}, {"addObjects": [{"path": "/A:a/B:b"}]}]})",
     {}},
    {"pattern and type of a callback added after the step that removed what they matched",
     R"({"objects": [{"path": "/A:a/B:b"}],
 "steps": [{"removeObjects": ["/A:a"]},
           {"addCallbacks": [{"name": "cb", "patterns": ["/*:A/*:B"], "types": ["B"]}]}]})",
     {"s.json: line 3, column 58: /steps/1/addCallbacks/0/patterns/0: warning: the pattern "
      "\"/*:A/*:B\" matches no object of the scenario",
      "s.json: line 3, column 81: /steps/1/addCallbacks/0/types/0: warning: no declared object "
      "has the type \"B\""}},
    {"pattern and type of a callback in the pool before a step removes what they match",
     R"({"objects": [{"path": "/A:a/B:b"}],
 "callbacks": [{"name": "cb", "patterns": ["/*:A/*:B"], "types": ["B"]}],
 "steps": [{"removeObjects": ["/A:a"]}]})",
     {}},
    {"pattern of a callback in the pool while its objects come back",
     R"({"objects": [{"path": "/A:a/B:b"}],
 "steps": [{"removeObjects": ["/A:a"]},
           {"addCallbacks": [{"name": "cb", "patterns": ["/*:A/*:B"], "types": ["B"]}]},
           {"addObjects": [{"path": "/A:a/B:c"}]}]})",
     {}},
};

// `lines`, each after `prefix` and ended by a newline.
std::string prefixedLines(std::string const& prefix, std::vector<std::string> const& lines) {
  // With no lines the result is the empty text, whatever the prefix, so a case without warnings
  // demands an empty stderr.
  std::string text;
  for (std::string const& line : lines)
    text += prefix + line + "\n";
  return text;
}

TEST(ScenarioWarningTest, WhatMatchesNothingIsWarnedAboutAndFailsUnderStrict) {
  for (WarningCase const& test : kCases) {
    SCOPED_TRACE(test.name);
    TemporaryDirectory const directory;
    // Both runs below read this one file, so their messages carry the same path and can be
    // compared without stripping the directory.
    std::string const file = directory.write("s.json", test.scenario);
    std::string const expected = prefixedLines(directory.path() + "/", test.warnings);

    RunnerResult const run = runRunner({file});
    EXPECT_EQ(run.status, 0) << run.err;
    // Comparing the whole text, not searching in it, also catches a surplus warning, a changed
    // order or a wrong column.
    EXPECT_EQ(run.err, expected);
    // Some output must appear even when there are warnings, which shows that the scenario was
    // still run.
    EXPECT_NE(run.out, "");

    RunnerResult const strict = runRunner({"--strict", file});
    // Status 2 is what the runner also returns for a scenario it cannot accept, such as one with a
    // syntax error.
    EXPECT_EQ(strict.status, test.warnings.empty() ? 0 : 2);
    // The option changes the outcome but not the wording: the lines still say "warning:".
    EXPECT_EQ(strict.err, run.err);
    // A refused scenario prints nothing on stdout, not even the part of the run before the step
    // that a warning is about.
    EXPECT_EQ(strict.out, test.warnings.empty() ? run.out : "");
  }
}

TEST(ScenarioWarningTest, WarningsPastTheTwentiethAreCounted) {
  std::string callbacks;
  for (int i = 0; i < 25; ++i)
    callbacks += std::string(i == 0 ? "" : ",\n") + R"({"name": "c)" + std::to_string(i) +
                 R"(", "patterns": [], "types": ["B"]})";
  TemporaryDirectory const directory;
  std::string const file = directory.write(
      "s.json", R"({"objects": [{"path": "/A:a"}], "callbacks": [)" + callbacks + "]}");

  RunnerResult const run = runRunner({file});

  EXPECT_EQ(run.status, 0);
  std::string const twentieth = file +
                                ": line 20, column 43: /callbacks/19/types/0: warning: no declared "
                                "object has the type \"B\"\n";
  // 25 warnings less the 20 shown leave 5. The line names the file but no place in it, as it
  // stands for several warnings.
  std::string const last = file + ": warning: 5 more warnings not shown\n";
  // Searching for the two lines joined proves that no twenty-first warning is printed between
  // them.
  EXPECT_NE(run.err.find(twentieth + last), std::string::npos) << run.err;
  // The count must be the last thing on stderr: its end has to coincide with the end of the text.
  EXPECT_EQ(run.err.size(), run.err.find(last) + last.size()) << run.err;
}

TEST(ScenarioWarningTest, TheExamplesRunCleanUnderStrict) {
  for (char const* example : {"plant.json", "every-kind.json", "building.json"}) {
    SCOPED_TRACE(example);
    // VORN_SOURCE_DIR has to expand to a string literal, since it is joined to the literal beside
    // it at compile time; the std::string is there for adding the name at run time.
    RunnerResult const run =
        runRunner({"--strict", std::string(VORN_SOURCE_DIR "/examples/") + example});
    EXPECT_EQ(run.status, 0);
    // An example changed so that a pattern or type no longer matches fails here, with the
    // warning's text in the failure message.
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
