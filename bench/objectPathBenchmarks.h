#ifndef VORN_BENCH_OBJECT_PATH_BENCHMARKS_H_
#define VORN_BENCH_OBJECT_PATH_BENCHMARKS_H_

// Registers the ObjectPath benchmarks over N path texts of three levels,
// each paired with a plain 64-bit FNV-1a loop over the same texts; per path:
//   objectPathFirstHash/N   a path made from its text and hashed once.
//   objectPathCachedHash/N  a path hashed again, answered from its cache.
//   objectPathSetLookup/N   a lookup in a set of the N paths; the baseline
//                           looks the texts up in the same kind of set that
//                           hashes them with the FNV-1a loop at every lookup.
void registerObjectPathBenchmarks();

#endif  // VORN_BENCH_OBJECT_PATH_BENCHMARKS_H_
