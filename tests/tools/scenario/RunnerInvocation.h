#ifndef VORN_TESTS_SCENARIO_RUNNER_INVOCATION_H_
#define VORN_TESTS_SCENARIO_RUNNER_INVOCATION_H_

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

// Where the runner binary's standard output goes.
enum class StandardOutput {
  kCaptured,    // into RunnerResult::out
  kFull,        // /dev/full: every write fails with ENOSPC
  kClosedPipe,  // a pipe whose reading end is closed before the run starts
};

// How to start the runner binary.
struct BinaryRun {
  std::vector<std::string> arguments = {};  // after the program name
  std::string input = "";                   // the whole of standard input
  StandardOutput output = StandardOutput::kCaptured;
  bool ignoreBrokenPipe = false;  // start it with SIGPIPE ignored
};

// Runs the vorn_scenario_runner binary as a process and waits for it. Its
// status is the exit status, or 128 + the signal's number when a signal
// ended it, as a shell shows it.
RunnerResult runRunnerBinary(BinaryRun const& run);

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

#endif  // VORN_TESTS_SCENARIO_RUNNER_INVOCATION_H_
