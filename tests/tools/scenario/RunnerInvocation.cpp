#include "RunnerInvocation.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "tools/scenario/ScenarioCommand.h"

RunnerResult runRunner(std::vector<std::string> const& arguments) {
  std::vector<char const*> argv{"vorn_scenario_runner"};
  for (std::string const& argument : arguments)
    argv.push_back(argument.c_str());
  std::ostringstream out;
  std::ostringstream err;
  int const status = runScenarioCommand(static_cast<int>(argv.size()), argv.data(), out, err);
  return RunnerResult{status, out.str(), err.str()};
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
