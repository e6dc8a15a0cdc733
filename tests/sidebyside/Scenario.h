#ifndef VORN_TESTS_SIDEBYSIDE_SCENARIO_H_
#define VORN_TESTS_SIDEBYSIDE_SCENARIO_H_

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/CallbackAgent.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "support/faults/FaultKind.h"
#include "support/faults/HostOp.h"

// A random host and what it does with the "CallbackDependency" agent, as
// plain data, so that two hosts can be built alike from it: one for the
// plug-in and one for the literal model.

// Where the random choices come from: a seeded generator in the tests, the
// fuzzer's input in the fuzzer.
class Choices {
 public:
  virtual ~Choices() = default;
  // A number from 0 to n - 1. REQUIRES: n > 0.
  virtual std::size_t below(std::size_t n) = 0;
  // True for one in n choices, but never for the first, so that a run of
  // first choices (a fuzzer's input once it is used up) takes the common way.
  // REQUIRES: n > 1.
  bool oneIn(std::size_t n) { return below(n) == n - 1; }
};

// One model object as the host holds and presents it.
struct HostObject {
  std::vector<ObjectPath::Level> levels;
  std::string rootText;  // the rootText of the paths the host presents for it
  int parent = -1;       // index of the object above, -1 for the root
  std::map<std::string, ParameterValue> parameters;
  // When set, selector 0 presents a second entry for the object with these
  // parameters after its own.
  bool presentedTwice = false;
  std::map<std::string, ParameterValue> secondParameters;
  // Selector 3 presents the object twice below its parent.
  bool listedTwice = false;
};

struct HostCallback {
  std::string name;
  std::vector<std::string> types;
  std::vector<ObjectPath> patterns;
};

// Every logger setting a host may have: off, a verbosity below the agent's
// level 5, exactly 5, and above.
struct LoggerSetting {
  bool initialized;
  int verbosity;
};

struct Step {
  enum class Kind {
    kChange,          // execute() with `changed`
    kAddCallback,     // `callback` joins the pool
    kRemoveCallback,  // the pool retires `name`
    kForgetCallback,  // the pool lists `name` but getCallback() answers null
    kSetParameter,    // `object`'s parameter `name` becomes `value`
    kRemoveParameter,
    kLookUp,          // createUpdateableObject(NodeInfo(type, name))
    kDrive,           // the stored node of `name`: findParents, update, debugInfo, collect
  };

  explicit Step(Kind stepKind) : kind(stepKind) {}

  Kind kind;
  std::vector<std::pair<ObjectPath, std::string>> changed;
  // What the host does to the changed set at the change's first
  // nodeChanged(): 0 nothing, 1 empties it, 2 fills it with other paths.
  int rewrite = 0;
  LoggerSetting logger{true, 5};
  HostCallback callback;
  std::string name;
  std::string type;
  int object = 0;
  ParameterValue value;
  // The host call that throws `fault`, counted from the step's first
  // (among the calls of `faultOp` when `faultByOp`); 0 for none.
  std::size_t faultAt = 0;
  bool faultByOp = false;
  HostOp faultOp = HostOp::kGetObject;
  FaultKind fault = FaultKind::kRuntimeError;
};

struct Scenario {
  std::vector<HostObject> objects;  // [0] is the root
  bool deepBelow = false;           // selector 3 presents every object below, not only the direct ones
  // When set, registering the agent with the manager throws `registrationFault`.
  bool registrationThrows = false;
  FaultKind registrationFault = FaultKind::kRuntimeError;
  std::vector<Step> steps;
};

// A random scenario of at most `maxSteps` steps.
Scenario makeScenario(Choices& choices, std::size_t maxSteps);

// A readable account of the scenario, for a failure message.
std::string describe(Scenario const& scenario);

#endif  // VORN_TESTS_SIDEBYSIDE_SCENARIO_H_
