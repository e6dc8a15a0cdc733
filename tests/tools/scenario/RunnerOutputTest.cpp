// The runner binary's outputs behave as the shell's `>` and `sort -o`: the
// --dot and --html files are written safely whatever stands at their paths,
// refused before the run when they cannot be written or name a file the run
// uses already, and changed only when the whole run succeeded; standard
// output is checked, a closed pipe ends the run quietly, and "-" stands for
// standard input (scenario) or output (--dot, --html).
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// `arguments` with every "DIR" replaced by `directory`.
std::vector<std::string> expanded(std::vector<std::string> arguments,
                                  std::string const& directory) {
  for (std::string& argument : arguments) {
    for (std::size_t at = argument.find("DIR"); at != std::string::npos;
         at = argument.find("DIR", at + directory.size()))
      argument.replace(at, 3, directory);
  }
  return arguments;
}

struct stat statusOf(std::string const& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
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
      {"--html naming a directory with a slash",
       {"--html", "DIR/", kPlant},
       StandardOutput::kCaptured,
       "/: cannot write the file: Is a directory"},
      {"--dot naming a descriptor open for reading",
       {"--dot", "/dev/stdin", kPlant},
       StandardOutput::kCaptured,
       "/dev/stdin: cannot write the file: Bad file descriptor"},
      {"--html naming a descriptor that is not open",
       {"--html", "/dev/fd/9", kPlant},
       StandardOutput::kCaptured,
       "/dev/fd/9: cannot write the file: Bad file descriptor"},
      {"text trace to a full device", {kPlant}, StandardOutput::kFull, full},
      {"JSON trace to a full device", {"--json", kPlant}, StandardOutput::kFull, full},
      {"graph to a full device", {"--dot", "-", kPlant}, StandardOutput::kFull, full},
      {"--help to a full device", {"--help"}, StandardOutput::kFull, full},
      {"--version to a full device", {"--version"}, StandardOutput::kFull, full},
  };
  for (OutputFailure const& failure : failures) {
    SCOPED_TRACE(failure.name);
    TemporaryDirectory const directory;

    RunnerResult const run =
        runRunnerBinary({expanded(failure.arguments, directory.path()), "", failure.output});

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

TEST(RunnerOutputTest, DashPrintsTheGraphOrThePageAloneOnStandardOutput) {
  for (char const* option : {"--dot", "--html"}) {
    SCOPED_TRACE(option);
    TemporaryDirectory const directory;
    std::string const file = directory.path() + "/output";
    RunnerResult const toFile = runRunnerBinary({{option, file, kPlant}});
    RunnerResult const toOutput = runRunnerBinary({{option, "-", kPlant}});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    EXPECT_EQ(toOutput.out, contentOf(file));
    EXPECT_EQ(
        toOutput.out.rfind(option == std::string("--dot") ? "digraph " : "<!DOCTYPE html>", 0), 0u)
        << toOutput.out;
    EXPECT_EQ(toOutput.err, "");
    EXPECT_EQ(entriesOf(directory.path()), (std::set<std::string>{"output"}));
  }
}

// The names of standard output mean the descriptor the runner was given, so
// `>>` appends and nothing is truncated; as "-" they carry the graph or the
// page alone. Another descriptor is written as it is open, after the trace.
TEST(RunnerOutputTest, DescriptorNamesWriteTheOpenDescriptorWithoutReopeningIt) {
  std::string const trace = runRunnerBinary({{kPlant}}).out;
  for (char const* option : {"--dot", "--html"}) {
    std::string const alone = runRunnerBinary({{option, "-", kPlant}}).out;
    for (char const* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
      SCOPED_TRACE(std::string(option) + " " + name);
      TemporaryDirectory const directory;
      std::string const log = directory.write("log.txt", "log\n");

      RunnerResult const run =
          runRunnerBinary({{option, name, kPlant}, "", StandardOutput::kAppended, false, log});

      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(contentOf(log), "log\n" + alone);
    }
    SCOPED_TRACE(std::string(option) + " /dev/stderr");
    RunnerResult const run = runRunnerBinary({{option, "/dev/stderr", kPlant}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, trace);
    EXPECT_EQ(run.err, alone);
  }
}

struct SameFile {
  char const* name;
  std::vector<std::string> arguments;  // "DIR" stands for the directory of mine.json
  std::string appendTo;                // where standard output goes: "" captures it
  std::string message;                 // the whole of stderr
};

// An output that names a file the run reads or writes already is a usage
// error, found before anything runs or is written, whatever name it takes.
TEST(RunnerOutputTest, AnOutputThatIsAFileTheRunUsesIsRefusedBeforeTheRun) {
  SameFile const cases[] = {
      {"--dot the scenario",
       {"--dot", "DIR/mine.json", "DIR/mine.json"},
       "",
       "DIR/mine.json: --dot: the same file as the scenario file\n"},
      {"--html a link to the scenario",
       {"--html", "DIR/link.json", "DIR/mine.json"},
       "",
       "DIR/link.json: --html: the same file as the scenario file\n"},
      {"--dot a hard link of the scenario",
       {"--dot", "DIR/hard.json", "DIR/mine.json"},
       "",
       "DIR/hard.json: --dot: the same file as the scenario file\n"},
      {"--dot and --html one file",
       {"--dot", "DIR/old.dot", "--html", "DIR/old.dot", "DIR/mine.json"},
       "",
       "DIR/old.dot: --html: the same file as the --dot output\n"},
      {"--dot and --html one new file by two names",
       {"--dot", "DIR/new.dot", "--html", "DIR/sub/../new.dot", "DIR/mine.json"},
       "",
       "DIR/sub/../new.dot: --html: the same file as the --dot output\n"},
      {"--dot a dangling link, --html the new file it leads to",
       {"--dot", "DIR/new-link.dot", "--html", "DIR/new.dot", "DIR/mine.json"},
       "",
       "DIR/new.dot: --html: the same file as the --dot output\n"},
      {"--dot - and --html /dev/stdout",
       {"--dot", "-", "--html", "/dev/stdout", "DIR/mine.json"},
       "",
       "/dev/stdout: --html: the same file as the --dot output\n"},
      {"--dot /proc/self/fd/1 and --html -",
       {"--dot", "/proc/self/fd/1", "--html", "-", "DIR/mine.json"},
       "",
       "-: --html: the same file as the --dot output\n"},
      {"--dot the file standard output appends to",
       {"--dot", "DIR/old.dot", "DIR/mine.json"},
       "DIR/old.dot",
       "DIR/old.dot: --dot: the same file as standard output\n"},
      {"standard output appending to the scenario",
       {"DIR/mine.json"},
       "DIR/mine.json",
       "standard output: the same file as the scenario file\n"},
  };
  for (SameFile const& same : cases) {
    SCOPED_TRACE(same.name);
    TemporaryDirectory const directory;
    std::string const scenario = directory.write("mine.json", contentOf(kPlant));
    directory.write("old.dot", "OLD");
    fs::create_symlink("mine.json", directory.path() + "/link.json");
    fs::create_hard_link(scenario, directory.path() + "/hard.json");
    fs::create_symlink("new.dot", directory.path() + "/new-link.dot");
    fs::create_directory(directory.path() + "/sub");
    std::set<std::string> const before = entriesOf(directory.path());
    std::string const appendTo = expanded({same.appendTo}, directory.path())[0];

    RunnerResult const run =
        runRunnerBinary({expanded(same.arguments, directory.path()), "",
                         appendTo.empty() ? StandardOutput::kCaptured : StandardOutput::kAppended,
                         false, appendTo});

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, expanded({same.message}, directory.path())[0]);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(entriesOf(directory.path()), before);
    EXPECT_EQ(contentOf(scenario), contentOf(kPlant));
    EXPECT_EQ(contentOf(directory.path() + "/old.dot"), "OLD");
  }
}

struct Unwritable {
  char const* name;
  char const* option;
  mode_t directoryMode;
  bool fileThere;  // the target exists already, the unprivileged user's, mode 0444
};

// The shell's `>` opens the target for writing, and so does the runner's
// test: a file of mode 0444 is refused to its owner, unless that is root.
TEST(RunnerOutputTest, ATargetItsUserMayNotWriteIsRefusedAndLeftAlone) {
  Unwritable const cases[] = {
      {"--dot a file of mode 0444", "--dot", 0777, true},
      {"--html a file of mode 0444", "--html", 0777, true},
      {"--dot a new file in a directory of mode 0555", "--dot", 0555, false},
  };
  for (Unwritable const& unwritable : cases) {
    SCOPED_TRACE(unwritable.name);
    TemporaryDirectory const directory;
    std::string const folder = directory.path() + "/out";
    fs::create_directory(folder);
    std::string const target = folder + "/target";
    if (unwritable.fileThere) {
      std::ofstream(target) << "OLD";
      ASSERT_EQ(::chown(target.c_str(), unprivilegedUser(), unprivilegedGroup()), 0);
      ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), unwritable.directoryMode), 0);
    std::set<std::string> const before = entriesOf(folder);

    RunnerResult const run = runRunnerBinary(
        {{unwritable.option, target, kPlant}, "", StandardOutput::kCaptured, false, "", true});

    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, target + ": cannot write the file: Permission denied\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(entriesOf(folder), before);
    if (unwritable.fileThere) {
      EXPECT_EQ(contentOf(target), "OLD");
      EXPECT_EQ(statusOf(target).st_mode & 07777, 0444u);
    }
  }
  if (::geteuid() != 0)
    return;
  SCOPED_TRACE("root writes a file of mode 0444, as its shell does");
  TemporaryDirectory const directory;
  std::string const target = directory.write("graph.dot", "OLD");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  RunnerResult const run = runRunnerBinary({{"--dot", target, kPlant}});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(contentOf(target), plantGraph());
  EXPECT_EQ(statusOf(target).st_mode & 07777, 0444u);
}

