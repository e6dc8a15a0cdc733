/*
 * Registers a group once per argument and turns the totals of a finished timing loop into counters
 * per unit. RatioReporter looks these up by name, so a renamed counter must change there too.
 */
#include "benchmarkPairs.h"

void registerPairs(std::string const& group, void (*run)(benchmark::State&),
                   std::vector<std::int64_t> const& args) {
  for (std::int64_t arg : args)
    benchmark::RegisterBenchmark(group.c_str(), run)->Arg(arg);
}

void reportPair(benchmark::State& state, char const* unit, double units, PairSide const& library,
                PairSide const& baseline, PairSide const* fair) {
  // 1000 iterations of 10 units make 10000, so 0.002 s in all comes to 200 ns per unit. The ratios
  // skip this division because it would cancel out.
  double const runs = static_cast<double>(state.iterations()) * units;
  state.SetLabel(unit);
  state.counters["units"] = units;
  state.counters["lib_ns"] = library.seconds * 1e9 / runs;
  state.counters["base_ns"] = baseline.seconds * 1e9 / runs;
  state.counters["ratio"] = library.seconds / baseline.seconds;
  state.counters["lib_allocs"] = static_cast<double>(library.allocations) / runs;
  state.counters["base_allocs"] = static_cast<double>(baseline.allocations) / runs;
  if (fair != nullptr) {
    state.counters["fair_ns"] = fair->seconds * 1e9 / runs;
    state.counters["fair_ratio"] = library.seconds / fair->seconds;
    state.counters["fair_allocs"] = static_cast<double>(fair->allocations) / runs;
  }
}

// Leaves "base_ns" unset, which the table reads as zero and shows as blank baseline cells.
void reportSide(benchmark::State& state, char const* unit, PairSide const& library) {
  double const runs = static_cast<double>(state.iterations());
  state.SetLabel(unit);
  state.counters["units"] = 1;
  state.counters["lib_ns"] = library.seconds * 1e9 / runs;
  state.counters["lib_allocs"] = static_cast<double>(library.allocations) / runs;
}
