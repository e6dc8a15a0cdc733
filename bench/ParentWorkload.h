#ifndef VORN_BENCH_PARENT_WORKLOAD_H_
#define VORN_BENCH_PARENT_WORKLOAD_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "CountingDependencyManager.h"
#include "host/CallbackAgent.h"
#include "host/IUpdateable.h"
#include "host/NodeInfo.h"
#include "inmemory/ReferenceHost.h"

// An in-memory model on three levels below the root, "/Area:aI",
// "/Area:aI/Plant:pJ" and "/Area:aI/Plant:pJ/Pump:uK": ten areas, ten plants
// in each, and as many pumps in each plant as make about `objects` objects
// in all. Every pump holds one parameter with an expression and two plain
// ones. One callback watches every pump through the pattern
// "/A:Area/P:Plant/U:Pump", and one node stands for it: the node that the
// reference host's agent announced for it.
class ParentWorkload {
 public:
  explicit ParentWorkload(int objects);

  ParentWorkload(ParentWorkload const&) = delete;
  ParentWorkload& operator=(ParentWorkload const&) = delete;

  // The node's findParents(); returns the number of parents found.
  std::size_t findParentsLibrary();

  // The host calls that parent discovery must make, made directly: the
  // callback's patterns; for each pattern level one visit with selector 3 of
  // each object found at the level above, with a visitor that keeps a
  // pointer to each presented path of the wanted type; one visit with
  // selector 0 of each object found, with a visitor that makes the
  // ParameterPath of each parameter holding an expression; last
  // replaceAffectedExprParams() with those paths. Returns their number.
  std::size_t findParentsBaseline();

  // findParentsBaseline() plus the work that any library conforming to the
  // node's contract must do around those calls: it copies each matched path
  // out of the visit (the host lends an entry only while apply() runs),
  // builds NodeInfo("EXRF", p.str()) for each parameter path p into a
  // parents list, refreshes the stored parents list from it by assignment,
  // element by element (reusing the stored texts), and returns the fresh
  // list, as findParents() does. Returns the number of parents.
  std::size_t findParentsFairBaseline();

  // The visits that one discovery makes.
  std::size_t visits() const { return visits_; }

  // The parameters with expressions that one discovery finds: one per pump.
  std::size_t expressionParameters() const { return pumps_; }

 private:
  CountingDependencyManager manager_;
  ReferenceHost host_;
  std::shared_ptr<CallbackAgent> callback_;
  IUpdateable* node_ = nullptr;
  std::vector<NodeInfo> storedParents_;  // the fair baseline's stored list
  std::size_t pumps_ = 0;
  std::size_t visits_ = 0;
};

#endif  // VORN_BENCH_PARENT_WORKLOAD_H_
