#ifndef VORN_TOOLS_SCENARIO_TRACE_H_
#define VORN_TOOLS_SCENARIO_TRACE_H_

#include <string>
#include <variant>
#include <vector>

#include "host/NodeInfo.h"
#include "inmemory/PropagatingDependencyManager.h"

// The parts of what a scenario run did. A run hands out one Step at a time
// (see runScenario()), so a trace is never held whole.
struct Trace {
  struct LogLine {
    std::string text;
  };

  // A log line or a nodeChanged call, in the order they happened.
  using Event = std::variant<LogLine, DependencyManager::Announcement>;

  struct Affected {
    std::string callback;
    std::vector<std::string> parameters;  // "EXRF" node names, in the callback's order
  };

  struct Step {
    std::string title;
    std::vector<Event> events;
    std::vector<NodeInfo> updated;  // by the propagation pass, in order
    std::vector<PropagatingDependencyManager::Failure> failures;
    std::vector<std::string> pending;  // callbacks that became pending, in pool order
    std::vector<Affected> affected;    // every callback in the pool, in pool order
  };
};

#endif  // VORN_TOOLS_SCENARIO_TRACE_H_
