#include "stepBenchmarks.h"

#include <benchmark/benchmark.h>

#include "StepWorkload.h"
#include "benchmarkPairs.h"
#include "keptWorkload.h"

namespace {

// Times `step` of the workload and fails the run when a pass did not update
// the callbacks of the step's shape, so that each step is seen to do its
// work.
void measure(benchmark::State& state, bool (StepWorkload::*step)()) {
  StepWorkload& workload = keptWorkload<StepWorkload>(static_cast<int>(state.range(0)));
  PairSide side;
  bool allUpdated = true;
  auto const run = [&] { allUpdated = (workload.*step)() && allUpdated; };
  // Google Benchmark's loop: each value stands for one iteration and is not read.
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores)
  for (auto _ : state)
    timeSide(run, side);
  reportSide(state, "step", side);
  if (!allUpdated)
    state.SkipWithError("a step's pass did not update the callbacks of its shape");
}

void oneChangeStep(benchmark::State& state) {
  measure(state, &StepWorkload::oneChangeStep);
}

void structureStep(benchmark::State& state) {
  measure(state, &StepWorkload::structureStep);
}

}  // namespace

void registerStepBenchmarks() {
  registerPairs("oneChangeStep", oneChangeStep, {10000, 100000, 1000000});
  registerPairs("structureStep", structureStep, {10000, 100000, 1000000});
}
