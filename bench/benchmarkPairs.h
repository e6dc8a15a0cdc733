#ifndef VORN_BENCH_BENCHMARK_PAIRS_H_
#define VORN_BENCH_BENCHMARK_PAIRS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Variant.h"

// Registers `run` as the benchmarks "GROUP/library/ARG" and
// "GROUP/baseline/ARG" for each of `args`, the two of one argument next to
// each other, so that a pair runs close together in time.
void registerPairs(std::string const& group, void (*run)(benchmark::State&, Variant),
                   std::vector<std::int64_t> const& args);

// Sets the counters that the ratio table reads: "units", the units of work
// in one iteration, and "allocs", the heap allocations per unit, from the
// `allocations` counted over all iterations. `unit` names the unit in the
// run's label.
void reportPerUnit(benchmark::State& state, char const* unit, double units,
                   std::size_t allocations);

#endif  // VORN_BENCH_BENCHMARK_PAIRS_H_
