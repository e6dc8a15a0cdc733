#ifndef VORN_TOOLS_SCENARIO_SCENARIO_RUNNER_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_RUNNER_H_

#include <functional>
#include <ostream>
#include <string>

#include "conformance/HostCallRecorder.h"
#include "inmemory/DependencyGraph.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioLimits.h"
#include "tools/scenario/Trace.h"

// Runs `scenario` on a fresh ReferenceHost: loads the objects and the
// callbacks, and drops its objects once the model holds them (a caller that
// keeps its scenario passes a copy), then applies each step as one model change, and after each
// step reads and resets the pending callbacks, and hands what the step did
// to `onStep` with the dependency graph after it, one step at a time, before
// the next step begins; the graph, and the callbacks' lists that the step's
// affected entries point at, are valid during the call only. The
// library's log is always captured at level 5, at which the library writes,
// and the causes of each update are placed by it; the step's events show its
// lines when `verbosity` is 5 (0 for none). The verbosity changes nothing
// else. With `checkHost` the host hands the plug-in its parts through the
// checking decorators, and a breach of its promises is thrown as
// HostPromiseBreach. With `recorder`, the decorators record every call
// between the host and the plug-in to it, and with `recorderLog` each of the
// library's log lines is written there as well as it ends (the runner owns
// the logger's sink, so a recorder gets the lines through it). Last it hands
// `onEnd` the dependency graph after the last step (the graph is valid
// during the call only).
//
// The run keeps to `limits.edges`: when a step's pass would give the graph
// more edges, it throws a ScenarioError naming `fileName`, the step and the
// limit (see ScenarioLimits). Before each step, and before it hands a step
// to `onStep`, it calls checkBudget(), which throws BudgetExhausted once the
// run's processor time is past its budget or an allocation was refused
// (tools/frame/RunBudget.h).
//
// For the run the logger's statics and sink are set, and restored before
// returning, also on an exception. Throws what the host or the library
// throws, and what `onStep` or `onEnd` throws, which ends the run; a
// scenario that loadScenario() accepted gives none of its own but the
// limits' and the budget's.
void runScenario(Scenario scenario, int verbosity,
                 std::function<void(Trace::Step const&, DependencyGraph const&)> const& onStep,
                 std::function<void(DependencyGraph const&)> const& onEnd, bool checkHost,
                 ScenarioLimits const& limits, std::string const& fileName,
                 HostCallRecorder* recorder = nullptr, std::ostream* recorderLog = nullptr);

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_RUNNER_H_
