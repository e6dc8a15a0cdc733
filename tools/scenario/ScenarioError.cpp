#include "tools/scenario/ScenarioError.h"

namespace {

std::string describe(std::string const& file, std::string const& place,
                     std::string const& problem) {
  return place.empty() ? file + ": " + problem : file + ": " + place + ": " + problem;
}

}  // namespace

ScenarioError::ScenarioError(std::string const& file, std::string const& place,
                             std::string const& problem)
    : std::runtime_error(describe(file, place, problem)), file_(file), place_(place) {}
