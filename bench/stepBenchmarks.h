#ifndef VORN_BENCH_STEP_BENCHMARKS_H_
#define VORN_BENCH_STEP_BENCHMARKS_H_

// Registers oneChangeStep/N and structureStep/N, whole steps of the
// reference host over a model of N pumps (StepWorkload), per step. They
// have no baseline: their figure is how the time of a step grows with N.
void registerStepBenchmarks();

#endif  // VORN_BENCH_STEP_BENCHMARKS_H_
