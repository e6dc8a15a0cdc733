#include "parentBenchmarks.h"

#include <cstddef>

#include <benchmark/benchmark.h>

#include "ParentWorkload.h"
#include "Variant.h"
#include "allocationCount.h"
#include "benchmarkPairs.h"

namespace {

// Fails the run when a discovery found another number of parameters than
// the model holds, so that the library and its baseline are seen to do the
// same work.
void parentDiscovery(benchmark::State& state, Variant variant) {
  ParentWorkload workload(static_cast<int>(state.range(0)));
  std::size_t found = 0;
  std::size_t const allocationsBefore = allocationCount();
  for (auto _ : state) {
    found = variant == Variant::library ? workload.findParentsLibrary()
                                        : workload.findParentsBaseline();
  }
  reportPerUnit(state, "visit", static_cast<double>(workload.visits()),
                allocationCount() - allocationsBefore);
  if (found != workload.expressionParameters())
    state.SkipWithError("the discovery did not find every parameter with an expression");
}

}  // namespace

void registerParentBenchmarks() {
  registerPairs("parentDiscovery", parentDiscovery, {1000, 10000, 100000});
}