struct Kept {
  char const* name;
  bool hardLink;         // the target has a second name, DIR/other
  bool rootsFile;        // the target is root's, mode 0666 (when the test runs as root)
  mode_t directoryMode;  // of the target's directory
  bool unprivileged;     // the run is the unprivileged user's
  bool inPlace;          // the target keeps its inode
};

// A replaced file keeps its owner, group and mode; a file that replacing
// would change otherwise (a second link would keep the old content, an
// owner the runner may not give, a directory it may not add a file to) is
// written in place, and no temporary file stays behind.
TEST(RunnerOutputTest, AReplacedFileKeepsItsOwnerGroupAndModeOrIsWrittenInPlace) {
  bool const root = ::geteuid() == 0;
  Kept const cases[] = {
      {"a file of another owner and group, mode 0640, replaced by root", false, false, 0755, false,
       false},
      {"a file with a second hard link", true, false, 0777, true, true},
      {"root's file of mode 0666, written by another user", false, true, 0777, true, true},
      {"a file in a directory its writer may not add to", false, false, 0555, true, true},
  };
  std::string const graph = plantGraph();
  for (Kept const& kept : cases) {
    SCOPED_TRACE(kept.name);
    if (kept.rootsFile && !root)
      continue;  // only root can give a file to another user
    TemporaryDirectory const directory;
    std::string const folder = directory.path() + "/out";
    fs::create_directory(folder);
    std::string const target = folder + "/graph.dot";
    std::ofstream(target) << "OLD";
    uid_t const owner = kept.rootsFile ? 0 : unprivilegedUser();
    gid_t const group = kept.rootsFile ? 0 : unprivilegedGroup();
    mode_t const mode = kept.rootsFile ? 0666 : 0640;
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    if (kept.hardLink)
      fs::create_hard_link(target, folder + "/other");
    ASSERT_EQ(::chmod(folder.c_str(), kept.directoryMode), 0);
    std::set<std::string> const before = entriesOf(folder);
    ino_t const inode = statusOf(target).st_ino;

    RunnerResult const run = runRunnerBinary(
        {{"--dot", target, kPlant}, "", StandardOutput::kCaptured, false, "", kept.unprivileged});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(contentOf(target), graph);
    struct stat const status = statusOf(target);
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
    EXPECT_EQ(status.st_mode & 07777, mode);
    EXPECT_EQ(status.st_ino == inode, kept.inPlace);
    if (kept.hardLink) {
      EXPECT_EQ(contentOf(folder + "/other"), graph);
    }
    EXPECT_EQ(entriesOf(folder), before);
  }
}

