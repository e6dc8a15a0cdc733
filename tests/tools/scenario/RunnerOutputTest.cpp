// The runner binary's outputs: the --dot file is written safely whatever
// stands at its path, standard output is checked, a closed pipe ends the run
// quietly, and "-" stands for standard input (scenario) or output (--dot).
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> entriesOf(std::string const& directory) {
  std::set<std::string> names;
  for (fs::directory_entry const& entry : fs::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

// The example's graph, as --dot - prints it.
std::string plantGraph() {
  RunnerResult const run = runRunnerBinary({{"--dot", "-", kPlant}});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

struct OutputFailure {
  char const* name;
  std::vector<std::string> arguments;  // "DIR" stands for a fresh directory
  StandardOutput output;
  std::string message;  // must appear on stderr
};

TEST(RunnerOutputTest, AnOutputThatCannotBeWrittenExitsWithThreeAndNamesIt) {
  std::string const full = "standard output: cannot write: No space left on device";
  OutputFailure const failures[] = {
      {"--dot in a missing directory",
       {"--dot", "DIR/no/such/g.dot", kPlant},
       StandardOutput::kCaptured,
       "/no/such/g.dot: cannot write the file: No such file or directory"},
      {"--dot naming a directory",
       {"--dot", "DIR", kPlant},
       StandardOutput::kCaptured,
       ": cannot write the file: Is a directory"},
      {"text trace to a full device", {kPlant}, StandardOutput::kFull, full},
      {"JSON trace to a full device", {"--json", kPlant}, StandardOutput::kFull, full},
      {"graph to a full device", {"--dot", "-", kPlant}, StandardOutput::kFull, full},
      {"--help to a full device", {"--help"}, StandardOutput::kFull, full},
      {"--version to a full device", {"--version"}, StandardOutput::kFull, full},
  };
  for (OutputFailure const& failure : failures) {
    SCOPED_TRACE(failure.name);
    TemporaryDirectory const directory;
    std::vector<std::string> arguments;
    for (std::string argument : failure.arguments) {
      if (argument.rfind("DIR", 0) == 0)
        argument.replace(0, 3, directory.path());
      arguments.push_back(argument);
    }

    RunnerResult const run = runRunnerBinary({arguments, "", failure.output});

    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find(failure.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(directory.path()));
  }
}

TEST(RunnerOutputTest, AClosedPipeEndsTheRunQuietly) {
  for (bool const ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE by default");
    RunnerResult const run =
        runRunnerBinary({{"--verbosity", "5", kPlant}, "", StandardOutput::kClosedPipe, ignored});
    EXPECT_EQ(run.status, 141);
    EXPECT_EQ(run.err, "");
  }
}

TEST(RunnerOutputTest, DotThroughASymlinkWritesItsTargetAndKeepsTheLink) {
  std::string const graph = plantGraph();
  TemporaryDirectory const directory;
  fs::create_directory(directory.path() + "/real");
  std::string const target = directory.write("real/graph.dot", "old graph");
  fs::permissions(target, fs::perms(0640));
  std::string const link = directory.path() + "/graph.dot";
  fs::create_symlink("real/graph.dot", link);
  std::string const dangling = directory.path() + "/new.dot";
  fs::create_symlink("real/new.dot", dangling);

  for (std::string const& path : {link, dangling}) {
    SCOPED_TRACE(path);
    RunnerResult const run = runRunnerBinary({{"--dot", path, kPlant}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(contentOf(path), graph);
  }
  EXPECT_EQ(fs::read_symlink(link), "real/graph.dot");
  EXPECT_EQ(fs::read_symlink(dangling), "real/new.dot");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
  EXPECT_EQ(entriesOf(directory.path() + "/real"), (std::set<std::string>{"graph.dot", "new.dot"}));
}

TEST(RunnerOutputTest, DotLeavesEveryOtherFileOfItsDirectoryAlone) {
  // The runner once wrote through the fixed name FILE.tmp: a user's file
  // there was replaced and removed, and a link there was followed.
  std::string const graph = plantGraph();
  for (bool const link : {false, true}) {
    SCOPED_TRACE(link ? "a link at graph.dot.tmp" : "a file at graph.dot.tmp");
    TemporaryDirectory const directory;
    std::string const victim = directory.write("victim", "the user's");
    std::string const temporary = directory.path() + "/graph.dot.tmp";
    if (link)
      fs::create_symlink("victim", temporary);
    else
      directory.write("graph.dot.tmp", "the user's");

    RunnerResult const run = runRunnerBinary({{"--dot", directory.path() + "/graph.dot", kPlant}});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(contentOf(directory.path() + "/graph.dot"), graph);
    EXPECT_EQ(fs::is_symlink(temporary), link);
    EXPECT_EQ(contentOf(temporary), "the user's");
    EXPECT_EQ(contentOf(victim), "the user's");
    EXPECT_EQ(entriesOf(directory.path()),
              (std::set<std::string>{"graph.dot", "graph.dot.tmp", "victim"}));
  }
}

TEST(RunnerOutputTest, DotIntoAFifoWritesItDirectly) {
  TemporaryDirectory const directory;
  std::string const fifo = directory.path() + "/graph.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = contentOf(fifo); });

  RunnerResult const run = runRunnerBinary({{"--dot", fifo, kPlant}});
  // Lets the reader's open() return, should the runner never have opened
  // the FIFO; the reader then sees the end at once.
  int const unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (unblock >= 0)
    ::close(unblock);
  reader.join();

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(received, plantGraph());
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(entriesOf(directory.path()), (std::set<std::string>{"graph.fifo"}));
}

TEST(RunnerOutputTest, ConcurrentRunsOnOneDotFileAllSucceedAndLeaveItWhole) {
  TemporaryDirectory const directory;
  std::string const dot = directory.path() + "/graph.dot";
  std::vector<RunnerResult> runs(4);
  std::vector<std::thread> threads;
  for (RunnerResult& run : runs)
    threads.emplace_back([&run, &dot] { run = runRunnerBinary({{"--dot", dot, kPlant}}); });
  for (std::thread& thread : threads)
    thread.join();

  for (RunnerResult const& run : runs)
    EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(contentOf(dot), plantGraph());
  EXPECT_EQ(entriesOf(directory.path()), (std::set<std::string>{"graph.dot"}));
}

TEST(RunnerOutputTest, DotDashPrintsTheGraphAloneOnStandardOutput) {
  TemporaryDirectory const directory;
  std::string const dot = directory.path() + "/graph.dot";
  RunnerResult const toFile = runRunnerBinary({{"--dot", dot, kPlant}});
  RunnerResult const toOutput = runRunnerBinary({{"--dot", "-", kPlant}});
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toOutput.status, 0) << toOutput.err;
  EXPECT_EQ(toOutput.out, contentOf(dot));
  EXPECT_EQ(toOutput.out.rfind("digraph ", 0), 0u) << toOutput.out;
  EXPECT_EQ(toOutput.err, "");
}

TEST(RunnerOutputTest, DashReadsTheScenarioFromStandardInput) {
  RunnerResult const fromFile = runRunnerBinary({{"--json", kPlant}});
  RunnerResult const fromInput = runRunnerBinary({{"--json", "-"}, contentOf(kPlant)});
  EXPECT_EQ(fromInput.status, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, fromFile.out);

  RunnerResult const bad = runRunnerBinary({{"-"}, "{\"objects\": 3}"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "<stdin>: line 1, column 13: /objects: expected an array, found a number\n");
  EXPECT_EQ(bad.out, "");
}

TEST(RunnerOutputTest, StandardInputLargerThanTheLimitIsRefused) {
  RunnerResult const run =
      runRunnerBinary({{"--max-input-bytes", "100", "-"}, std::string(70000, ' ') + "{}"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("<stdin>: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("the limit of 100 bytes (--max-input-bytes)"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
}

// A FIFO has no size to measure: it is counted as it is read, and reading
// stops at the limit while the writer still has more to give.
TEST(RunnerOutputTest, AScenarioFromAFifoLongerThanTheLimitIsRefusedAsItIsRead) {
  TemporaryDirectory const directory;
  std::string const fifo = directory.path() + "/scenario";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&fifo] {
    // The runner closes its end early, so the write fails with EPIPE; the
    // SIGPIPE it raises is blocked in this thread and taken before it ends.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    int const descriptor = ::open(fifo.c_str(), O_WRONLY);
    std::string const text(1 << 20, ' ');
    if (descriptor >= 0) {
      ssize_t const written = ::write(descriptor, text.data(), text.size());
      static_cast<void>(written);
      ::close(descriptor);
    }
    timespec const now{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &now);
  });
  RunnerResult const run = runRunnerBinary({{"--max-input-bytes", "100", fifo}});
  writer.join();
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            fifo + ": the input is longer than the limit of 100 bytes (--max-input-bytes)\n");
}

// The trace goes out step by step, so a run stopped by the limit of trace
// lines leaves the steps before on standard output, and no --dot file.
TEST(RunnerOutputTest, TheLimitOfTraceLinesStopsTheRunAfterTheStepsWithinIt) {
  TemporaryDirectory const directory;
  std::string const dot = directory.path() + "/graph.dot";
  RunnerResult const whole = runRunnerBinary({{kPlant}});
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::size_t const secondStep = whole.out.find("\nStep 2");
  ASSERT_NE(secondStep, std::string::npos) << whole.out;
  std::string const firstStep = whole.out.substr(0, secondStep + 1);
  // The lines of the first step, blank lines aside: within the limit.
  std::size_t lines = 0;
  for (std::size_t at = firstStep.find("Step 1"); at < firstStep.size();
       at = firstStep.find('\n', at) + 1)
    lines += firstStep[at] == '\n' ? 0 : 1;

  RunnerResult const cut =
      runRunnerBinary({{"--max-trace-lines", std::to_string(lines), "--dot", dot, kPlant}});
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.out, firstStep);
  EXPECT_NE(cut.err.find(": step 2: the trace would have more than the limit of " +
                         std::to_string(lines) + " lines (--max-trace-lines)"),
            std::string::npos)
      << cut.err;
  EXPECT_FALSE(fs::exists(dot));
}

// Two steps: the first links the callback "cb" to the expression parameters
// "x" and "y" of "/A:a" (2 edges), the second adds "cb2", watching them too
// (4 edges).
std::string const kTwoWatchingSteps =
    R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": {"expression": "1"}},
 "y": {"kind": "Real", "value": {"expression": "2"}}}}],
 "callbacks": [{"name": "cb", "patterns": ["/*:A"], "types": ["A"]}],
 "steps": [{"title": "first", "set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": {"expression": "3"}}]},
           {"title": "second", "addCallbacks": [{"name": "cb2", "patterns": ["/*:A"], "types": ["A"]}]}]})";

