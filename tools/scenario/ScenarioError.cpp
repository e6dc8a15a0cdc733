#include "tools/scenario/ScenarioError.h"

#include "tools/scenario/TerminalEscape.h"

namespace {

std::string describe(std::string const& file, std::string const& place,
                     std::string const& problem) {
  std::string const where = escapeForTerminal(file) + ": ";
  return place.empty() ? where + problem : where + escapeForTerminal(place) + ": " + problem;
}

}  // namespace

ScenarioError::ScenarioError(std::string const& file, std::string const& place,
                             std::string const& problem)
    : file_(file), place_(place), message_(describe(file, place, problem)) {}
