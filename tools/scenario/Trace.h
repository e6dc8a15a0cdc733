#ifndef VORN_TOOLS_SCENARIO_TRACE_H_
#define VORN_TOOLS_SCENARIO_TRACE_H_

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/PropagatingDependencyManager.h"

// The parts of what a scenario run did. A run hands out one Step at a time
// (see runScenario()), so a trace is never held whole.
struct Trace {
  struct LogLine {
    std::string text;
  };

  // A log line or a nodeChanged call, in the order they happened.
  using Event = std::variant<LogLine, DependencyManager::Announcement>;

  // A callback's affected expression parameters. `parameters` points at the
  // list its producer holds (a run: the callback's own), which stays as it
  // is while the step is handed out and not after; the trace names each by
  // its "EXRF" node name (ParameterPath::str()).
  struct Affected {
    std::string callback;
    std::vector<ParameterPath> const* parameters;  // in the callback's order
    bool
        changed;  // the list differs from the one after the previous step (none for a new callback)
  };

  // The round of the agent's execute in which it made an announcement: for
  // the callbacks already known, of each changed object, or for the
  // callbacks new in the pool, of each object it remembers. kUnknown when
  // the library's log named no round before the announcement.
  enum class Round { kUnknown, kExistingCallbacks, kNewCallbacks };

  // One announcement that brought a node into the propagation pass.
  struct Announced {
    bool existing;       // the nodeChanged call's flag
    std::string object;  // the object it was made for, as the log named it; empty with kUnknown
    Round round;
    // A step removed `object` from the model: the agent announces for the
    // objects it remembers, which it never forgets.
    bool objectRemoved = false;
  };

  // Why the propagation pass updated a node, as the pass recorded it.
  struct Causes {
    std::vector<Announced> announced;         // in the order they were made
    std::vector<std::string> changedParents;  // changed "EXRF" nodes it hangs below
    // For each of changedParents, the "EXRF" nodes between it and the node
    // along the shortest chain of edges, from the changed one down; empty
    // for a parent of the node. Filled only when expressions read
    // parameters (else every changed one is a parent).
    std::vector<std::vector<std::string>> through;
  };

  // An object that a step removed, with the objects below it that went
  // with it, or one it added, with the objects above it that came with it.
  struct ObjectEdit {
    std::string path;
    std::size_t others;
  };

  // A callback of --explain that a step before removed from the pool.
  struct Gone {
    std::string callback;
    std::size_t removedAt;  // the step, from 1
  };

  struct Step {
    std::string title;
    std::vector<ObjectEdit> objectsRemoved;  // in the step's order
    std::vector<ObjectEdit> objectsAdded;    // in the step's order, `others` above
    std::vector<std::string> callbacksRemoved;  // in the step's order
    std::vector<std::string> callbacksAdded;    // in the step's order
    std::vector<Event> events;
    std::vector<std::string> changed;  // the parameters the step changed, sorted
    // `changed` holds only those of one callback's parents (--explain), and
    // the text trace names its line so.
    bool changedParentsOnly = false;
    std::vector<NodeInfo> updated;  // by the propagation pass, in order
    std::vector<Causes> causes;     // one per node of `updated`
    std::vector<PropagatingDependencyManager::Failure> failures;
    std::vector<std::string> pending;  // callbacks that became pending, in pool order
    std::vector<Affected> affected;    // every callback in the pool, in pool order
    std::vector<Gone> gone;            // filled by --explain only
  };
};

#endif  // VORN_TOOLS_SCENARIO_TRACE_H_
