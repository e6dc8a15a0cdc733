#include "changeBenchmarks.h"

#include <cstddef>

#include <benchmark/benchmark.h>

#include "ChangeWorkload.h"
#include "Variant.h"
#include "allocationCount.h"
#include "benchmarkPairs.h"

namespace {

// Times one execution per iteration and fails the run when it did not make
// the announcements that the workload's shape calls for, so that the library
// and its baseline are seen to do the same work.
void measure(benchmark::State& state, Variant variant, ChangeWorkload& workload, char const* unit,
             std::size_t units) {
  std::size_t const heardBefore = workload.listener().announcements();
  std::size_t const allocationsBefore = allocationCount();
  for (auto _ : state) {
    if (variant == Variant::library)
      workload.executeLibrary();
    else
      workload.executeBaseline();
  }
  reportPerUnit(state, unit, static_cast<double>(units), allocationCount() - allocationsBefore);
  std::size_t const heard = workload.listener().announcements() - heardBefore;
  if (heard != static_cast<std::size_t>(state.iterations()) * workload.announcementsPerChange())
    state.SkipWithError("the execution did not make the announcements of its shape");
}

void changeWithExpressions(benchmark::State& state, Variant variant) {
  int const parameters = static_cast<int>(state.range(0));
  ChangeWorkload workload({parameters / 10, 10, 4, true});
  measure(state, variant, workload, "changed parameter", workload.changedParameters());
}

void changeWithoutExpressions(benchmark::State& state, Variant variant) {
  ChangeWorkload workload({static_cast<int>(state.range(0)), 1, 4, false});
  measure(state, variant, workload, "remembered object", workload.rememberedObjects());
}

void announcements(benchmark::State& state, Variant variant) {
  ChangeWorkload workload({1, 1, static_cast<int>(state.range(0)), true});
  measure(state, variant, workload, "announcement", workload.announcementsPerChange());
}

}  // namespace

void registerChangeBenchmarks() {
  registerPairs("changeWithExpressions", changeWithExpressions, {100, 1000, 10000, 100000});
  registerPairs("changeWithoutExpressions", changeWithoutExpressions, {100, 1000, 10000, 100000});
  registerPairs("announcements", announcements, {10, 100, 1000});
}
