// The scenario runner: see ScenarioCommand.h, or run it with --help.
//
// Standard output goes through a DescriptorBuffer, so that a failed write is
// seen and named. SIGPIPE keeps its default action: when the reader of a
// pipe goes (`vorn_scenario_runner ... | head`), the run ends at once and
// quietly, as coreutils' tools end.
#include <unistd.h>

#include <iostream>
#include <ostream>

#include "tools/frame/DescriptorBuffer.h"
#include "tools/scenario/ScenarioCommand.h"

int main(int argc, char** argv) {
  DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  return runScenarioCommand(argc, argv, out, std::cerr, STDERR_FILENO);
}
