// --check: the verdict of a run on the scenario (its errors and warnings,
// the status 0 or 2), without running it; the options of a run are refused
// with it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"

namespace {

// Runs the command-line runner and compares exit status, standard error and standard output. The
// first test takes a plain run as the reference for --check, so its table holds scenarios and
// options but no expected results. The later tests spell out the exact messages for options that
// exclude each other, and the zero status for those that may be combined. Files that a test writes
// go into a TemporaryDirectory of its own.
struct CheckCase {
  char const* name;
  std::string scenario;
  std::vector<std::string> options;  // given to both the run and the check
};

// Left open on purpose: the objects array is closed but the outer brace is not, so each case
// appends its own members and the final "}". It must stay defined above kCases, whose initializers
// read it.
std::string const kObject =
    R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": 1}}}])";

// Several scenarios appear both with and without --strict, so that the option's effect on the
// verdict is compared too. Each failing case varies one thing: two steps against --max-steps 1,
// say, or --explain d where the callback is named c.
CheckCase const kCases[] = {
    {"a clean scenario", contentOf(kPlant), {}},
    {"a clean scenario, strict", contentOf(kPlant), {"--strict"}},
    {"a warning",
     kObject +
         R"(, "callbacks": [{"name": "c", "patterns": ["/*:B"], "types": ["A"]}], "steps": [{}]})",
     {}},
    {"a warning, strict",
     kObject +
         R"(, "callbacks": [{"name": "c", "patterns": ["/*:B"], "types": ["A"]}], "steps": [{}]})",
     {"--strict"}},
    {"a path written as a pattern, strict", R"({"objects": [{"path": "/*:A"}]})", {"--strict"}},
    {"a parameter set twice, strict",
     kObject +
         R"(, "steps": [{"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": 2},
 {"object": "/A:a", "parameter": "x", "kind": "Real", "value": 3}]}]})",
     {"--strict"}},
    {"an unknown member", kObject + R"(, "step": []})", {}},
    {"malformed JSON", kObject + ",}", {}},
    {"a limit checked while loading", kObject + R"(, "steps": [{}, {}]})", {"--max-steps", "1"}},
    {"an --explain name of the scenario",
     kObject +
         R"(, "callbacks": [{"name": "c", "patterns": ["/*:A"], "types": ["A"]}], "steps": [{}]})",
     {"--explain", "c"}},
    {"an --explain name that is none of the scenario's",
     kObject +
         R"(, "callbacks": [{"name": "c", "patterns": ["/*:A"], "types": ["A"]}], "steps": [{}]})",
     {"--explain", "d"}},
};

TEST(CheckOptionTest, CheckGivesTheVerdictAndTheMessagesOfARunWithoutRunningIt) {
  for (CheckCase const& test : kCases) {
    SCOPED_TRACE(test.name);
    TemporaryDirectory const directory;
    // Both invocations read the same path, so a message that names the file still compares equal.
    std::string const file = directory.write("s.json", test.scenario);
    std::vector<std::string> run = test.options;
    run.push_back(file);
    // Copied once the file is appended, so the two command lines differ by the leading --check
    // alone.
    std::vector<std::string> check = run;
    check.insert(check.begin(), "--check");

    RunnerResult const ran = runRunner(run);
    RunnerResult const checked = runRunner(check);

    // Equal statuses alone would also pass if both invocations failed in some other way, so the
    // run is first held to 0 or 2.
    EXPECT_TRUE(ran.status == 0 || ran.status == 2) << ran.status;
    EXPECT_EQ(checked.status, ran.status);
    EXPECT_EQ(checked.err, ran.err);
    EXPECT_EQ(checked.out, "");
    // A run prints on standard output exactly when it succeeds. For the accepted scenarios this
    // makes the check's empty output a real difference.
    EXPECT_EQ(ran.out.empty(), ran.status != 0);
  }
}

TEST(CheckOptionTest, TheOptionsOfARunAreRefusedWithCheck) {
  // Options that take a value are given one, so the refusal cannot come from a missing argument.
  std::vector<std::vector<std::string>> const options = {{"--json"},
                                                         {"--dot", "-"},
                                                         {"--html", "r.html"},
                                                         {"--record", "t.jsonl"},
                                                         {"--all-affected"},
                                                         {"--check-host"},
                                                         {"-v", "5"},
                                                         {"--verbosity", "0"},
                                                         {"--max-trace-bytes", "9"},
                                                         {"--max-html-bytes", "9"},
                                                         {"--max-dot-bytes", "9"},
                                                         {"--max-edges", "9"},
                                                         {"--max-memory-bytes", "9"},
                                                         {"--max-cpu-seconds", "9"}};
  for (std::vector<std::string> const& option : options) {
    SCOPED_TRACE(option.front());
    std::vector<std::string> arguments = {"--check"};
    arguments.insert(arguments.end(), option.begin(), option.end());
    arguments.push_back(kPlant);

    RunnerResult const run = runRunner(arguments);

    EXPECT_EQ(run.status, 2);
    // The message uses the long name: "-v 5" is reported as "--check and --verbosity cannot go
    // together".
    std::string const name = option.front() == "-v" ? "--verbosity" : option.front();
    EXPECT_EQ(run.err,
              "--check and " + name + " cannot go together: --check does not run the scenario\n");
    EXPECT_EQ(run.out, "");
  }
}

// The counterpart of the refusals above: --max-objects and --max-depth are accepted, and the
// limits given are wide enough for kPlant to pass.
TEST(CheckOptionTest, TheLimitsCheckedWhileLoadingGoWithCheck) {
  RunnerResult const run =
      runRunner({"--check", "--max-objects", "100", "--max-depth", "20", kPlant});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(CheckOptionTest, JsonGoesWithGraphAndReportFilesButNotOnStandardOutput) {
  TemporaryDirectory const directory;
  std::string const dot = directory.path() + "/graph.dot";
  RunnerResult const toFile = runRunner({"--json", "--dot", dot, kPlant});
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  // Standard output starts with the JSON, and the graph is found in its file instead.
  EXPECT_EQ(toFile.out.front(), '{');
  EXPECT_NE(contentOf(dot), "");

  // Three spellings of standard output, each refused and quoted in the message as it was given.
  // Here --dot comes before --json, yet the message still names --json first.
  for (char const* output : {"-", "/dev/stdout", "/dev/fd/1"}) {
    SCOPED_TRACE(output);
    RunnerResult const refused = runRunner({"--dot", output, "--json", kPlant});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, std::string("--json and --dot ") + output +
                               " cannot go together: both print on standard output, where only "
                               "one may; write the graph to a file, or leave out --json\n");
    EXPECT_EQ(refused.out, "");
  }
  RunnerResult const tape = runRunner({"--json", "--record", "-", kPlant});
  EXPECT_EQ(tape.status, 2);
  EXPECT_EQ(tape.err,
            "--json and --record - cannot go together: both print on standard output, where only "
            "one may; write the tape to a file, or leave out --json\n");
  EXPECT_EQ(tape.out, "");
}

}  // namespace
