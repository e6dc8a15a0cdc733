#ifndef VORN_BENCH_EXPRESSION_NODE_BENCHMARKS_H_
#define VORN_BENCH_EXPRESSION_NODE_BENCHMARKS_H_

// Registers the pairs that time the in-memory host's refresh of the "EXRF"
// nodes of every parameter of one object of 10^3 and 10^4 parameters.
void registerExpressionNodeBenchmarks();

#endif  // VORN_BENCH_EXPRESSION_NODE_BENCHMARKS_H_
