#ifndef VORN_TOOLS_SCENARIO_SCENARIO_LIMITS_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_LIMITS_H_

#include <cstddef>

// The most that one scenario may ask of the runner. Past any of them the
// runner stops with a ScenarioError that names the limit, its option and
// where it was crossed, rather than running out of memory or time. Each
// default is at most what bench/limits.py measured, for the worst shape of
// scenario for that limit, to stay within the limit's share of 8 GiB and
// five minutes for the whole run on the project's machine; the shares, the
// measured growth and what each default needs are in docs/performance.md
// ("The worst case of each of the runner's limits"), and the script fails
// when a default is above its share.
struct ScenarioLimits {
  // Bytes of the scenario file or of standard input (--max-input-bytes).
  std::size_t inputBytes = std::size_t{32} << 20;
  // Arrays and objects open at once, the document counting as one
  // (--max-depth).
  std::size_t depth = 1000;
  // Levels of one object path or pattern (--max-path-levels).
  std::size_t pathLevels = 10000;
  // Objects of the model at any step: the declared ones and those above
  // them (--max-objects).
  std::size_t objects = 250000;
  // Callbacks: those in the pool before the first step and those the steps
  // add (--max-callbacks).
  std::size_t callbacks = 100000;
  // Elements of list parameters, and of triplets, over the whole scenario,
  // counted as the text is read, before they are built: those of every
  // array given as a member "value" (--max-list-elements).
  std::size_t listElements = 10000000;
  // Steps (--max-steps).
  std::size_t steps = 1000000;
  // Lines of the text trace, counted step by step as the run goes: per step
  // one for its title, one each for the objects and the callbacks that came
  // and went when it has them, one for its changed parameters, one per log line,
  // nodeChanged call, updated node and failure, one per pending callback (or
  // one for none) and one per affected line shown (--max-trace-lines).
  // --json and --dot - count the lines the text would have.
  std::size_t traceLines = 10000000;
  // Bytes of the --html report, counted step by step as the run goes, and
  // before each picture is laid out (--max-html-bytes).
  std::size_t htmlBytes = std::size_t{32} << 20;
  // Edges of the dependency graph at any time, checked as the graph's
  // manager links a node to the parents it found (--max-edges). A callback
  // watching an object gets an edge from each of its expression parameters,
  // so the edges grow as parameters times callbacks.
  std::size_t edges = 3000000;
  // Entries the steps go through, summed over the run: per step one per
  // callback and one per affected parameter of each, read for the trace,
  // and one per parent of each node the step's pass updated
  // (--max-step-entries). It bounds the run's time, which grows as steps
  // times the graph.
  std::size_t stepEntries = 30000000;
};

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_LIMITS_H_
