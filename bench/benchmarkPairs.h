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
// units of work in one run of a side. With a `fair` side, also "fair_ns",
// "fair_ratio" (the library's time over the fair side's) and "fair_allocs".
// `unit` names the unit in the label.
void reportPair(benchmark::State& state, char const* unit, double units, PairSide const& library,
                PairSide const& baseline, PairSide const* fair = nullptr);

// Sets the library's counters of reportPair() for a benchmark without a
// baseline, one unit of work per iteration.
void reportSide(benchmark::State& state, char const* unit, PairSide const& library);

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

// As measurePair(), with a third side, the fair baseline: the host calls
// of `baseline` plus the work that any library conforming to the agent's
// contract must do around them. The three sides take turns at going first.
template <class Library, class Baseline, class Fair>
void measureWithFair(benchmark::State& state, char const* unit, double units, Library library,
                     Baseline baseline, Fair fair) {
  PairSide librarySide;
  PairSide baselineSide;
  PairSide fairSide;
  int first = 0;
  for (auto _ : state) {
    for (int turn = 0; turn < 3; ++turn) {
      switch ((first + turn) % 3) {
        case 0:
          timeSide(library, librarySide);
          break;
        case 1:
          timeSide(baseline, baselineSide);
          break;
        default:
          timeSide(fair, fairSide);
          break;
      }
    }
    first = (first + 1) % 3;
  }
  reportPair(state, unit, units, librarySide, baselineSide, &fairSide);
}

#endif  // VORN_BENCH_BENCHMARK_PAIRS_H_
