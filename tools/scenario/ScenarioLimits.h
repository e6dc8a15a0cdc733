#ifndef VORN_TOOLS_SCENARIO_SCENARIO_LIMITS_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_LIMITS_H_

#include <cstddef>

// The most that one scenario may ask of the runner, as counts of what it
// holds and of what the run writes, beside the run's budgets of memory and
// processor time (RunBudgets, tools/frame/ToolFrame.h), which bound every
// shape. Past any of them the runner stops with a ScenarioError that names
// the limit, its option and where it was crossed. A count is kept where it
// stops a shape earlier or more plainly than the budgets would (while
// loading, placed at the element that passes it; the output sizes as they
// are produced); each default lets every realistic scenario run and stops
// the shape that costs the most per counted unit within the budgets, as
// bench/limits.py measures with every default in place (docs/performance.md,
// "The worst shapes under the defaults").
struct ScenarioLimits {
  // Bytes of the scenario file or of standard input (--max-input-bytes).
  std::size_t inputBytes = std::size_t{256} << 20;
  // Arrays and objects open at once, the document counting as one
  // (--max-depth).
  std::size_t depth = 1000;
  // Levels of one object path or pattern (--max-path-levels).
  std::size_t pathLevels = 10000;
  // Objects of the model at any step: the declared ones and those above
  // them (--max-objects).
  std::size_t objects = 2000000;
  // Callbacks: those in the pool before the first step and those the steps
  // add (--max-callbacks).
  std::size_t callbacks = 100000;
  // Elements of list parameters, and of triplets, over the whole scenario,
  // counted as the text is read, before they are built: those of every
  // array given as a member "value" (--max-list-elements).
  std::size_t listElements = 10000000;
  // Steps (--max-steps).
  std::size_t steps = 1000000;
  // Bytes of the trace on standard output (text or --json), counted step
  // by step as the run writes it (--max-trace-bytes). The trace is not
  // held: the limit bounds the disk it takes.
  std::size_t traceBytes = std::size_t{1} << 30;
  // Bytes of the --html report, counted step by step as the run goes, and
  // before each picture is laid out (--max-html-bytes).
  std::size_t htmlBytes = std::size_t{32} << 20;
  // Edges of the dependency graph at any time, checked as the graph's
  // manager links a node to the parents it found (--max-edges). A callback
  // watching an object gets an edge from each of its expression parameters,
  // so the edges grow as parameters times callbacks.
  std::size_t edges = 5000000;
  // Bytes of the --dot graph, counted as it is made (--max-dot-bytes). The
  // graph is held until the run ends; 64 MiB is some 500,000 edges of
  // ordinary names, more than Graphviz lays out.
  std::size_t dotBytes = std::size_t{64} << 20;
};

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_LIMITS_H_
