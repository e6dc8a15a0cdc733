// Every class of bad input gets exit status 2, a message that names the file
// and the place, no output and no --dot file. The message holds no control
// character but its line ends, whatever bytes the input holds.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"

namespace {

// A scenario whose object "/A:a" has the parameter "x" of `kind` with
// `value`.
std::string withValue(std::string const& kind, std::string const& value) {
  // `kind` is put between quotes supplied here, while `value` is spliced in as JSON text, so a
  // caller brings the quotes itself: "1" gives a number and "\"1.5\"" a string. Neither is
  // escaped. The result is a single line in which the quote that opens `kind` stands at column 60
  // and the value starts at column 73 plus the length of `kind`: 77 for "Real", 80 for "Integer".
  // Rewording this text, even by a space, moves the columns that the table expects.
  return R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": ")" + kind +
         R"(", "value": )" + value + "}}}]}";
}

// A scenario with the object "/A:a" (parameter "x"), the callback "cb" and
// `steps`.
std::string withSteps(std::string const& steps) {
  return R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": 1}}}],
 "callbacks": [{"name": "cb", "patterns": ["/*:A"], "types": ["A"]}],
 "steps": )" +
         steps + "}";
}

// A scenario whose callback "cb" watches the object "/A:a" with the
// expression parameters "x" and "y": the first step links it to both.
std::string const kWatchedTwice =
    R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": {"expression": "1"}},
 "y": {"kind": "Real", "value": {"expression": "2"}}}}],
 "callbacks": [{"name": "cb", "patterns": ["/*:A"], "types": ["A"]}], "steps": [{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": {"expression": "3"}}]}]})";

// One row of the table below. The rows are brace-initialized by position, so a new field belongs
// at the end and needs a default value, or the existing rows would have to change.
struct BadInput {
  // Tells the rows apart when one fails: they all run inside a single test, which reports this
  // text through SCOPED_TRACE.
  char const* name;
  // Absent and empty are different cases: std::nullopt leaves the file unwritten, while "" writes
  // a file of no bytes. A std::string carries its own length, which the rows with NUL bytes need.
  // They build it with an explicit count, since a plain literal would end at the first NUL: `{"a":
  // 1}` takes 8 bytes, so the NUL after it is expected at column 9.
  std::optional<std::string> content;  // written to "s.json"; none: `file` is not written
  // An option and its value are two elements, as on a command line. The rows for limits set the
  // limit just below what their content needs, so that the message must name the first item past
  // it. With "--max-objects" at 2, "/A:a/B:b" brings two objects, itself and the one above it, and
  // "/A:a/C:c" brings a third, so the second declaration gets the blame. With
  // "--max-list-elements" at 4, a triplet and a list of two make 5, and the last element of the
  // list is named.
  std::vector<std::string> options;
  // Matched as a substring, so a row may give only the part it is about: some leave out the line
  // and column, others stop before the end of the sentence. A row that ends in "\n" also pins
  // where the message line ends, so that a hint such as "did you mean" cannot be added unnoticed.
  std::string place;  // must appear in the message on stderr
  // Last and with a default, so that a row can leave it out. It is appended to the path of the
  // temporary directory, which lets "." name the directory itself as the input. The row whose file
  // name holds an escape sequence and a newline creates a real file of that name, to see how the
  // message quotes it.
  char const* file = "s.json";
};

// The start of the message for the value of "x" in withValue(), which starts
// at `column`.
std::string valueAt(int column) {
  // The line is fixed at 1 because withValue() writes no newline. Rows about something inside the
  // value pass the column of that inner part and append the rest of the pointer: for "Real" with
  // `{"expression": 2}` the value starts at 77 and the 2 stands 15 columns further on, hence
  // valueAt(92) + "/expression".
  return "s.json: line 1, column " + std::to_string(column) + ": /objects/0/parameters/x/value";
}

// What a --max-* option's message says of a value out of its range.
std::string const kLimitRange = "expected a whole number from 1 to 18446744073709551615\n";

// Filled at run time, since the rows hold strings and call functions. Objects at namespace scope
// in one source file are initialized in the order of their definitions, so kWatchedTwice and
// kLimitRange must stay above the table: used before their own initialization, they would not hold
// their text yet. Lines and columns count from 1. Some rows hold two problems on purpose, to pin
// which one is reported: a wrong "path" inside an object gives way to malformed JSON, to a member
// given twice and to a bad member of the document, even where these come later in the text.
BadInput const kBadInputs[] = {
    {"missing file", std::nullopt, {}, "missing.json: cannot open the file", "missing.json"},
    {"a directory", std::nullopt, {}, ": cannot read the file: Is a directory", "."},
    {"empty file", "", {}, "s.json: line 1, column 1: "},
    {"malformed JSON",
     "{\n  \"objects\": [\n    {\"path\" \"/A\"}\n]}",
     {},
     "s.json: line 3, column 16: syntax error while parsing object separator - unexpected string "
     "literal; expected ':'"},
    {"trailing comma in an object, placed at the comma",
     "{\n  \"objects\": [\n    {\"path\": \"/A\",}\n]}",
     {},
     "s.json: line 3, column 18: a comma after the last member of an object, which JSON does not "
     "allow; remove it\n"},
    {"trailing comma in an array, spaces and a newline before the bracket",
     "{\"steps\": [{}, {},  \n ]}",
     {},
     "s.json: line 1, column 18: a comma after the last element of an array, which JSON does not "
     "allow; remove it\n"},
    {"comma that is not trailing keeps the parser's words",
     "{\"steps\": [, {}]}",
     {},
     "s.json: line 1, column 12: syntax error while parsing value - unexpected ','"},
    {"line comment, placed at its slash",
     "{\"steps\": []\n  // what follows\n}",
     {},
     "s.json: line 2, column 3: a comment, which JSON does not allow; remove it (\"description\" "
     "says what a scenario is, a step's \"title\" what the step does)\n"},
    {"block comment",
     "{\"steps\": [/* none */]}",
     {},
     "s.json: line 1, column 12: a comment, which JSON does not allow"},
    {"a slash that starts no comment keeps the parser's words",
     "{\"steps\": /}",
     {},
     "s.json: line 1, column 11: syntax error while parsing value - invalid literal"},
    {"slashes in a string are no comment",
     "{\"description\": \"a // b /* c\", \"steps\": 1}",
     {},
     "s.json: line 1, column 41: /steps: expected an array, found a number"},
    {"trailing garbage", "{} x", {}, "s.json: line 1, column 4: "},
    {"number too large for a double",
     "{\"objects\": [1e400]}",
     {},
     "s.json: line 1, column 18: number overflow"},
    {"ill-formed UTF-8",
     "{\"description\": \"\xff\"}",
     {},
     "s.json: line 1, column 18: syntax error while parsing value - invalid string: ill-formed "
     "UTF-8 byte; last read: '\"\\xff'"},
    {"control character in a string",
     "{\"description\": \"a\x01\"}",
     {},
     "s.json: line 1, column 19: syntax error while parsing value - invalid string: control "
     "character U+0001 (SOH) must be escaped to \\u0001; last read: '\"a<U+0001>'"},
    {"not an object", "[]", {}, "s.json: line 1, column 1: expected an object, found an array"},
    {"member name holding NUL",
     R"({"\u0000":9})",
     {},
     "s.json: line 1, column 2: /\\x00: unknown member \"\\x00\"; a scenario takes "
     "\"description\", \"objects\", \"callbacks\" and \"steps\"\n"},
    {"member name holding an escape sequence",
     R"({"a\u001b[2J": 1})",
     {},
     "s.json: line 1, column 2: /a\\x1b[2J: unknown member \"a\\x1b[2J\"; a scenario takes "
     "\"description\", \"objects\", \"callbacks\" and \"steps\"\n"},
    {"file name holding an escape sequence and a newline",
     "[]",
     {},
     "/e\\x1b]0;x\\x07\\n.json: line 1, column 1: expected an object",
     "e\x1b]0;x\x07\n.json"},
    {"unknown member, placed at its name, with the member it misspells",
     "{\"object\": []}",
     {},
     "s.json: line 1, column 2: /object: unknown member \"object\"; did you mean \"objects\"?\n"},
    {"unknown member of a step, nothing near: the members a step takes",
     withSteps(R"([{"frobnicate": [{"path": "/A:b"}]}])"),
     {},
     "s.json: line 3, column 13: /steps/0/frobnicate: unknown member \"frobnicate\"; a step "
     "takes \"title\", \"removeObjects\", \"addObjects\", \"removeCallbacks\", \"addCallbacks\", "
     "\"set\" and \"remove\"\n"},
    {"misspelt member of a callback, its value an array",
     R"({"callbacks": [{"name": "c", "patern": ["/*:A"], "types": []}]})",
     {},
     "s.json: line 1, column 30: /callbacks/0/patern: unknown member \"patern\"; did you mean "
     "\"patterns\"?\n"},
    {"misspelt member of a parameter, its value an object",
     R"({"objects": [{"path": "/A:a", "parameters": {"x": {"knd": "Real", "value": {}}}}]})",
     {},
     "s.json: line 1, column 52: /objects/0/parameters/x/knd: unknown member \"knd\"; did you mean "
     "\"kind\"?\n"},
    {"unknown member of an entry of remove, nothing near",
     withSteps(R"([{"remove": [{"object": "/A:a", "parameter": "x", "kind": "Real"}]}])"),
     {},
     "/steps/0/remove/0/kind: unknown member \"kind\"; an entry of \"remove\" takes \"object\" and "
     "\"parameter\"\n"},
    {"deeply nested unknown member, within a raised limit of nesting",
     "{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
     {"--max-depth", "100001"},
     "s.json: line 1, column 2: /deep: unknown member"},
    {"path that is not text",
     "{\"objects\": [{\"path\": 3}]}",
     {},
     "s.json: line 1, column 23: /objects/0/path: expected a string, found a number"},
    {"object declared twice",
     "{\"objects\": [{\"path\": \"/A:a\"}, {\"path\": \"A:a\"}]}",
     {},
     "s.json: line 1, column 41: /objects/1/path: the object \"/A:a\" is declared twice"},
    {"root declared twice, and an object declared after one below it",
     R"({"objects": [{"path": "/A:a/B:b"}, {"path": ""}, {"path": "/A:a"}, {"path": "/"}]})",
     {},
     "s.json: line 1, column 77: /objects/3/path: the object \"/\" is declared twice"},
    {"object declared twice, placed past a string holding quotes and brackets",
     "{\"description\": \"a \\\"[{\\\" b\",\n \"objects\": [\n  {\"path\": \"/A:a\"},\n"
     "  {\"path\": \"/A:a\"}\n ]}",
     {},
     "s.json: line 4, column 12: /objects/1/path: the object \"/A:a\" is declared twice"},
    {"member given twice",
     R"({"objects": [{"path": 1}], "objects": [{"path": 2}]})",
     {},
     "s.json: line 1, column 28: /objects: the member \"objects\" is given twice (first at "
     "line 1, column 2)\n"},
    {"steps given twice, on different lines",
     "{\"steps\": [],\n \"description\": \"x\",\n   \"steps\": [{}]}",
     {},
     "s.json: line 3, column 4: /steps: the member \"steps\" is given twice (first at line 1, "
     "column 2)\n"},
    {"parameter given twice, named once with an escape",
     R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": 1},)"
     "\n"
     R"( "\u0078": {"kind": "Real", "value": 2}}}]})",
     {},
     "s.json: line 2, column 2: /objects/0/parameters/x: the member \"x\" is given twice (first "
     "at line 1, column 46)\n"},
    {"member of a step given twice, placed past an array and braces in a string",
     R"({"steps": [{}, {"title": "{\"title\": [", "set": [], "title": "b"}]})",
     {},
     "s.json: line 1, column 54: /steps/1/title: the member \"title\" is given twice (first at "
     "line 1, column 17)\n"},
    {"text past a NUL byte, where the parser stops, is refused at the NUL",
     std::string("{\"a\": 1}\0{\"a\": 2, \"a\": 3}}]", 27),
     {},
     "s.json: line 1, column 9: unexpected NUL byte (in a string, write it as \\u0000)\n"},
    {"a NUL byte that ends the file, after a number",
     std::string("\n 12\0", 6),
     {},
     "s.json: line 2, column 4: unexpected NUL byte"},
    {"a byte order mark alone, placed as if it were not there",
     "\xEF\xBB\xBF",
     {},
     "s.json: line 1, column 1: syntax error while parsing value - unexpected end of input"},
    {"a byte order mark that is not whole",
     "\xEF\xBB{}",
     {},
     "s.json: line 1, column 3: syntax error while parsing value - invalid BOM"},
    {"a byte order mark before an array, the place counted without the mark",
     "\xEF\xBB\xBF\n  []",
     {},
     "s.json: line 2, column 3: expected an object, found an array"},
    {"member given twice after a byte order mark, both places counted without the mark",
     "\xEF\xBB\xBF{\"steps\": [], \"steps\": []}",
     {},
     "s.json: line 1, column 15: /steps: the member \"steps\" is given twice (first at line 1, "
     "column 2)\n"},
    {"number of a million digits, quoted by an excerpt",
     "{\"objects\": [" + std::string(1000000, '9') + "]}",
     {},
     "s.json: line 1, column 1000013: number overflow parsing '" + std::string(40, '9') +
         "... (1000000 bytes)'\n"},
    {"unknown member of a long name, quoted and pointed to by an excerpt",
     "{\"" + std::string(100, 'a') + "\": 1}",
     {},
     "s.json: line 1, column 2: /" + std::string(40, 'a') + "... (100 bytes): unknown member \"" +
         std::string(40, 'a') +
         "... (100 bytes)\"; a scenario takes \"description\", \"objects\", \"callbacks\" and "
         "\"steps\"\n"},
    {"long name of two-byte characters, cut between characters",
     "{\"" + std::string(21, 'a') +
         [] {
           // Built in a lambda that is called on the spot, because the fill constructor of
           // std::string repeats a single char, and this character takes two bytes in UTF-8.
           std::string pairs;
           // 30 characters make 60 bytes, and the 21 letters before them bring the name to 81
           // bytes, the size that the message must state. The 21 is odd on purpose: with an even
           // number of letters the 40-byte limit of an excerpt would fall between two characters
           // and the row would not test the cut.
           for (int i = 0; i < 30; ++i)
             pairs += "\xC3\xA9";
           return pairs;
         }() +
         "\": 1}",
     {},
     "unknown member \"" + std::string(21, 'a') +
         [] {
           // The expected excerpt is built from the same parts as the input, only with fewer
           // pairs, so the two lambdas must use the same character.
           std::string pairs;
           // 21 letters and 9 pairs make 39 bytes. A tenth pair would take bytes 40 and 41, which
           // is past the 40 that an excerpt may hold, so the excerpt ends one byte short of the
           // limit instead of with half a character.
           for (int i = 0; i < 9; ++i)
             pairs += "\xC3\xA9";
           return pairs;
         }() +
         "... (81 bytes)\";"},
    {"same name in two objects is no duplicate, but an unknown member",
     R"({"objects": [{"path": "/A"}, {"path": "/B", "a/b": 1}]})",
     {},
     "s.json: line 1, column 45: /objects/1/a~1b: unknown member \"a/b\"; an object takes \"path\" "
     "and \"parameters\"\n"},
    {"member of an ignored object given twice still counts, its name escaped",
     "{\"objects\": [{\"path\": \"/A\", \"parameters\": {\"a/\\u0001\": 1, \"a/\\u0001\": 2}}]}",
     {},
     "s.json: line 1, column 59: /objects/0/parameters/a~1\\x01: the member \"a/\\x01\" is given "
     "twice (first at line 1, column 44)\n"},
    {"member name written with an escape, placed past a nested array",
     R"({"ob\u006aects": [{"path": "/A:a", "parameters": )"
     R"({"x": {"kind": "Real", "value": [1, {"a": []}]}}}]})",
     {},
     "s.json: line 1, column 82: /objects/0/parameters/x/value: expected a number"},
    {"an element's problem, read first, gives way to malformed JSON later in the text",
     R"({"objects": [{"path": 3}], "steps": [})",
     {},
     "s.json: line 1, column 38: syntax error while parsing value - unexpected '}'"},
    {"an element's problem gives way to a member given twice later in the text",
     R"({"objects": [{"path": 3}], "steps": [], "steps": []})",
     {},
     "s.json: line 1, column 41: /steps: the member \"steps\" is given twice (first at line 1, "
     "column 28)"},
    {"an element's problem gives way to an unknown member of the document",
     R"({"objects": [{"path": 3}], "bogus": [1, 2]})",
     {},
     "s.json: line 1, column 28: /bogus: unknown member \"bogus\""},
    {"an element's problem gives way to a description that is not text",
     R"({"objects": [{"path": 3}], "description": ["x"]})",
     {},
     "s.json: line 1, column 43: /description: expected a string, found an array"},
    {"the first element's problem of several, in the order objects, callbacks, steps",
     R"({"steps": [{"x": 1}], "callbacks": [{"y": 1}], "objects": [{"path": "/A"}, {"z": 1}]})",
     {},
     "s.json: line 1, column 77: /objects/1/z: unknown member \"z\""},
    {"unknown parameter kind",
     withValue("Reel", "1"),
     {},
     "s.json: line 1, column 60: /objects/0/parameters/x/kind: unknown parameter kind \"Reel\"; "
     "did you mean \"Real\"?\n"},
    {"unknown parameter kind, nothing near: the kinds",
     withValue("Number", "1"),
     {},
     "s.json: line 1, column 60: /objects/0/parameters/x/kind: unknown parameter kind \"Number\"; "
     "the kinds are Real, Integer, Logical, String, RealTriplet, RealList, IntegerList, "
     "LogicalList and StringList\n"},
    {"parameter name with a slash",
     R"({"objects": [{"path": "/A", "parameters": {"a/b": {"kind": 1, "value": 1}}}]})",
     {},
     "s.json: line 1, column 60: /objects/0/parameters/a~1b/kind: expected a string"},
    {"parameter without a value",
     R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real"}}}]})",
     {},
     "s.json: line 1, column 51: /objects/0/parameters/x: missing member \"value\""},
    {"real given as text", withValue("Real", "\"1.5\""), {}, valueAt(77) + ": expected a number"},
    {"integer given as a real",
     withValue("Integer", "1.0"),
     {},
     valueAt(80) + ": expected an integer"},
    {"integer above 32 bits",
     withValue("Integer", "2147483648"),
     {},
     valueAt(80) + ": the integer 2147483648 does not fit in 32 bits"},
    {"integer below 32 bits",
     withValue("Integer", "-2147483649"),
     {},
     valueAt(80) + ": the integer -2147483649 does not fit in 32 bits"},
    {"integer beyond 64 bits",
     withValue("Integer", "123456789012345678901234567890"),
     {},
     valueAt(80) + ": expected an integer"},
    {"logical with plain text",
     withValue("Logical", R"({"plainText": "yes"})"),
     {},
     valueAt(94) + "/plainText: expected true"},
    {"expression that is not text",
     withValue("Real", R"({"expression": 2})"),
     {},
     valueAt(92) + "/expression: expected a string, found a number"},
    {"string with an expression",
     withValue("String", R"({"expression": "x"})"),
     {},
     valueAt(79) + ": expected a string or null"},
    {"list element of the wrong type",
     withValue("RealList", "[1, \"2\"]"),
     {},
     valueAt(85) + "/1: expected a number"},
    {"triplet of two",
     withValue("RealTriplet", "[1, 2]"),
     {},
     valueAt(84) + ": a real triplet holds 3 values, found 2"},
    {"triplet of four",
     withValue("RealTriplet", "[1, 2, 3, \"nan\"]"),
     {},
     valueAt(84) + ": a real triplet holds 3 values, found 4"},
    {"real given as a text that names no real",
     withValue("Real", "\"Infinity\""),
     {},
     valueAt(77) + ": expected a number"},
    {"string given by bytes that are UTF-8",
     withValue("String", R"({"bytes": "41"})"),
     {},
     valueAt(79) + ": expected a string or null"},
    {"string given by bytes that are not hexadecimal",
     withValue("String", R"({"bytes": "zz"})"),
     {},
     valueAt(79) + ": expected a string or null"},
    {"pattern that is not text",
     "{\"callbacks\": [{\"name\": \"c\", \"patterns\": [true], \"types\": []}]}",
     {},
     "s.json: line 1, column 43: /callbacks/0/patterns/0: expected a string"},
    {"callback without types",
     "{\"callbacks\": [{\"name\": \"c\", \"patterns\": []}]}",
     {},
     "s.json: line 1, column 16: /callbacks/0: missing member \"types\""},
    {"step sets a parameter of an unknown object",
     withSteps(R"([{"set": [{"object": "/B", "parameter": "x", "kind": "Real", "value": 1}]}])"),
     {},
     "s.json: line 3, column 32: /steps/0/set/0/object: the object \"/B\" is not declared\n"},
    {"step sets a parameter of a misspelt object",
     withSteps(R"([{"set": [{"object": "/A:b", "parameter": "x", "kind": "Real", "value": 1}]}])"),
     {},
     "s.json: line 3, column 32: /steps/0/set/0/object: the object \"/A:b\" is not declared; did "
     "you mean \"/A:a\"?\n"},
    {"step sets a parameter of an object the model holds only above a declared one",
     R"({"objects": [{"path": "/Building:hq/Floor:first/Room:r1"}],
 "steps": [{"set": [{"object": "/Building:hq", "parameter": "x", "kind": "Real", "value": 1}]}]})",
     {},
     "s.json: line 2, column 32: /steps/0/set/0/object: the object \"/Building:hq\" is not "
     "declared; the model holds it above a declared object, but a step names only declared "
     "objects (declare it in \"objects\")\n"},
    {"step sets a parameter of an object an earlier step removed",
     withSteps(R"([{"removeObjects": ["/A:a"]},
                   {"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 2}]}])"),
     {},
     "s.json: line 4, column 40: /steps/1/set/0/object: the object \"/A:a\" is not declared; it "
     "was removed from the model\n"},
    {"step removes a parameter of an object it removed",
     withSteps(R"([{"removeObjects": ["/A:a"], "remove": [{"object": "/A:a", "parameter": "x"}]}])"),
     {},
     "s.json: line 3, column 62: /steps/0/remove/0/object: the object \"/A:a\" is not declared; it "
     "was removed from the model\n"},
    {"step removes an object that is not in the model",
     withSteps(R"([{"removeObjects": ["/A:b"]}])"),
     {},
     "s.json: line 3, column 31: /steps/0/removeObjects/0: the object \"/A:b\" is not in the "
     "model at this step"},
    {"step removes an object below one it removed first",
     withSteps(R"([{"removeObjects": ["/A:a", "/A:a"]}])"),
     {},
     "s.json: line 3, column 39: /steps/0/removeObjects/1: the object \"/A:a\" is not in the "
     "model at this step"},
    {"step removes the root",
     withSteps(R"([{"removeObjects": ["/"]}])"),
     {},
     "s.json: line 3, column 31: /steps/0/removeObjects/0: the root cannot be removed"},
    {"step adds an object the model holds as declared",
     withSteps(R"([{"addObjects": [{"path": "/A:a"}]}])"),
     {},
     "s.json: line 3, column 37: /steps/0/addObjects/0/path: the object \"/A:a\" is in the "
     "model already"},
    {"step adds an object with a parameter of the wrong kind",
     withSteps(R"([{"addObjects": [{"path": "/A:b", "parameters": {"x": {"kind": "Reel", "value": 1}}}]}])"),
     {},
     "/steps/0/addObjects/0/parameters/x/kind: unknown parameter kind \"Reel\""},
    {"expression that reads itself",
     withSteps(R"([{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real",
                   "value": {"expression": "x"}, "reads": [{"object": "/A:a", "parameter": "x"}]}]}])"),
     {},
     "s.json: line 4, column 60: /steps/0/set/0/reads/0: the reads make a cycle: \"/A:a#x\" reads "
     "\"/A:a#x\""},
    {"expressions whose reads lead back through another step's",
     withSteps(R"([{"set": [{"object": "/A:a", "parameter": "y", "kind": "Real",
                   "value": {"expression": "x"}, "reads": [{"object": "/A:a", "parameter": "x"}]}]},
                   {"set": [{"object": "/A:a", "parameter": "x", "kind": "Real",
                   "value": {"expression": "y"}, "reads": [{"object": "/A:a", "parameter": "y"}]}]}])"),
     {},
     "s.json: line 6, column 60: /steps/1/set/0/reads/0: the reads make a cycle: \"/A:a#x\" reads "
     "\"/A:a#y\", which reads \"/A:a#x\""},
    {"a plain value that reads",
     withSteps(R"([{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 1,
                   "reads": [{"object": "/A:a", "parameter": "y"}]}]}])"),
     {},
     "s.json: line 4, column 29: /steps/0/set/0/reads: only a value that holds an expression reads "
     "parameters"},
    {"a read without its parameter",
     withSteps(R"([{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real",
                   "value": {"expression": "y"}, "reads": [{"object": "/A:a"}]}]}])"),
     {},
     "/steps/0/set/0/reads/0: missing member \"parameter\""},
    {"step removes a parameter that is not there",
     withSteps(R"([{"remove": [{"object": "/A:a", "parameter": "y"}]}])"),
     {},
     "s.json: line 3, column 56: /steps/0/remove/0/parameter: the object \"/A:a\" has no parameter "
     "\"y\" at this step\n"},
    {"step removes a parameter that an earlier step removed",
     withSteps(R"([{"remove": [{"object": "/A:a", "parameter": "x"}]},
                   {"remove": [{"object": "/A:a", "parameter": "x"}]}])"),
     {},
     "s.json: line 4, column 64: /steps/1/remove/0/parameter: the object \"/A:a\" has no "
     "parameter \"x\" at this step; it was removed already\n"},
    {"step removes a parameter that an earlier step removed and one after set again",
     withSteps(R"([{"remove": [{"object": "/A:a", "parameter": "x"}]},
                   {"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 2}]},
                   {"remove": [{"object": "/A:a", "parameter": "x"}]},
                   {"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 3}]},
                   {"remove": [{"object": "/A:a", "parameter": "x"}, {"object": "/A:a", "parameter": "x"}]}])"),
     {},
     "/steps/4/remove/1/parameter: the object \"/A:a\" has no parameter \"x\" at this step; it was "
     "removed already\n"},
    {"step removes a misspelt parameter",
     R"({"objects": [{"path": "/A:a", "parameters": {"speed": {"kind": "Real", "value": 1}}}],
 "steps": [{"remove": [{"object": "/A:a", "parameter": "sped"}]}]})",
     {},
     "/steps/0/remove/0/parameter: the object \"/A:a\" has no parameter \"sped\" at this step; did "
     "you mean \"speed\"?\n"},
    {"step removes an unknown callback",
     withSteps(R"([{"removeCallbacks": ["nobody"]}])"),
     {},
     "s.json: line 3, column 33: /steps/0/removeCallbacks/0: there is no callback \"nobody\" in "
     "the pool at this step\n"},
    {"step removes a misspelt callback",
     withSteps(R"([{"removeCallbacks": ["cbb"]}])"),
     {},
     "s.json: line 3, column 33: /steps/0/removeCallbacks/0: there is no callback \"cbb\" in the "
     "pool at this step; did you mean \"cb\"?\n"},
    {"step removes a callback twice",
     withSteps(R"([{"removeCallbacks": ["cb"]}, {"removeCallbacks": ["cb"]}])"),
     {},
     "s.json: line 3, column 62: /steps/1/removeCallbacks/0: there is no callback \"cb\" in the "
     "pool at this step; it was removed already\n"},
    {"step adds a callback whose name was taken",
     withSteps(R"([{"removeCallbacks": ["cb"]},
                   {"addCallbacks": [{"name": "cb", "patterns": [], "types": []}]}])"),
     {},
     "s.json: line 4, column 47: /steps/1/addCallbacks/0/name: the callback name \"cb\" is taken"},
    {"pattern that matches nothing, under --strict",
     R"({"objects": [{"path": "/A:a"}], "callbacks": [{"name": "c", "patterns": ["/A"], )"
     R"("types": ["A"]}], "steps": [{}]})",
     {"--strict"},
     "s.json: line 1, column 74: /callbacks/0/patterns/0: warning: the pattern \"/A\" watches "
     "nothing"},
    {"file larger than --max-input-bytes",
     "{}   ",
     {"--max-input-bytes", "4"},
     "s.json: the file has 5 bytes, more than the limit of 4 bytes (--max-input-bytes)"},
    {"nesting deeper than --max-depth, placed past brackets in a string",
     R"({"description": "[\"[[", "objects": [[]]})",
     {"--max-depth", "2"},
     "s.json: line 1, column 38: the JSON nesting is deeper than the limit of 2 (--max-depth)"},
    {"path longer than --max-path-levels",
     R"({"objects": [{"path": "/A:a/B:b/C:c"}]})",
     {"--max-path-levels", "2"},
     "s.json: line 1, column 23: /objects/0/path: the path has 3 levels, more than the limit of 2 "
     "(--max-path-levels)"},
    {"pattern longer than --max-path-levels",
     R"({"callbacks": [{"name": "c", "patterns": ["/*:A/*:B"], "types": []}]})",
     {"--max-path-levels", "1"},
     "/callbacks/0/patterns/0: the path has 2 levels, more than the limit of 1"},
    {"more objects than --max-objects, those above the declared ones counted",
     R"({"objects": [{"path": "/A:a/B:b"}, {"path": "/A:a/C:c"}]})",
     {"--max-objects", "2"},
     "s.json: line 1, column 45: /objects/1/path: the model would hold more than the limit of 2 "
     "objects (--max-objects)"},
    {"more objects than --max-objects at a step, those removed before not counted",
     R"({"objects": [{"path": "/A:a"}],
 "steps": [{"removeObjects": ["/A:a"], "addObjects": [{"path": "/A:b"}]},
           {"addObjects": [{"path": "/A:c/B:b"}]}]})",
     {"--max-objects", "2"},
     "s.json: line 3, column 37: /steps/1/addObjects/0/path: the model would hold more than the "
     "limit of 2 objects (--max-objects)"},
    {"more objects than --max-objects, one declared after one below it counted once",
     R"({"objects": [{"path": "/A:a/B:b"}, {"path": "/A:a"}, {"path": "/A:a/C:c"},)"
     R"( {"path": "/D:d"}]})",
     {"--max-objects", "3"},
     "s.json: line 1, column 85: /objects/3/path: the model would hold more than the limit of 3 "
     "objects (--max-objects)"},
    {"more callbacks than --max-callbacks, those added by steps counted",
     withSteps(R"([{"addCallbacks": [{"name": "c2", "patterns": [], "types": []}]}])"),
     {"--max-callbacks", "1"},
     "s.json: line 3, column 30: /steps/0/addCallbacks/0: the scenario has more than the limit of "
     "1 callbacks (--max-callbacks)"},
    {"more list elements than --max-list-elements, placed at the first one past it",
     R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "RealTriplet", "value": )"
     R"([1, 2, 3]}, "y": {"kind": "IntegerList", "value": [1, 2]}}}]})",
     {"--max-list-elements", "4"},
     "s.json: line 1, column 138: /objects/0/parameters/y/value/1: the scenario has more than the "
     "limit of 4 list elements (--max-list-elements)"},
    {"more steps than --max-steps",
     withSteps("[{}, {}]"),
     {"--max-steps", "1"},
     "/steps/1: the scenario has more than the limit of 1 steps (--max-steps)"},
    {"trace longer than --max-trace-bytes at the first step",
     withSteps("[{}]"),
     {"--max-trace-bytes", "2"},
     "s.json: step 1: the trace would have more than the limit of 2 bytes (--max-trace-bytes)"},
    {"JSON trace longer than --max-trace-bytes at the first step",
     withSteps("[{}]"),
     {"--json", "--max-trace-bytes", "40"},
     "s.json: step 1: the trace would have more than the limit of 40 bytes (--max-trace-bytes)"},
    {"graph with more edges than --max-edges",
     kWatchedTwice,
     {"--max-edges", "1"},
     "s.json: step 1: the dependency graph would have more than the limit of 1 edges "
     "(--max-edges)"},
    {"report larger than --max-html-bytes",
     kWatchedTwice,
     {"--max-html-bytes", "1000", "--html", "report.html"},
     "s.json: step 1: the HTML report would have more than the limit of 1000 bytes "
     "(--max-html-bytes)"},
    {"--explain naming no callback, its long name quoted by an excerpt",
     withSteps("[{}]"),
     {"--explain", std::string(100, 'n')},
     "s.json: --explain: the scenario has no callback named \"" + std::string(40, 'n') +
         "... (100 bytes)\"\n"},
    {"--explain naming a misspelt callback, one that a step adds",
     withSteps(R"([{"addCallbacks": [{"name": "roomComfort", "patterns": [], "types": []}]}])"),
     {"--explain", "roomComfrt"},
     "s.json: --explain: the scenario has no callback named \"roomComfrt\"; did you mean "
     "\"roomComfort\"?\n"},
    {"--json with the graph on standard output",
     withSteps("[{}]"),
     {"--json", "--dot", "-"},
     "--json and --dot - cannot go together: both print on standard output, where only one may; "
     "write the graph to a file, or leave out --json\n"},
    {"--json with the report on standard output by another name",
     withSteps("[{}]"),
     {"--json", "--html", "/dev/stdout"},
     "--json and --html /dev/stdout cannot go together: both print on standard output, where only "
     "one may; write the report to a file, or leave out --json\n"},
    {"--check with an output of the run",
     withSteps("[{}]"),
     {"--check", "--dot", "graph.dot"},
     "--check and --dot cannot go together: --check does not run the scenario\n"},
    {"a limit of zero", "{}", {"--max-steps", "0"}, "--max-steps: " + kLimitRange},
    {"a limit one past the largest count",
     "{}",
     {"--max-steps", "18446744073709551616"},
     "--max-steps: " + kLimitRange},
    {"a limit that wraps around to a small count",
     "{}",
     {"--max-objects", "18446744073709551617"},
     "--max-objects: " + kLimitRange},
    {"a limit with a sign", "{}", {"--max-trace-bytes", "+5"}, "--max-trace-bytes: " + kLimitRange},
    {"a budget with a unit", "{}", {"--max-memory-bytes", "6G"}, "--max-memory-bytes: " + kLimitRange},
    {"a budget of no time", "{}", {"--max-cpu-seconds", "0"}, "--max-cpu-seconds: " + kLimitRange},
    {"a limit in floating-point notation",
     "{}",
     {"--max-depth", "1e3"},
     "--max-depth: " + kLimitRange},
    {"unknown option", "{}", {"--frobnicate"}, "--frobnicate"},
    {"verbosity out of range", "{}", {"--verbosity", "6"}, "--verbosity"},
    {"empty --dot file name", "{}", {"--dot", ""}, "--dot: the file name is empty"},
};

// Runs the runner once for each row and holds every row to the same five checks. The checks are
// EXPECT and not ASSERT, so one failing row does not keep the rows after it from running. A new
// class of bad input needs only a new row, unless it should end with another status or is allowed
// to print something.
TEST(BadInputTest, EachClassOfBadInputExitsWithTwoAndNamesThePlace) {
  // By reference, because some rows hold large texts, such as the number of a million digits.
  for (BadInput const& input : kBadInputs) {
    // Stays in force to the end of the loop body, so a failure in any check below is reported with
    // the name of its row.
    SCOPED_TRACE(input.name);
    // Declared inside the loop, so that each row has a directory object of its own. With one
    // shared by all rows, a graph.dot left behind by one of them would also fail the last check
    // for the rows after it. It has to outlive that check, which looks for a file under its path.
    TemporaryDirectory const directory;
    // Only a name at this point: nothing creates the file here, so if it exists after the run, the
    // runner wrote it.
    std::string const dot = directory.path() + "/graph.dot";
    // A copy, since the table is const and the arguments added below belong to this run alone.
    std::vector<std::string> arguments = input.options;
    // Asking for a graph in the other rows gives the last check something to look for: without
    // "--dot" no graph would be due, whatever the runner did. Rows that bring their own "--dot"
    // test that very option, for instance with "-" or with an empty name, and a second one would
    // change what they test. The search compares whole elements, so a row has to write the option
    // and its file name as two elements, not joined by "=".
    if (std::find(arguments.begin(), arguments.end(), "--dot") == arguments.end())
      arguments.insert(arguments.end(), {"--dot", dot});
    // The condition asks whether there is content, not whether it is empty, so the row for the
    // empty file does get its file. Without content the path is only put together: "missing.json"
    // then names nothing, and "." names the directory. The scenario comes last, after all options
    // and their values, so an option at the end of a row that lacks its value would take this path
    // for it.
    arguments.push_back(input.content ? directory.write(input.file, *input.content)
                                      : directory.path() + "/" + input.file);

    // The checks below all read this one result, so status, message and output belong to the same
    // run.
    RunnerResult const run = runRunner(arguments);

    // Holds for every kind of refusal in the table: a file that cannot be read, an option out of
    // range, a limit passed in the middle of a run, and a pattern that watches nothing under
    // "--strict", even though that message calls itself a warning.
    EXPECT_EQ(run.status, 2);
    // find() gives npos when the text is not there. A failed comparison would print two positions
    // and no text, so the whole message is added to the report.
    EXPECT_NE(run.err.find(input.place), std::string::npos) << run.err;
    // Input bytes that are control characters must show up in escaped form, such as "\x1b" for the
    // escape character. A newline is let through here because it ends the lines of the message, so
    // this check would not notice one copied raw from the input. The row whose file name holds a
    // newline covers that case by expecting a backslash and an "n" in its `place`. The row with
    // two-byte characters also needs the predicate to accept the bytes 0xC3 and 0xA9.
    EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end(), isControlOtherThanNewline)) << run.err;
    // Matters most for the rows that fail at "step 1", where the scenario itself was accepted and
    // the run had begun: no part of a trace may be printed before the limit is found to be passed.
    // It covers the "--json" rows as well, so a failure leaves no half of a JSON document on
    // standard output.
    EXPECT_EQ(run.out, "");
    // Also fails for a file that was opened and left empty, so the runner may not create the graph
    // file before it knows that the run succeeds.
    EXPECT_FALSE(std::filesystem::exists(dot));
  }
}

// The counterpart of the last check above: there the graph file did not exist before the run, here
// it does. A runner that opened the file for writing at the start, or removed it after the
// failure, would destroy the graph of an earlier run.
TEST(BadInputTest, ExistingDotFileIsLeftAloneWhenTheRunFails) {
  TemporaryDirectory const directory;
  // write() hands back the path of the file, which goes to "--dot" as it is. The text is no graph
  // in the DOT language, so it cannot be mistaken for something the runner wrote.
  std::string const dot = directory.write("graph.dot", "old graph");
  // "Reel" is the unknown parameter kind that the table also uses, so the run is known to fail
  // while "--dot" names a valid, existing file.
  RunnerResult const run =
      runRunner({"--dot", dot, directory.write("s.json", withValue("Reel", "1"))});
  // Makes sure that the run did fail on its input. Without this, the content check could not tell
  // a refused scenario from a run that ended well but wrote no graph.
  EXPECT_EQ(run.status, 2);
  // Compares the whole content, so it notices a file that was emptied, replaced or appended to.
  EXPECT_EQ(contentOf(dot), "old graph");
}

}  // namespace
