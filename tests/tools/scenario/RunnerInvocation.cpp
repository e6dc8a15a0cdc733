#include "RunnerInvocation.h"

#include <fcntl.h>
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

// Opens the child's standard output as `run` asks; runs between fork() and
// exec(), so it only makes system calls.
void redirectOutput(BinaryRun const& run, char const* captured) {
  if (run.output == StandardOutput::kClosedPipe) {
    int ends[2];
    if (::pipe(ends) != 0)
      ::_exit(126);
    ::close(ends[0]);
    ::dup2(ends[1], STDOUT_FILENO);
    return;
  }
  char const* const path = run.output == StandardOutput::kFull ? "/dev/full" : captured;
  int const descriptor = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (descriptor < 0)
    ::_exit(126);
  ::dup2(descriptor, STDOUT_FILENO);
}

}  // namespace

RunnerResult runRunnerBinary(BinaryRun const& run) {
  TemporaryDirectory const directory;
  std::string const input = directory.write("stdin", run.input);
  std::string const out = directory.path() + "/stdout";
  std::string const err = directory.path() + "/stderr";
  std::vector<char*> argv{const_cast<char*>(VORN_RUNNER_BINARY)};
  for (std::string const& argument : run.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t const child = ::fork();
  if (child < 0)
    throw std::runtime_error("cannot start the runner: fork failed");
  if (child == 0) {
    int const in = ::open(input.c_str(), O_RDONLY);
    int const error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || error < 0)
      ::_exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(error, STDERR_FILENO);
    redirectOutput(run, out.c_str());
    ::signal(SIGPIPE, run.ignoreBrokenPipe ? SIG_IGN : SIG_DFL);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      throw std::runtime_error("cannot wait for the runner");
  }
  int const code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return RunnerResult{code, contentOf(out), contentOf(err)};
}

TemporaryDirectory::TemporaryDirectory() {
  std::random_device random;
  std::filesystem::path const path =
      std::filesystem::temp_directory_path() / ("vorn-scenario-test-" + std::to_string(random()));
  if (!std::filesystem::create_directory(path))
    throw std::runtime_error("cannot make " + path.string());
  path_ = path.string();
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryDirectory::write(std::string const& name, std::string const& content) const {
  std::string const file = path_ + "/" + name;
  std::ofstream(file, std::ios::binary) << content;
  return file;
}