// The limits counted as the run goes stop it at the step that passes them,
// after printing the steps before, and write no --html report.
TEST(RunnerOutputTest, EachLimitCountedAsTheRunGoesStopsTheRunAtTheStepThatPassesIt) {
  TemporaryDirectory const directory;
  std::string const scenario = directory.write("s.json", kTwoWatchingSteps);
  std::string const report = directory.path() + "/report.html";
  RunnerResult const whole = runRunnerBinary({{"--html", report, scenario}});
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::size_t const pageBytes = contentOf(report).size();
  fs::remove(report);
  std::string const firstStep = whole.out.substr(0, whole.out.find("Step 2"));
  struct Limit {
    std::string option;
    std::string value;
    std::string message;
  };
  Limit const limits[] = {
      {"--max-edges", "3", "the dependency graph would have more than the limit of 3 edges"},
      {"--max-step-entries", "5", "the steps would go through more than the limit of 5 entries"},
      {"--max-html-bytes", std::to_string(pageBytes - 1),
       "the HTML report would have more than the limit of " + std::to_string(pageBytes - 1) +
           " bytes"},
  };
  for (Limit const& limit : limits) {
    SCOPED_TRACE(limit.option);
    RunnerResult const cut =
        runRunnerBinary({{limit.option, limit.value, "--html", report, scenario}});
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.out, firstStep);
    EXPECT_EQ(cut.err, scenario + ": step 2: " + limit.message + " (" + limit.option + ")\n");
    EXPECT_FALSE(fs::exists(report));
  }
  RunnerResult const exact =
      runRunnerBinary({{"--max-edges", "4", "--max-html-bytes", std::to_string(pageBytes),
                        "--max-steps", "18446744073709551615", "--html", report, scenario}});
  EXPECT_EQ(exact.status, 0) << exact.err;
  EXPECT_EQ(exact.out, whole.out);
}

