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
