#ifndef VORN_BENCH_PARENT_BENCHMARKS_H_
#define VORN_BENCH_PARENT_BENCHMARKS_H_

// Registers parentDiscovery/N, findParents() of one callback that watches
// every object on the third level of a model of about N objects, paired
// with its baseline; per visit.
void registerParentBenchmarks();

#endif  // VORN_BENCH_PARENT_BENCHMARKS_H_