// The lines of the steps of the text trace, blank lines aside.
std::size_t stepLines(std::string const& trace) {
  std::size_t lines = 0;
  for (std::size_t at = trace.find("Step 1"); at < trace.size(); at = trace.find('\n', at) + 1)
    lines += trace[at] == '\n' ? 0 : 1;
  return lines;
}

// The lines count as the text shows them, whatever the format: only the
// "affected" lines of lists that changed, all of them with --all-affected.
TEST(RunnerOutputTest, JsonCountsTheLinesTheTextTraceShowsWithTheSameOptions) {
  std::size_t shown[2] = {0, 0};
  for (bool const allAffected : {false, true}) {
    SCOPED_TRACE(allAffected ? "--all-affected" : "only changed lists");
    std::vector<std::string> options;
    if (allAffected)
      options.push_back("--all-affected");
    std::vector<std::string> text = options;
    text.push_back(kPlant);
    RunnerResult const whole = runRunner(text);
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::size_t const lines = stepLines(whole.out);
    shown[allAffected ? 1 : 0] = lines;
    for (std::size_t const limit : {lines, lines - 1}) {
      std::vector<std::string> json = options;
      json.insert(json.end(), {"--json", "--max-trace-lines", std::to_string(limit), kPlant});
      RunnerResult const run = runRunner(json);
      EXPECT_EQ(run.status, limit == lines ? 0 : 2) << run.err;
    }
  }
  EXPECT_LT(shown[0], shown[1]);
}

TEST(RunnerOutputTest, VersionPrintsTheProjectVersion) {
  RunnerResult const run = runRunnerBinary({{"--version"}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "vorn_scenario_runner " VORN_VERSION "\n");
}

}  // namespace
