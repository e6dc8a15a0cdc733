#include "parentBenchmarks.h"

#include <cstddef>

#include <benchmark/benchmark.h>

#include "ParentWorkload.h"
#include "benchmarkPairs.h"
#include "keptWorkload.h"

namespace {

// Fails the run when a discovery of any side found another number of
// parameters than the model holds, so that both are seen to do the same work.
void parentDiscovery(benchmark::State& state) {
  ParentWorkload& workload = keptWorkload<ParentWorkload>(static_cast<int>(state.range(0)));
  std::size_t const expected = workload.expressionParameters();
  bool allFound = true;
  measureWithFair(
      state, "visit", static_cast<double>(workload.visits()),
      [&] { allFound = workload.findParentsLibrary() == expected && allFound; },
      [&] { allFound = workload.findParentsBaseline() == expected && allFound; },
      [&] { allFound = workload.findParentsFairBaseline() == expected && allFound; });
  if (!allFound)
    state.SkipWithError("a discovery did not find every parameter with an expression");
}

}  // namespace

void registerParentBenchmarks() {
  registerPairs("parentDiscovery", parentDiscovery, {1000, 10000, 100000});
}