struct FailedRun {
  char const* name;
  std::vector<std::string> arguments;  // "DIR" holds good.dot and good.html
  StandardOutput output;
  int status;
  std::string message;      // must appear on stderr
  long fileSizeLimit = -1;  // as BinaryRun's
};

// Outputs are committed only after the run and every other output, standard
// output included, succeeded: otherwise none of them changes.
TEST(RunnerOutputTest, NoOutputChangesUnlessTheRunAndEveryOtherOutputSucceeded) {
  std::string const full = "No space left on device";
  FailedRun const cases[] = {
      {"the trace to a full device",
       {"--dot", "DIR/good.dot", kPlant},
       StandardOutput::kFull,
       3,
       "standard output: cannot write: " + full},
      {"the graph alone to a full device",
       {"--dot", "-", "--html", "DIR/good.html", kPlant},
       StandardOutput::kFull,
       3,
       "standard output: cannot write: " + full},
      {"--html to a full device",
       {"--dot", "DIR/good.dot", "--html", "/dev/full", kPlant},
       StandardOutput::kCaptured,
       3,
       "/dev/full: cannot write the file: " + full},
      {"--dot to a full device",
       {"--dot", "/dev/full", "--html", "DIR/good.html", kPlant},
       StandardOutput::kCaptured,
       3,
       "/dev/full: cannot write the file: " + full},
      {"--html's temporary file larger than the file system takes",
       {"--dot", "DIR/good.dot", "--html", "DIR/good.html", kPlant},
       StandardOutput::kCaptured,
       3,
       "good.html: cannot write the file: File too large",
       10000},
      {"a limit passed after the first step",
       {"--max-trace-bytes", "1200", "--dot", "DIR/good.dot", "--html", "DIR/good.html", kPlant},
       StandardOutput::kCaptured,
       2,
       "(--max-trace-bytes)"},
  };
  for (FailedRun const& failed : cases) {
    SCOPED_TRACE(failed.name);
    TemporaryDirectory const directory;
    directory.write("good.dot", "OLD");
    directory.write("good.html", "OLD");

    BinaryRun run{expanded(failed.arguments, directory.path()), "", failed.output};
    run.fileSizeLimit = failed.fileSizeLimit;
    RunnerResult const result = runRunnerBinary(run);

    EXPECT_EQ(result.status, failed.status);
    EXPECT_NE(result.err.find(failed.message), std::string::npos) << result.err;
    EXPECT_EQ(contentOf(directory.path() + "/good.dot"), "OLD");
    EXPECT_EQ(contentOf(directory.path() + "/good.html"), "OLD");
    EXPECT_EQ(entriesOf(directory.path()), (std::set<std::string>{"good.dot", "good.html"}));
  }
}

