#ifndef VORN_BENCH_CHANGE_WORKLOAD_H_
#define VORN_BENCH_CHANGE_WORKLOAD_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CountingDependencyManager.h"
#include "agent/CallbackDependencyAgent.h"
#include "host/IUpdateable.h"
#include "inmemory/ModelChange.h"
#include "inmemory/ReferenceHost.h"
#include "model/ObjectPath.h"

// The reference host, wired to a dependency manager that only counts, with
// one model change, for timing the agent's doExecute against the host calls
// that it requires.
//
// The model holds `objects` objects "/Plant:pI/TYPE:uJ", spread round-robin
// over four types, each with `exprParamsPerObject` real parameters holding an
// expression and two plain ones. The pool lists `callbacksPerType` callbacks
// for each type. The workload starts in the steady state of a running host:
// the agent has already handled a change of every expression parameter, so
// every callback has its node, every object is remembered and no callback
// is new. The change that is timed touches every expression parameter, or,
// without `changeExpressions`, one plain parameter of the first object.
class ChangeWorkload {
 public:
  struct Shape {
    int objects;
    int exprParamsPerObject;
    int callbacksPerType;
    bool changeExpressions;

    bool operator==(Shape const& other) const {
      return objects == other.objects && exprParamsPerObject == other.exprParamsPerObject &&
             callbacksPerType == other.callbacksPerType &&
             changeExpressions == other.changeExpressions;
    }
  };

  // With `options`, the reference host is wired as they say; executeHost()
  // then runs through the decorators they put in place.
  explicit ChangeWorkload(Shape const& shape, ReferenceHost::Options const& options = {});

  ChangeWorkload(ChangeWorkload const&) = delete;
  ChangeWorkload& operator=(ChangeWorkload const&) = delete;

  // The agent's doExecute on the change.
  void executeLibrary();

  // The change as the host hands it over: execute() on the agent the host
  // holds, with the model data the plug-in is handed.
  void executeHost();

  // The host calls that doExecute must make for the change, made directly:
  // the two log lines; one visit per changed parameter with a visitor that
  // finds the parameter by name and tests it for an expression; for each
  // object of the change a log line, the pool's callbacks for its type and,
  // for each callback, the pool lookup that node creation makes and one
  // nodeChanged; for each remembered object a log line and the pool's new
  // callbacks for its type; last clearNewCallbackNames(). The objects come
  // from lists made beforehand.
  void executeBaseline();

  // executeBaseline() plus the work that any library conforming to the
  // agent's contract must do around those calls: it keeps the changed
  // parameters that hold an expression, collects each of their objects once
  // (one per-object log line each), looks each up in a set of remembered
  // objects of the agent's type, walks that set for the new callbacks, and
  // decides `existing` by a lookup in a registry of the agent's registry
  // type before announcing; node creation's reads of the NodeInfo stay. It
  // works on its own set and registry, filled as the agent's are.
  void executeFairBaseline();

  std::size_t changedParameters() const { return change_.changedParameters().size(); }
  std::size_t rememberedObjects() const { return objects_.size(); }

  // The nodeChanged calls that one execution makes.
  std::size_t announcementsPerChange() const {
    return changedObjects_.size() * static_cast<std::size_t>(callbacksPerType_);
  }

  CountingDependencyManager const& manager() const { return manager_; }

 private:
  void announceDirectly(std::string const& callbackName);
  void announceFairly(std::string const& callbackName);

  CountingDependencyManager manager_;
  ReferenceHost host_;
  CallbackDependencyAgent& agent_;
  int callbacksPerType_;
  std::vector<ObjectPath> objects_;
  std::vector<ObjectPath> changedObjects_;
  ModelChange change_;
  std::unordered_set<ObjectPath> remembered_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<IUpdateable>> registry_;
};

#endif  // VORN_BENCH_CHANGE_WORKLOAD_H_
