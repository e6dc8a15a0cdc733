#ifndef VORN_TOOLS_SCENARIO_TRACE_EXPLAIN_H_
#define VORN_TOOLS_SCENARIO_TRACE_EXPLAIN_H_

#include <cstddef>
#include <set>
#include <string>

#include "host/NodeInfo.h"
#include "inmemory/DependencyGraph.h"
#include "tools/scenario/Trace.h"

// Limits a trace to what concerns one callback, step by step as the run
// hands the steps out; between steps it keeps only the names of the
// callback's ancestors in the graph: its parents, and, where expressions
// read other parameters, the nodes above them. Not thread-safe.
class TraceExplain {
 public:
  explicit TraceExplain(std::string const& callback);

  // The next step of the run, `graph` being the graph after it, limited to
  // the callback: the nodeChanged calls of its "CBCK" node (no log lines),
  // the changed parameters that were its ancestors in the graph before or
  // after the step (marked changedParentsOnly), its update with its causes, its failure, whether it
  // became pending and its affected parameters. The title and the objects
  // that came and went stay; of the callbacks that came and went, the
  // callback alone; once a step removed it, every later step says so
  // (Trace::Step::gone). Call once per step, in order. Throws
  // std::bad_alloc.
  Trace::Step step(Trace::Step const& step, DependencyGraph const& graph);

  // `graph` cut down to the callback's node and its ancestors, with the
  // edges between them. Throws std::bad_alloc.
  DependencyGraph graph(DependencyGraph const& graph) const;

 private:
  NodeInfo node_;
  std::set<std::string> parentsBefore_;  // the ancestors in the graph after the previous step
  std::size_t steps_ = 0;                // handed in so far
  std::size_t removedAt_ = 0;            // the step that removed the callback; 0: none
};

#endif  // VORN_TOOLS_SCENARIO_TRACE_EXPLAIN_H_