// Waits for the runner's temporary file in `directory`; false when none
// appears within 30 s, a bound on the wait should it never come, not a
// timing.
bool aTemporaryFileAppears(std::string const& directory) {
  auto const giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < giveUp) {
    for (std::string const& name : entriesOf(directory)) {
      if (name.rfind(".vorn-", 0) == 0)
        return true;
    }
    std::this_thread::yield();
  }
  return false;
}

// The temporary files exist only in the final write; a FIFO whose reader
// never comes holds the runner there, with --dot's temporary file made.
TEST(RunnerOutputTest, ASignalInTheFinalWriteRemovesTheTemporaryFiles) {
  for (int const signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TemporaryDirectory const directory;
    std::string const dot = directory.write("graph.dot", "OLD");
    std::string const fifo = directory.path() + "/report.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    RunnerProcess runner({{"--dot", dot, "--html", fifo, kPlant}});
    ASSERT_TRUE(aTemporaryFileAppears(directory.path()));

    ASSERT_EQ(::kill(runner.pid(), signal), 0);
    RunnerResult const run = runner.wait();

    EXPECT_EQ(run.status, 128 + signal) << run.err;
    EXPECT_EQ(contentOf(dot), "OLD");
    EXPECT_EQ(entriesOf(directory.path()), (std::set<std::string>{"graph.dot", "report.fifo"}));
  }
}

// A run started with SIGHUP ignored (as nohup starts it) keeps ignoring it,
// also while its temporary files exist.
TEST(RunnerOutputTest, ASignalIgnoredAtTheStartStaysIgnoredInTheFinalWrite) {
  TemporaryDirectory const directory;
  std::string const dot = directory.path() + "/graph.dot";
  std::string const fifo = directory.path() + "/report.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  BinaryRun run{{"--dot", dot, "--html", fifo, kPlant}};
  run.ignoredSignal = SIGHUP;
  RunnerProcess runner(run);
  ASSERT_TRUE(aTemporaryFileAppears(directory.path()));

  ASSERT_EQ(::kill(runner.pid(), SIGHUP), 0);
  std::string page;
  std::thread reader([&] { page = contentOf(fifo); });
  RunnerResult const result = runner.wait();
  // Lets the reader's open() return, should the signal have ended the
  // runner before it opened the FIFO.
  int const unblock = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (unblock >= 0)
    ::close(unblock);
  reader.join();

  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(page == runRunnerBinary({{"--html", "-", kPlant}}).out)
      << "the FIFO got " << page.size() << " bytes, not the page";
  EXPECT_EQ(contentOf(dot), plantGraph());
  EXPECT_EQ(entriesOf(directory.path()), (std::set<std::string>{"graph.dot", "report.fifo"}));
}

