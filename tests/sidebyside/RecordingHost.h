#ifndef VORN_TESTS_SIDEBYSIDE_RECORDING_HOST_H_
#define VORN_TESTS_SIDEBYSIDE_RECORDING_HOST_H_

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IModel.h"
#include "host/IModelAgent.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/ModelAspect.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "model/ObjectPath.h"
#include "sidebyside/Scenario.h"
#include "support/faults/FaultPlan.h"
#include "support/faults/HostOp.h"

// One thing a host saw: a call into it with its arguments and its answer,
// a line its logger wrote, an entry a visitor was shown and what the
// visitor answered, or a call the host made into the agent or a node and
// its result.
struct Event {
  std::string op;
  std::string args;
  std::string result;

  bool operator==(Event const& other) const {
    return op == other.op && args == other.args && result == other.result;
  }
};

std::ostream& operator<<(std::ostream& out, Event const& event);

// A path as a host tells paths apart: every level's two texts and the
// rootText.
std::string recordedPathText(ObjectPath const& path);

// The aspect as the pool reads it.
std::string aspectText(ModelAspect const& aspect);

// The type text of a path: the `first` of its last level, or its rootText.
std::string const& typeText(ObjectPath const& path);

// A host built from a Scenario that records, in `events`, every call the
// agent and its nodes make into it, and every call it makes into them.
// Every call into it also meets `plan`, which may throw there. Two hosts
// built from one scenario are alike down to the iteration order of the
// changed sets they hand out.
class RecordingHost {
 public:
  explicit RecordingHost(Scenario const& scenario);
  ~RecordingHost();

  RecordingHost(RecordingHost const&) = delete;
  RecordingHost& operator=(RecordingHost const&) = delete;

  // Makes the agent with `make` (given the rules, the manager and the pool)
  // and records the result; the registration throws when the scenario says so.
  using MakeAgent =
      std::function<IModelAgent*(IBasicRules const&, DependencyManager&, CallbackPool&)>;
  void makeAgent(MakeAgent const& make);

  // Whether makeAgent() made an agent that is a node source.
  bool hasAgent() const { return source_ != nullptr; }

  // Carries out one step; a fault the step arms is disarmed at its end.
  void run(Step const& step);

  // Records what the agent and the host hold now: the node the agent serves
  // for every callback name, and the pool's and the callbacks' state.
  void probe();

  std::vector<Event> const& events() const { return events_; }

 private:
  class Data;
  class Object;
  class Change;
  class Pool;
  class Callback;
  class Manager;
  class Model;
  class Collector;
  class LogBuffer;
  friend class Data;
  friend class Object;
  friend class Change;
  friend class Pool;
  friend class Callback;
  friend class Manager;
  friend class Model;
  friend class Collector;
  friend class LogBuffer;

  // Appends a call into the host, then lets the plan throw at it; returns
  // the event's index, for its answer.
  std::size_t enter(HostOp op, std::string args);
  std::size_t note(std::string op, std::string args, std::string result = "");
  void answer(std::size_t event, std::string result) { events_[event].result = std::move(result); }
  // Runs `call` into the agent or a node, recording its result or exception.
  void callAgent(std::string what, std::function<std::string()> const& call);
  std::string nodeName(IUpdateable const* node);
  ObjectPath hostPath(int object) const;
  void change(Step const& step);
  void drive(std::string const& name);

  std::vector<Event> events_;
  FaultPlan plan_;
  std::vector<HostObject> objects_;
  bool deepBelow_;
  bool registrationThrows_;
  FaultKind registrationFault_;
  BasicRules rules_;
  std::vector<std::unique_ptr<Data>> data_;  // one for each change
  std::unique_ptr<Pool> pool_;
  std::unique_ptr<Manager> manager_;
  std::unique_ptr<Model> model_;
  std::unique_ptr<LogBuffer> logBuffer_;
  std::unique_ptr<std::ostream> logSink_;
  std::map<std::string, std::shared_ptr<Callback>> callbacks_;
  std::unique_ptr<IModelAgent> agent_;
  IUpdateableObjectSource* source_ = nullptr;
  std::map<IUpdateable const*, int> nodes_;
  Change* change_ = nullptr;  // the change being executed
};

#endif  // VORN_TESTS_SIDEBYSIDE_RECORDING_HOST_H_
