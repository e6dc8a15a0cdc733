// Every class of bad input gets exit status 2, a message that names the file
// and the place, and no output.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenario/RunnerInvocation.h"

namespace {

// A scenario with one declared object and one callback, and `steps` as its
// steps.
std::string withSteps(std::string const& steps) {
  // `steps` is inserted as raw JSON and must be a complete array, brackets included. The steps can
  // rely on "/A:a" with its parameter "x" and on the callback "cb"; other names serve as the
  // unknown ones.
  return R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": 1}}}],
 "callbacks": [{"name": "cb", "patterns": ["/*:A"], "types": ["A"]}],
 "steps": )" +
         steps + "}";
}

// A scenario whose object "/A:a" has the parameter "x" of `kind` with
// `value`.
std::string withValue(std::string const& kind, std::string const& value) {
  // `kind` lands between quotes already present in the text, but `value` is inserted as raw JSON,
  // so a string value must bring its own quotes: "\"1.5\"" gives text, "1.5" would give a number.
  return R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": ")" + kind +
         R"(", "value": )" + value + "}}}]}";
}

// One row of the table. A null `content` has two meanings, told apart by `file`: with "s.json" the
// text is built by contentOf() from `name`, with another file name nothing is written. `options`
// go before the scenario file on the command line, and an empty list makes the test add its own
// --dot.
struct BadInput {
  char const* name;
  char const* file;  // written into a fresh directory unless `content` is null
  char const* content;
  std::vector<std::string> options;
  std::string place;  // must appear in the message on stderr
};

// JSON Pointer to the value that withValue() fills in. It has to be defined before kBadInputs,
// whose initializer uses it, since objects in one source file are initialized in order of
// definition.
std::string const kValue = "/objects/0/parameters/x/value";

std::vector<BadInput> const kBadInputs = {
    {"missing file", "missing.json", nullptr, {}, "missing.json: cannot open the file"},
    {"a directory", ".", nullptr, {}, ": cannot read the file"},
    {"empty file", "s.json", "", {}, "s.json: line 1, column 1: "},
    {"malformed JSON", "s.json", "{\n  \"objects\": [\n    {\"path\": \"/A\",}\n]}", {},
     "s.json: line 3, column 22: "},
    {"trailing garbage", "s.json", "{} x", {}, "s.json: line 1, column 4: "},
    {"number too large for a double", "s.json", "{\"objects\": [1e400]}", {},
     "s.json: line 1, column 18: number overflow"},
    {"ill-formed UTF-8", "s.json", "{\"description\": \"\xff\"}", {}, "s.json: line 1, column 18: "},
    {"not an object", "s.json", "[]", {}, "s.json: expected an object, found an array"},
    {"unknown member", "s.json", "{\"object\": []}", {}, "s.json: /object: unknown member"},
    {"deeply nested unknown member", "s.json", nullptr, {}, "s.json: /deep: unknown member"},
    {"path that is not text", "s.json", "{\"objects\": [{\"path\": 3}]}", {},
     "s.json: /objects/0/path: expected a string, found a number"},
    {"object declared twice", "s.json", "{\"objects\": [{\"path\": \"/A:a\"}, {\"path\": \"A:a\"}]}",
     {}, "s.json: /objects/1/path: the object \"/A:a\" is declared twice"},
    {"unknown parameter kind", "s.json", nullptr, {},
     "s.json: /objects/0/parameters/x/kind: unknown parameter kind \"Reel\""},
    {"parameter name with a slash", "s.json", nullptr, {},
     "s.json: /objects/0/parameters/a~1b/kind: "},
    {"parameter without a value", "s.json", nullptr, {},
     "s.json: /objects/0/parameters/x: missing member \"value\""},
    {"real given as text", "s.json", nullptr, {}, "s.json: " + kValue + ": expected a number"},
    {"integer given as a real", "s.json", nullptr, {}, kValue + ": expected an integer"},
    {"integer above 32 bits", "s.json", nullptr, {},
     kValue + ": the integer 2147483648 does not fit in 32 bits"},
    {"integer below 32 bits", "s.json", nullptr, {},
     kValue + ": the integer -2147483649 does not fit in 32 bits"},
    {"huge integer", "s.json", nullptr, {}, kValue + ": expected an integer"},
    {"logical with plain text", "s.json", nullptr, {}, kValue + "/plainText: expected true"},
    {"expression that is not text", "s.json", nullptr, {},
     kValue + "/expression: expected a string, found a number"},
    {"string with an expression", "s.json", nullptr, {}, kValue + ": expected a string or null"},
    {"list element of the wrong type", "s.json", nullptr, {}, kValue + "/1: expected a number"},
    {"triplet of two", "s.json", nullptr, {}, kValue + ": a real triplet holds 3 values, found 2"},
    {"pattern that is not text", "s.json",
     "{\"callbacks\": [{\"name\": \"c\", \"patterns\": [true], \"types\": []}]}", {},
     "s.json: /callbacks/0/patterns/0: expected a string"},
    {"callback without types", "s.json", "{\"callbacks\": [{\"name\": \"c\", \"patterns\": []}]}",
     {}, "s.json: /callbacks/0: missing member \"types\""},
    {"step sets a parameter of an unknown object", "s.json", nullptr, {},
     "s.json: /steps/0/set/0/object: the object \"/B\" is not declared"},
    {"step removes a parameter that is not there", "s.json", nullptr, {},
     "s.json: /steps/0/remove/0/parameter: the object \"/A:a\" has no parameter \"y\""},
    {"step removes an unknown callback", "s.json", nullptr, {},
     "s.json: /steps/0/removeCallbacks/0: there is no callback \"nobody\""},
    {"step removes a callback twice", "s.json", nullptr, {},
     "s.json: /steps/1/removeCallbacks/0: there is no callback \"cb\""},
    {"step adds a callback whose name was taken", "s.json", nullptr, {},
     "s.json: /steps/1/addCallbacks/0/name: the callback name \"cb\" is taken"},
    {"unknown option", "s.json", "{}", {"--frobnicate"}, "--frobnicate"},
    {"verbosity out of range", "s.json", "{}", {"--verbosity", "6"}, "--verbosity"},
    {"--dot file that cannot be written", "s.json", "{}", {"--dot", "no/such/dir/g.dot"},
     "no/such/dir/g.dot: cannot write the file"},
};

