#ifndef VORN_BENCH_BENCHMARK_PAIRS_H_
#define VORN_BENCH_BENCHMARK_PAIRS_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocationCount.h"

// A pair of benchmarks is one Google Benchmark run that times the library's
// operation and its baseline in turn, once each per iteration, so that the
// noise of a busy machine falls on both alike and their ratio holds.

// Registers `run` as the benchmark "GROUP/ARG" for each of `args`.
void registerPairs(std::string const& group, void (*run)(benchmark::State&),
                   std::vector<std::int64_t> const& args);

// The time and the heap allocations that one side of a pair has taken over
// all iterations.
struct PairSide {
  double seconds = 0;
  std::size_t allocations = 0;
};

// Sets the counters that the ratio table reads, all per unit of work:
// "lib_ns" and "base_ns", the nanoseconds; "ratio", their ratio;
// "lib_allocs" and "base_allocs", the heap allocations; and "units", the
// units of work in one run of a side. `unit` names the unit in the label.
void reportPair(benchmark::State& state, char const* unit, double units, PairSide const& library,
                PairSide const& baseline);

// Runs `side` once and adds its time and allocations to `totals`.
template <class Side>
void timeSide(Side& side, PairSide& totals) {
  std::size_t const allocationsBefore = allocationCount();
  auto const start = std::chrono::steady_clock::now();
  side();
  auto const end = std::chrono::steady_clock::now();
  totals.seconds += std::chrono::duration<double>(end - start).count();
  totals.allocations += allocationCount() - allocationsBefore;
}

// Runs `library` and `baseline` once each per iteration, each of them
// first in every other iteration, then reports them with reportPair().
// Each side does `units` units of work per run.
template <class Library, class Baseline>
void measurePair(benchmark::State& state, char const* unit, double units, Library library,
                 Baseline baseline) {
  PairSide librarySide;
  PairSide baselineSide;
  bool libraryFirst = true;
  for (auto _ : state) {
    if (libraryFirst) {
      timeSide(library, librarySide);
      timeSide(baseline, baselineSide);
    } else {
      timeSide(baseline, baselineSide);
      timeSide(library, librarySide);
    }
    libraryFirst = !libraryFirst;
  }
  reportPair(state, unit, units, librarySide, baselineSide);
}

#endif  // VORN_BENCH_BENCHMARK_PAIRS_H_
