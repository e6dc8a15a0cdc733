/*
 * Runs the scenario runner for tests either as a call inside the test process or as a forked
 * child. For the child, the constructor writes standard input to a temporary directory and builds
 * argv, startChild() sets up descriptors, signals, limits and user before exec, and wait() turns
 * the end of the process into a status and reads the output files back.
 */
#include "RunnerInvocation.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "tools/scenario/ScenarioCommand.h"

std::string contentOf(std::string const& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::string> linesOf(std::string const& text) {
  std::istringstream stream(text);
  std::vector<std::string> lines;
  std::string line;
  // A final newline adds no empty line, but blank lines inside count: "a\n\nb\n" gives "a", "" and
  // "b".
  while (std::getline(stream, line))
    lines.push_back(line);
  return lines;
}

RunnerResult runRunner(std::vector<std::string> const& arguments) {
  std::vector<char const*> argv{"vorn_scenario_runner"};
  for (std::string const& argument : arguments)
    argv.push_back(argument.c_str());
  std::ostringstream out;
  std::ostringstream err;
  int const status = runScenarioCommand(static_cast<int>(argv.size()), argv.data(), out, err);
  return RunnerResult{status, out.str(), err.str()};
}

namespace {

// The user nobody of Debian.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Opens the child's standard output as `run` asks; runs between fork() and
// exec(), so it only makes system calls.
void redirectOutput(BinaryRun const& run, char const* captured) {
  // The child makes the pipe itself, so no other process holds the reading end and the first write
  // already finds it closed.
  if (run.output == StandardOutput::kClosedPipe) {
    int ends[2];
    if (::pipe(ends) != 0)
      ::_exit(126);
    ::close(ends[0]);
    ::dup2(ends[1], STDOUT_FILENO);
    return;
  }
  int descriptor = -1;
  // Without O_CREAT the file must exist already, or the child exits with 126.
  if (run.output == StandardOutput::kAppended)
    descriptor = ::open(run.appendTo.c_str(), O_WRONLY | O_APPEND);
  else
    descriptor = ::open(run.output == StandardOutput::kFull ? "/dev/full" : captured,
                        O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (descriptor < 0)
    ::_exit(126);
  ::dup2(descriptor, STDOUT_FILENO);
}

// Starts the runner in the child as `run` asks: only system calls.
[[noreturn]] void startChild(BinaryRun const& run, std::string const& input, std::string const& out,
                             std::string const& err, std::vector<char*> const& argv) {
  int const in = ::open(input.c_str(), O_RDONLY);
  int const error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || error < 0)
    ::_exit(126);
  ::dup2(in, STDIN_FILENO);
  ::dup2(error, STDERR_FILENO);
  // All files are opened before the user changes below, so an unprivileged runner still writes
  // through descriptors that root opened.
  redirectOutput(run, out.c_str());
  ::close(in);
  ::close(error);
  ::signal(SIGPIPE, run.ignoreBrokenPipe ? SIG_IGN : SIG_DFL);
  // An ignored signal stays ignored across exec. The reset comes before ignoredSignal is applied,
  // since that may be one of these three.
  for (int const signal : {SIGINT, SIGTERM, SIGHUP})
    ::signal(signal, SIG_DFL);
  if (run.ignoredSignal != 0)
    ::signal(run.ignoredSignal, SIG_IGN);
  // SIGXFSZ ignored, a write past the limit fails with EFBIG.
  rlimit const size{static_cast<rlim_t>(run.fileSizeLimit), static_cast<rlim_t>(run.fileSizeLimit)};
  // The limit also holds for the files that capture standard output and error.
  if (run.fileSizeLimit >= 0 &&
      (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &size) != 0))
    ::_exit(126);
  if (run.workingDirectory >= 0 && ::fchdir(run.workingDirectory) != 0)
    ::_exit(126);
  // Groups go first: after setuid() the process may no longer change them.
  if (run.unprivileged && ::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
    ::_exit(126);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

uid_t unprivilegedUser() {
  return ::geteuid() == 0 ? kNobody : ::geteuid();
}

gid_t unprivilegedGroup() {
  return ::geteuid() == 0 ? kNoGroup : ::getegid();
}

RunnerProcess::RunnerProcess(BinaryRun const& run) {
  // Everything that allocates is done before fork(): another thread of the test could hold the
  // allocator's lock, which the child would never see released.
  std::string const input = directory_.write("stdin", run.input);
  std::string const out = directory_.path() + "/stdout";
  std::string const err = directory_.path() + "/stderr";
  std::vector<char*> argv{const_cast<char*>(VORN_RUNNER_BINARY)};
  for (std::string const& argument : run.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0)
    throw std::runtime_error("cannot start the runner: fork failed");
  if (pid_ == 0)
    startChild(run, input, out, err, argv);
}

RunnerProcess::~RunnerProcess() {
  // After wait() pid_ is -1, and kill(-1, SIGKILL) would hit every process the user may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    wait();
  }
}

RunnerResult RunnerProcess::wait() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR)
      throw std::runtime_error("cannot wait for the runner");
  }
  pid_ = -1;
  // A run ended by SIGPIPE (13) gives 128 + 13 = 141.
  int const code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  // Unless output is kCaptured, no stdout file was made and `out` is empty.
  return RunnerResult{code, contentOf(directory_.path() + "/stdout"),
                      contentOf(directory_.path() + "/stderr")};
}

RunnerResult runRunnerBinary(BinaryRun const& run) {
  return RunnerProcess(run).wait();
}

TemporaryDirectory::TemporaryDirectory() {
  std::random_device random;
  std::filesystem::path const path =
      std::filesystem::temp_directory_path() / ("vorn-scenario-test-" + std::to_string(random()));
  // An existing directory gives false, so two tests never share one.
  if (!std::filesystem::create_directory(path))
    throw std::runtime_error("cannot make " + path.string());
  path_ = path.string();
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryDirectory::write(std::string const& name, std::string const& content) const {
  std::string const file = path_ + "/" + name;
  std::ofstream(file, std::ios::binary) << content;
  return file;
}
