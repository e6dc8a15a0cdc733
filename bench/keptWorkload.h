#ifndef VORN_BENCH_KEPT_WORKLOAD_H_
#define VORN_BENCH_KEPT_WORKLOAD_H_

#include <memory>

// The Workload made from `args`, kept from the previous call for the same
// Workload type when that call had equal args; otherwise the kept one is
// destroyed first and a new one is made. So the two benchmarks of a pair,
// and every trial and repetition of either, time one workload in one
// memory layout, and only one workload of a type is alive at a time. The
// last one lives until the program ends.
template <class Workload, class Args>
Workload& keptWorkload(Args const& args) {
  static std::unique_ptr<Workload> workload;
  static std::unique_ptr<Args> workloadArgs;
  if (!workload || !(*workloadArgs == args)) {
    workload.reset();
    workload = std::make_unique<Workload>(args);
    workloadArgs = std::make_unique<Args>(args);
  }
  return *workload;
}

#endif  // VORN_BENCH_KEPT_WORKLOAD_H_
