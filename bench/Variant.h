#ifndef VORN_BENCH_VARIANT_H_
#define VORN_BENCH_VARIANT_H_

// Which side of a pair of benchmarks runs: the library's operation, or its
// baseline, which makes the same host calls directly.
enum class Variant { library, baseline };

#endif  // VORN_BENCH_VARIANT_H_