// The contents of the cases whose text is built rather than written out.
std::string contentOf(BadInput const& input) {
  // Rows are recognized by their exact name, so renaming one in the table means renaming it here
  // as well.
  std::string const name = input.name;
  // Tests the pointer, not the text: the empty file's "" is not null and is returned as it is.
  if (input.content)
    return input.content;
  // The 100000 brackets are balanced, so the text is well-formed and the complaint has to be about
  // the member, not the syntax.
  if (name == "deeply nested unknown member")
    return "{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  if (name == "unknown parameter kind")
    return withValue("Reel", "1");
  // In a JSON Pointer a slash inside a name is written "~1", so the parameter "a/b" appears as
  // "a~1b" in the expected place.
  if (name == "parameter name with a slash")
    return R"({"objects": [{"path": "/A", "parameters": {"a/b": {"kind": 1, "value": 1}}}]})";
  if (name == "parameter without a value")
    return R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real"}}}]})";
  if (name == "real given as text")
    return withValue("Real", "\"1.5\"");
  if (name == "integer given as a real")
    return withValue("Integer", "1.0");
  // 2147483647 is the largest signed 32-bit integer, so this is the first value too large; the
  // next case is the first one below -2147483648.
  if (name == "integer above 32 bits")
    return withValue("Integer", "2147483648");
  if (name == "integer below 32 bits")
    return withValue("Integer", "-2147483649");
  // Thirty digits exceed 64 bits too, and the expected message is the one for a non-integer, not
  // the one about 32 bits.
  if (name == "huge integer")
    return withValue("Integer", "123456789012345678901234567890");
  if (name == "logical with plain text")
    return withValue("Logical", R"({"plainText": "yes"})");
  if (name == "expression that is not text")
    return withValue("Real", R"({"expression": 2})");
  if (name == "string with an expression")
    return withValue("String", R"({"expression": "x"})");
  if (name == "list element of the wrong type")
    return withValue("RealList", "[1, \"2\"]");
  if (name == "triplet of two")
    return withValue("RealTriplet", "[1, 2]");
  if (name == "step sets a parameter of an unknown object")
    return withSteps(R"([{"set": [{"object": "/B", "parameter": "x", "kind": "Real", "value": 1}]}])");
  if (name == "step removes a parameter that is not there")
    return withSteps(R"([{"remove": [{"object": "/A:a", "parameter": "y"}]}])");
  if (name == "step removes an unknown callback")
    return withSteps(R"([{"removeCallbacks": ["nobody"]}])");
  // The first step is valid and takes "cb" away, so the fault lies in step 1. That the test still
  // expects empty output means a valid step before the fault must not be reported either.
  if (name == "step removes a callback twice")
    return withSteps(R"([{"removeCallbacks": ["cb"]}, {"removeCallbacks": ["cb"]}])");
  // Reached by whichever name matched nothing above, so a new row with null content and the file
  // "s.json" needs its own branch or it silently gets this text. The case itself shows that
  // removing "cb" does not free its name.
  return withSteps(R"([{"removeCallbacks": ["cb"]},
      {"addCallbacks": [{"name": "cb", "patterns": [], "types": []}]}])");
}

TEST(BadInputTest, EachClassOfBadInputExitsWithTwoAndNamesThePlace) {
  for (BadInput const& input : kBadInputs) {
    SCOPED_TRACE(input.name);
    // Created anew for each row, so a graph.dot or scenario from an earlier row cannot affect the
    // checks.
    TemporaryDirectory const directory;
    // Two rows go without a written file: "missing.json", which must not exist, and ".", which
    // resolves to the directory itself.
    std::string const file = input.content || std::string(input.file) == "s.json"
                                 ? directory.write(input.file, contentOf(input))
                                 : directory.path() + "/" + input.file;
    std::vector<std::string> arguments = input.options;
    // Options are moved into the temporary directory when they contain a slash.
    // "no/such/dir/g.dot" thus becomes a path whose parent directories are missing, while
    // "--verbosity" and "6" stay as they are.
    for (std::string& argument : arguments) {
      if (argument.find('/') != std::string::npos)
        argument = directory.path() + "/" + argument;
    }
    arguments.push_back(file);
    std::string const dot = directory.path() + "/graph.dot";
    // Asks for a graph so that the last check has something to detect. Rows with their own options
    // are run without this one, which keeps the option under test the sole cause of the failure.
    if (input.options.empty()) {
      arguments.push_back("--dot");
      arguments.push_back(dot);
    }

    RunnerResult const run = runRunner(arguments);

    // The message must arrive on stderr with stdout left empty, and the requested graph file must
    // not have been created even when the fault is found late, in a step.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(input.place), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(dot));
  }
}

}  // namespace
