#include "benchmarkPairs.h"

void registerPairs(std::string const& group, void (*run)(benchmark::State&, Variant),
                   std::vector<std::int64_t> const& args) {
  for (std::int64_t arg : args) {
    benchmark::RegisterBenchmark((group + "/library").c_str(), run, Variant::library)->Arg(arg);
    benchmark::RegisterBenchmark((group + "/baseline").c_str(), run, Variant::baseline)->Arg(arg);
  }
}

void reportPerUnit(benchmark::State& state, char const* unit, double units,
                   std::size_t allocations) {
  state.SetLabel(unit);
  state.counters["units"] = units;
  state.counters["allocs"] =
      static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * units);
}
