#include "changeBenchmarks.h"

#include <cstddef>

#include <benchmark/benchmark.h>

#include "ChangeWorkload.h"
#include "benchmarkPairs.h"
#include "keptWorkload.h"

namespace {

// Times the library's, the baseline's and the fair baseline's execution of
// the workload's change and fails the run when any side did not make the
// announcements that the workload's shape calls for, so that all are seen to
// do the same work.
void measure(benchmark::State& state, ChangeWorkload::Shape const& shape, char const* unit,
             std::size_t (*units)(ChangeWorkload const&)) {
  ChangeWorkload& workload = keptWorkload<ChangeWorkload>(shape);
  std::size_t libraryHeard = 0;
  std::size_t baselineHeard = 0;
  std::size_t fairHeard = 0;
  auto const counted = [&workload](void (ChangeWorkload::*execute)(), std::size_t& heard) {
    std::size_t const before = workload.manager().announcementCount();
    (workload.*execute)();
    heard += workload.manager().announcementCount() - before;
  };
  measureWithFair(
      state, unit, static_cast<double>(units(workload)),
      [&] { counted(&ChangeWorkload::executeLibrary, libraryHeard); },
      [&] { counted(&ChangeWorkload::executeBaseline, baselineHeard); },
      [&] { counted(&ChangeWorkload::executeFairBaseline, fairHeard); });
  std::size_t const expected =
      static_cast<std::size_t>(state.iterations()) * workload.announcementsPerChange();
  if (libraryHeard != expected || baselineHeard != expected || fairHeard != expected)
    state.SkipWithError("an execution did not make the announcements of its shape");
}

void changeWithExpressions(benchmark::State& state) {
  int const parameters = static_cast<int>(state.range(0));
  measure(state, {parameters / 10, 10, 4, true}, "changed parameter",
          [](ChangeWorkload const& workload) { return workload.changedParameters(); });
}

void changeWithoutExpressions(benchmark::State& state) {
  measure(state, {static_cast<int>(state.range(0)), 1, 4, false}, "remembered object",
          [](ChangeWorkload const& workload) { return workload.rememberedObjects(); });
}

// All changed parameters in one object: the cost per parameter stays flat
// only if finding one parameter does not walk the object's whole table.
void changeOfOneObject(benchmark::State& state) {
  measure(state, {1, static_cast<int>(state.range(0)), 4, true}, "changed parameter",
          [](ChangeWorkload const& workload) { return workload.changedParameters(); });
}

void announcements(benchmark::State& state) {
  measure(state, {1, 1, static_cast<int>(state.range(0)), true}, "announcement",
          [](ChangeWorkload const& workload) { return workload.announcementsPerChange(); });
}

}  // namespace

void registerChangeBenchmarks() {
  registerPairs("changeWithExpressions", changeWithExpressions, {100, 1000, 10000, 100000, 1000000});
  registerPairs("changeWithoutExpressions", changeWithoutExpressions, {100, 1000, 10000, 100000});
  registerPairs("changeOfOneObject", changeOfOneObject, {1000, 10000});
  registerPairs("announcements", announcements, {10, 100, 1000});
}
