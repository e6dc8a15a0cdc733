// The scenario runner: see ScenarioCommand.h, or run it with --help.
#include <iostream>

#include "tools/scenario/ScenarioCommand.h"

int main(int argc, char** argv) {
  return runScenarioCommand(argc, argv, std::cout, std::cerr);
}
