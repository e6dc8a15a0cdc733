#ifndef VORN_TESTS_SCENARIO_RUNNER_INVOCATION_H_
#define VORN_TESTS_SCENARIO_RUNNER_INVOCATION_H_

#include <sys/types.h>

#include <string>
#include <vector>

// What one run of the scenario runner's command line gave.
struct RunnerResult {
  int status;
  std::string out;
  std::string err;
};

// Runs runScenarioCommand() with `arguments` after the program name.
RunnerResult runRunner(std::vector<std::string> const& arguments);

// `text` split at its newlines, without them.
std::vector<std::string> linesOf(std::string const& text);

// The whole of the file at `path`, its bytes as they are; empty when it
// cannot be read.
std::string contentOf(std::string const& path);

// Whether `c` is a control character other than the newline, which nothing
// the runner prints may hold.
inline bool isControlOtherThanNewline(char c) {
  unsigned char const byte = static_cast<unsigned char>(c);
  return byte != '\n' && (byte < 0x20 || byte == 0x7f);
}

// The example scenario most tests run.
inline std::string const kPlant = VORN_SOURCE_DIR "/examples/plant.json";

// The example whose objects and callbacks come and go and whose
// expressions read parameters.
inline std::string const kBuilding = VORN_SOURCE_DIR "/examples/building.json";

// Where the runner binary's standard output goes.
enum class StandardOutput {
  kCaptured,    // into RunnerResult::out
  kFull,        // /dev/full: every write fails with ENOSPC
  kClosedPipe,  // a pipe whose reading end is closed before the run starts
  kAppended,    // appended to the file BinaryRun::appendTo, as `>>` does
};

// How to start the runner binary.
struct BinaryRun {
  std::vector<std::string> arguments = {};  // after the program name
  std::string input = "";                   // the whole of standard input
  StandardOutput output = StandardOutput::kCaptured;
  bool ignoreBrokenPipe = false;  // start it with SIGPIPE ignored
  std::string appendTo = "";      // with StandardOutput::kAppended
  bool unprivileged = false;      // as the user nobody, when the test runs as root
  int workingDirectory = -1;      // a directory's descriptor to start in, or -1
  int ignoredSignal = 0;          // a signal to start it with ignored, or 0
  long fileSizeLimit = -1;        // RLIMIT_FSIZE in bytes (writes past it fail), or -1
};

// The user and group that an unprivileged run has.
uid_t unprivilegedUser();
gid_t unprivilegedGroup();

// A fresh directory below the system's temporary directory, removed with
// everything in it when the object goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();

  TemporaryDirectory(TemporaryDirectory const&) = delete;
  TemporaryDirectory& operator=(TemporaryDirectory const&) = delete;

  std::string const& path() const { return path_; }

  // Writes `content` to the file `name` in the directory and returns its path.
  std::string write(std::string const& name, std::string const& content) const;

 private:
  std::string path_;
};

// The vorn_scenario_runner binary started as a process, with SIGINT,
// SIGTERM and SIGHUP at their default actions.
class RunnerProcess {
 public:
  explicit RunnerProcess(BinaryRun const& run);
  // Kills the process (SIGKILL) and waits for it, unless wait() did.
  ~RunnerProcess();

  RunnerProcess(RunnerProcess const&) = delete;
  RunnerProcess& operator=(RunnerProcess const&) = delete;

  pid_t pid() const { return pid_; }

  // Waits for the process to end. Its status is the exit status, or 128 +
  // the signal's number when a signal ended it, as a shell shows it.
  // REQUIRES: called once.
  RunnerResult wait();

 private:
  TemporaryDirectory directory_;  // standard input, output and error
  pid_t pid_;
};

// Runs the vorn_scenario_runner binary and waits for it.
RunnerResult runRunnerBinary(BinaryRun const& run);

#endif  // VORN_TESTS_SCENARIO_RUNNER_INVOCATION_H_
