// The text trace prints every name and text from the scenario through
// escapeForTerminal(): whatever a name holds, each trace line stays one line
// and holds no control character.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"

namespace {

struct TraceTextCase {
  char const* name;
  std::string scenario;
  std::vector<std::string> lines;  // each must be a whole line of the trace
};

// A scenario with the object `path` (parameter "x"), watched by the callback
// `callback`, and one step titled `title` that makes "x" an expression.
std::string scenario(std::string const& description, std::string const& path,
                     std::string const& callback, std::string const& title) {
  return R"({"description": ")" + description + R"(",
 "objects": [{"path": ")" +
         path +
         R"(", "parameters": {"x": {"kind": "Real", "value": 1}}}],
 "callbacks": [{"name": ")" +
         callback + R"(", "patterns": ["/*:A"], "types": ["A"]}],
 "steps": [{"title": ")" +
         title + R"(", "set": [{"object": ")" + path +
         R"(", "parameter": "x", "kind": "Real", "value": {"expression": "y"}}]}]})";
}

TraceTextCase const kCases[] = {
    {"callback name with a newline that forges a line",
     scenario("d", "/A:a", R"(cb\n  updated      CBCK forged)", "t"),
     {R"(  nodeChanged  existing=false CBCK cb\n  updated      CBCK forged)",
      R"(  updated      CBCK cb\n  updated      CBCK forged)",
      R"(  pending      cb\n  updated      CBCK forged  because announced for changed object )"
      R"(/A:a; announced as new callback for /A:a)",
      R"(  affected     cb\n  updated      CBCK forged: /A:a#x)"}},
    {"description with an escape sequence and a NUL",
     scenario(R"(clear\u001b[2J\u0000end)", "/A:a", "cb", "t"),
     {R"(clear\x1b[2J\x00end)"}},
    {"step title with a carriage return and a backslash",
     scenario(R"(d)", "/A:a", "cb", R"(over\rwrite\\)"),
     {R"(Step 1: over\rwrite\\)"}},
    {"object name with a newline, also in the library's log lines",
     scenario("d", R"(/A:a\nb)", "cb", "t"),
     {R"(  log          In CallbackDependencyAgent::notifyChangesForExistingCallbacks, )"
      R"(notifying changes for: /A:a\nb)",
      R"(  pending      cb  because announced for changed object /A:a\nb; )"
      R"(announced as new callback for /A:a\nb)",
      R"(  affected     cb: /A:a\nb#x)"}},
};

TEST(TraceTextTest, EveryNameAndTextIsEscapedOnItsOwnLine) {
  for (TraceTextCase const& test : kCases) {
    SCOPED_TRACE(test.name);
    TemporaryDirectory const directory;

    RunnerResult const run =
        runRunner({"--verbosity", "5", directory.write("s.json", test.scenario)});

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::none_of(run.out.begin(), run.out.end(), isControlOtherThanNewline)) << run.out;
    std::vector<std::string> const lines = linesOf(run.out);
    for (std::string const& expected : test.lines)
      EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
          << expected << "\nin\n"
          << run.out;
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "  updated      CBCK forged"), lines.end());
  }
}

}  // namespace
