// The scenario runner: see ScenarioCommand.h, or run it with --help.
//
// Standard output goes through a DescriptorBuffer, so that a failed write is
// seen and named. SIGPIPE keeps its default action: when the reader of a
// pipe goes (`vorn_scenario_runner ... | head`), the run ends at once and
// quietly, as coreutils' tools end.
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <iostream>
#include <ostream>

#include "tools/frame/DescriptorBuffer.h"
#include "tools/scenario/ScenarioCommand.h"

int main(int argc, char** argv) {
  // A run builds a model and a graph of millions of small blocks and some
  // vectors of many megabytes that grow and go. By default glibc maps each
  // large block anew and returns the heap's top at each free, so that every
  // such block faults its pages in again; served from the heap and kept,
  // they reuse pages already there, which saves about a sixth of a large
  // run's time for a few per cent more memory at its peak. Failing to set
  // either leaves glibc's defaults.
  mallopt(M_MMAP_THRESHOLD, INT_MAX);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  return runScenarioCommand(argc, argv, out, std::cerr, STDERR_FILENO);
}
