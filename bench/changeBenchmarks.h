#ifndef VORN_BENCH_CHANGE_BENCHMARKS_H_
#define VORN_BENCH_CHANGE_BENCHMARKS_H_

// Registers the benchmarks of the agent's doExecute, each paired with its
// baseline:
//   changeWithExpressions/N     N changed expression parameters, ten in each
//                               object, four callbacks per type; per changed
//                               parameter.
//   changeWithoutExpressions/R  a change of one plain parameter with R
//                               remembered objects; per remembered object.
//   announcements/K             one changed expression parameter whose type
//                               has K callbacks; per announcement.
void registerChangeBenchmarks();

#endif  // VORN_BENCH_CHANGE_BENCHMARKS_H_