// Whatever name the file system takes works: the temporary file's name is
// short, and nothing makes a path longer than the one given.
TEST(RunnerOutputTest, AnyNameTheFileSystemTakesWorks) {
  std::string const graph = plantGraph();
  {
    SCOPED_TRACE("a name of 255 bytes");
    TemporaryDirectory const directory;
    std::string const name(255, 'n');
    RunnerResult const run = runRunnerBinary({{"--dot", directory.path() + "/" + name, kPlant}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(contentOf(directory.path() + "/" + name), graph);
    EXPECT_EQ(entriesOf(directory.path()), (std::set<std::string>{name}));
  }
  SCOPED_TRACE("a relative name below a directory deeper than PATH_MAX");
  TemporaryDirectory const directory;
  std::string const level(200, 'd');
  std::vector<int> levels{::open(directory.path().c_str(), O_PATH | O_DIRECTORY)};
  while (levels.size() * (level.size() + 1) <= PATH_MAX) {
    ASSERT_EQ(::mkdirat(levels.back(), level.c_str(), 0700), 0);
    levels.push_back(::openat(levels.back(), level.c_str(), O_PATH | O_DIRECTORY));
    ASSERT_GE(levels.back(), 0);
  }
  ASSERT_EQ(::mkdirat(levels.back(), "out", 0700), 0);

  RunnerResult const run = runRunnerBinary({{"--dot", "out/graph.dot", kPlant},
                                            "",
                                            StandardOutput::kCaptured,
                                            false,
                                            "",
                                            false,
                                            levels.back()});

  EXPECT_EQ(run.status, 0) << run.err;
  int const out = ::openat(levels.back(), "out/graph.dot", O_RDONLY);
  ASSERT_GE(out, 0);
  std::string content(graph.size() + 1, '\0');
  content.resize(static_cast<std::size_t>(::read(out, content.data(), content.size())));
  ::close(out);
  EXPECT_EQ(content, graph);
  // The tree is too deep for the directory's own removal.
  ::unlinkat(levels.back(), "out/graph.dot", 0);
  ::unlinkat(levels.back(), "out", AT_REMOVEDIR);
  for (std::size_t at = levels.size() - 1; at > 0; --at) {
    ::close(levels[at]);
    ::unlinkat(levels[at - 1], level.c_str(), AT_REMOVEDIR);
  }
  ::close(levels[0]);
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
// bytes leaves the steps before on standard output, and no --dot file.
TEST(RunnerOutputTest, TheLimitOfTraceBytesStopsTheRunAfterTheStepsWithinIt) {
  TemporaryDirectory const directory;
  std::string const dot = directory.path() + "/graph.dot";
  RunnerResult const whole = runRunnerBinary({{kPlant}});
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::size_t const secondStep = whole.out.find("\nStep 2");
  ASSERT_NE(secondStep, std::string::npos) << whole.out;
  std::string const firstStep = whole.out.substr(0, secondStep + 1);
  for (std::size_t const limit : {firstStep.size(), secondStep + 5}) {
    SCOPED_TRACE(limit);
    RunnerResult const cut =
        runRunnerBinary({{"--max-trace-bytes", std::to_string(limit), "--dot", dot, kPlant}});
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.out, firstStep);
    EXPECT_NE(cut.err.find(": step 2: the trace would have more than the limit of " +
                           std::to_string(limit) + " bytes (--max-trace-bytes)"),
              std::string::npos)
        << cut.err;
    EXPECT_FALSE(fs::exists(dot));
  }
}

// 10,000 objects with an expression, all watched by one callback, and three
// steps changing one of them: with --all-affected each step's text holds
// every name, some 180 KB, more blocks than one of those the runner gathers
// a step in.
std::string longStepsScenario() {
  std::string objects;
  for (int i = 0; i < 10000; ++i) {
    objects += std::string(i == 0 ? "" : ",") + R"({"path": "/A:object)" + std::to_string(i) +
               R"(", "parameters": {"x": {"kind": "Real", "value": {"expression": "1"}}}})";
  }
  std::string steps;
  for (int s = 0; s < 3; ++s) {
    steps += std::string(s == 0 ? "" : ",") +
             R"({"set": [{"object": "/A:object0", "parameter": "x", "kind": "Real", "value": {"expression": ")" +
             std::to_string(s) + R"("}}]})";
  }
  return R"({"objects": [)" + objects +
         R"(], "callbacks": [{"name": "cb", "patterns": ["/*:A"], "types": ["A"]}], "steps": [)" +
         steps + "]}";
}

// A step longer than the runner gathers at once goes out whole or not at
// all, in text and in JSON: with a limit within it the steps before stand
// alone, with one at the whole the trace is the one without a limit.
TEST(RunnerOutputTest, AStepOfManyNamesGoesOutWholeOrNotAtAll) {
  TemporaryDirectory const directory;
  std::string const scenario = directory.write("s.json", longStepsScenario());
  for (std::string const format : {"--all-affected", "--json"}) {
    SCOPED_TRACE(format);
    RunnerResult const whole = runRunnerBinary({{format, scenario}});
    ASSERT_EQ(whole.status, 0) << whole.err;
    bool const json = format == "--json";
    std::size_t const thirdStep = whole.out.rfind(json ? ",\n    {\n      \"title\"" : "Step 3");
    // What ends the document comes after the last step.
    std::size_t const stepsEnd = json ? whole.out.rfind("\n  ]") : whole.out.size();
    ASSERT_NE(thirdStep, std::string::npos);
    ASSERT_GT(stepsEnd - thirdStep, std::size_t{1} << 17);
    for (std::size_t const limit :
         {thirdStep, thirdStep + 1, thirdStep + (std::size_t{1} << 16) + 1, stepsEnd - 1}) {
      SCOPED_TRACE(limit);
      RunnerResult const cut =
          runRunnerBinary({{format, "--max-trace-bytes", std::to_string(limit), scenario}});
      EXPECT_EQ(cut.status, 2);
      EXPECT_TRUE(cut.out == whole.out.substr(0, thirdStep)) << cut.out.size();
      EXPECT_NE(cut.err.find(": step 3: the trace would have more than the limit of "),
                std::string::npos)
          << cut.err;
    }
    RunnerResult const all = runRunnerBinary(
        {{format, "--max-trace-bytes", std::to_string(whole.out.size()), scenario}});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(all.out == whole.out);
  }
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

// The limit counts the bytes written, in either format: the whole trace
// within a limit of its size, one byte fewer stops the run, after the last
// step at the latest.
TEST(RunnerOutputTest, TheTraceBytesCountedAreThoseWrittenInEitherFormat) {
  for (bool const json : {false, true}) {
    SCOPED_TRACE(json ? "--json" : "text");
    std::vector<std::string> options;
    if (json)
      options.push_back("--json");
    std::vector<std::string> arguments = options;
    arguments.push_back(kPlant);
    RunnerResult const whole = runRunner(arguments);
    ASSERT_EQ(whole.status, 0) << whole.err;
    for (std::size_t const limit : {whole.out.size(), whole.out.size() - 1}) {
      std::vector<std::string> limited = options;
      limited.insert(limited.end(), {"--max-trace-bytes", std::to_string(limit), kPlant});
      RunnerResult const run = runRunner(limited);
      EXPECT_EQ(run.status, limit == whole.out.size() ? 0 : 2) << run.err;
      if (run.status == 0)
        EXPECT_EQ(run.out, whole.out);
      else
        EXPECT_EQ(whole.out.rfind(run.out, 0), 0u) << "not the start of the whole trace";
    }
  }
}

// A scenario of one object watched by one callback and `steps` steps, each
// giving the object one more expression parameter of a name of 20,000
// bytes: the memory the run holds grows at every step.
std::string growingScenario(int steps) {
  std::string text = R"({"objects": [{"path": "/A:a"}],
 "callbacks": [{"name": "c", "patterns": ["/*:A"], "types": ["A"]}], "steps": [)";
  for (int i = 0; i < steps; ++i)
    text += std::string(i ? ", " : "") + R"({"set": [{"object": "/A:a", "parameter": "p)" +
            std::to_string(i) + std::string(20000, 'x') +
            R"(", "kind": "Real", "value": {"expression": "1"}}]})";
  return text + "]}";
}

// Whether `out` is the start of `whole` made of whole steps: empty, or
// ending where a step of the text trace ends.
bool wholeStepsOf(std::string const& out, std::string const& whole) {
  return whole.rfind(out, 0) == 0 &&
         (out.empty() || (out.size() >= 2 && out.compare(out.size() - 2, 2, "\n\n") == 0));
}

// The memory budget is checked before each allocation: whatever the budget,
// the run either succeeds whole or stops with 2 naming the option, having
// printed whole steps and written no output file; never a failed
// allocation (1) or a crash. A sweep of budgets stops it while loading, at
// some step after the first, and not at all.
TEST(RunnerOutputTest, TheMemoryBudgetStopsTheRunBeforeAnAllocationWouldPassIt) {
  TemporaryDirectory const directory;
  std::string const scenario = directory.write("s.json", growingScenario(30));
  std::string const dot = directory.path() + "/graph.dot";
  RunnerResult const whole = runRunnerBinary({{scenario}});
  ASSERT_EQ(whole.status, 0) << whole.err;
  bool stoppedLoading = false;
  bool stoppedLater = false;
  bool ran = false;
  for (std::size_t budget = 4096; budget <= (std::size_t{64} << 20); budget *= 2) {
    SCOPED_TRACE(budget);
    RunnerResult const run = runRunnerBinary(
        {{"--max-memory-bytes", std::to_string(budget), "--dot", dot, scenario}});
    if (run.status == 0) {
      ran = true;
      EXPECT_EQ(run.out, whole.out);
      EXPECT_TRUE(fs::exists(dot));
      fs::remove(dot);
      continue;
    }
    ASSERT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("the run would hold more than the limit of " + std::to_string(budget) +
                           " bytes of memory (--max-memory-bytes): "),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(wholeStepsOf(run.out, whole.out)) << run.out;
    EXPECT_FALSE(fs::exists(dot));
    stoppedLoading = stoppedLoading || run.err.rfind(scenario + ": the run would", 0) == 0;
    stoppedLater = stoppedLater || (run.err.find(": step ") != std::string::npos &&
                                    run.err.find(": step 1:") == std::string::npos);
  }
  EXPECT_TRUE(stoppedLoading);
  EXPECT_TRUE(stoppedLater);
  EXPECT_TRUE(ran);
}

// 2,000 remembered objects gone through at each of 300,000 steps: a run of
// minutes, stopped by a budget of three seconds of processor time between
// two steps (loading takes less, also under the sanitizers).
TEST(RunnerOutputTest, TheProcessorTimeBudgetStopsTheRunBetweenSteps) {
  TemporaryDirectory const directory;
  std::string text = R"({"objects": [)";
  std::string first;
  for (int i = 0; i < 2000; ++i) {
    std::string const path = "/A:o" + std::to_string(i);
    text += std::string(i ? ", " : "") + R"({"path": ")" + path + R"(", "parameters": {"x": {"kind": "Real", "value": 1}}})";
    first += std::string(i ? ", " : "") + R"({"object": ")" + path +
             R"(", "parameter": "x", "kind": "Real", "value": {"expression": "y"}})";
  }
  text += R"(], "callbacks": [{"name": "c", "patterns": ["/*:A"], "types": ["A"]}], "steps": [{"set": [)" +
          first + "]}";
  for (int i = 0; i < 300000; ++i)
    text += ",{}";
  std::string const scenario = directory.write("s.json", text + "]}");
  std::string const report = directory.path() + "/report.html";

  RunnerResult const run =
      runRunnerBinary({{"--max-cpu-seconds", "3", "--html", report, scenario}});

  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("the run took more than the limit of 3 s of processor time "
                         "(--max-cpu-seconds): "),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.rfind(scenario + ": step ", 0), 0u) << run.err;
  EXPECT_NE(run.out.find("Step 1\n"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.size() >= 2 && run.out.compare(run.out.size() - 2, 2, "\n\n") == 0);
  EXPECT_FALSE(fs::exists(report));
}

// The trace is flushed at the end of each step: a run killed part way
// leaves whole steps on standard output, never a step cut where a buffer
// filled.
TEST(RunnerOutputTest, ARunKilledPartWayLeavesWholeStepsOnStandardOutput) {
  TemporaryDirectory const directory;
  std::string text = R"({"objects": [{"path": "/A:a", "parameters": {"x": {"kind": "Real", "value": {"expression": "y"}}}}],
 "callbacks": [{"name": "c", "patterns": ["/*:A"], "types": ["A"]}], "steps": [)";
  for (int i = 0; i < 200000; ++i)
    text += std::string(i ? ", " : "") +
            R"({"set": [{"object": "/A:a", "parameter": "x", "kind": "Real", "value": {"expression": ")" +
            std::to_string(i) + R"( * y"}}]})";
  std::string const scenario = directory.write("s.json", text + "]}");
  // A FIFO, read only up to the third step: once the pipe is full the run
  // waits on it, so it cannot end before it is killed, however slowly this
  // test runs beside it.
  std::string const trace = directory.path() + "/trace.fifo";
  ASSERT_EQ(::mkfifo(trace.c_str(), 0600), 0);
  int const reader = ::open(trace.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  BinaryRun run{{scenario}};
  run.output = StandardOutput::kAppended;
  run.appendTo = trace;
  RunnerProcess runner(run);
  std::string out;
  auto const readSome = [&] {
    char chunk[4096];
    ssize_t const got = ::read(reader, chunk, sizeof chunk);
    if (got > 0)
      out.append(chunk, static_cast<std::size_t>(got));
    return got;
  };
  // Waits for a few steps, 30 s at most (a bound should they never come).
  auto const giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (out.find("Step 3\n") == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
    struct pollfd ready {reader, POLLIN, 0};
    if (::poll(&ready, 1, 100) == 1)
      readSome();
  }

  ASSERT_EQ(::kill(runner.pid(), SIGTERM), 0);
  RunnerResult const result = runner.wait();
  // The run is gone, so what the pipe still holds ends at its end.
  while (readSome() > 0) {
  }
  ::close(reader);

  ASSERT_EQ(result.status, 128 + SIGTERM) << "the run ended before it was killed";
  ASSERT_NE(out.find("Step 3\n"), std::string::npos);
  EXPECT_EQ(out.compare(out.size() - 2, 2, "\n\n"), 0) << out.substr(out.size() > 200 ? out.size() - 200 : 0);
}

// A FIFO output whose reader goes ends the run by SIGPIPE in the final
// write, and the temporary files already made go with it. The pipe holds
// less than the page, so the runner is writing it when the reader goes.
TEST(RunnerOutputTest, ASigpipeFromAFifoOutputRemovesTheTemporaryFiles) {
  TemporaryDirectory const directory;
  std::string const dot = directory.write("graph.dot", "OLD");
  std::string const fifo = directory.path() + "/report.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Close-on-exec, so that the runner holds no reading end of its own.
  int const reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  RunnerProcess runner({{"--dot", dot, "--html", fifo, kPlant}});
  struct pollfd ready {reader, POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 30000), 1) << "the page never came";

  ::close(reader);
  RunnerResult const run = runner.wait();

  EXPECT_EQ(run.status, 128 + SIGPIPE) << run.err;
  EXPECT_EQ(contentOf(dot), "OLD");
  EXPECT_EQ(entriesOf(directory.path()), (std::set<std::string>{"graph.dot", "report.fifo"}));
}

// A --dot target that is a bind mount cannot be replaced by rename (EBUSY):
// it is written in place from the complete copy, as `>` writes it. Needs a
// mount namespace of its own (unshare -m), else it is skipped.
TEST(RunnerOutputTest, ABindMountedTargetIsWrittenInPlace) {
  TemporaryDirectory const directory;
  std::string const source = directory.write("source.dot", "OLD");
  std::string const target = directory.write("target.dot", "TARGET");
  std::string const err = directory.path() + "/err.txt";
  if (std::system("unshare -m true 2>/dev/null") != 0)
    GTEST_SKIP() << "no mount namespace for this test";
  std::string const command = "unshare -m sh -c 'mount --make-rprivate / && mount --bind " +
                              source + " " + target + " && exec " VORN_RUNNER_BINARY " --dot " +
                              target + " " + kPlant + "' >/dev/null 2>" + err;

  int const status = std::system(command.c_str());

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << contentOf(err);
  EXPECT_EQ(contentOf(source), plantGraph());
  EXPECT_EQ(contentOf(target), "TARGET");
  EXPECT_EQ(entriesOf(directory.path()),
            (std::set<std::string>{"source.dot", "target.dot", "err.txt"}));
}

TEST(RunnerOutputTest, VersionPrintsTheProjectVersion) {
  RunnerResult const run = runRunnerBinary({{"--version"}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "vorn_scenario_runner " VORN_VERSION "\n");
}

// The runner loads the objects grouped under the objects above them, and
// still gives every object its children in the order the file first names
// them: a walk of the model meets them as it would had they been loaded in
// the file's order, not in the order of their names.
TEST(RunnerOutputTest, ObjectsDeclaredOutOfTreeOrderAreWalkedInTheOrderTheFileNamesThem) {
  auto object = [](std::string const& path) {
    return R"({"path": ")" + path +
           R"(", "parameters": {"x": {"kind": "Real", "value": {"expression": "y"}}}})";
  };
  std::string const scenario =
      R"({"objects": [)" + object("/A:z/P:p9") + ", " + object("/A:b/P:p1") + ", " +
      object("/A:z/P:p2") + ", " + object("/A:m/P:p0") + ", " + object("/A:b/P:p0") +
      R"(], "callbacks": [{"name": "cb", "patterns": ["/*:A/*:P"], "types": ["P"]}],
 "steps": [{"title": "t", "set": [{"object": "/A:b/P:p1", "parameter": "x", "kind": "Real",
 "value": {"expression": "z"}}]}]})";
  TemporaryDirectory const directory;

  RunnerResult const run = runRunner({directory.write("s.json", scenario)});

  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> const lines = linesOf(run.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "  affected     cb: /A:z/P:p9#x, /A:z/P:p2#x, /A:b/P:p1#x, /A:b/P:p0#x, "
                      "/A:m/P:p0#x"),
            lines.end())
      << run.out;
}

}  // namespace
