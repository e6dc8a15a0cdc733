// Fuzzes the "CallbackDependency" agent, made by the factory, with operation
// sequences decoded from bytes: model objects and parameters (with and
// without expressions), callbacks added and removed, model changes, node
// lookups and parent discovery, copies and moves of the agent and its
// factory, and changes during which one call into the host (the pool or
// the listener) throws a std::runtime_error, a std::logic_error or a
// std::bad_alloc. After each operation the agent's announcements, its log
// and its registry are checked against AgentOracle; after a fault, against
// the agent's failure rules: a std::runtime_error while a node is built
// means no node and the change goes on, every other fault reaches the host,
// the pool's new callbacks then stay new, the change's objects are
// remembered only once the new callbacks were reached, and what was stored
// and announced before stands.
//
// The same input then decides a random recording host (sidebyside/), on
// which the agent runs beside the literal model (tests/literal), a second
// account of it written against the host's interfaces alone: the two hosts
// must see the same calls, answers, log lines and results.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "AgentOracle.h"
#include "FuzzCheck.h"
#include "RecordingListener.h"
#include "agent/CallbackDependencyAgent.h"
#include "factory/CallbackAgentFactory.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/IModelAgent.h"
#include "host/IUpdateableObjectSource.h"
#include "host/Logger.h"
#include "host/ModelAspect.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "inmemory/ModelChange.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "sidebyside/Scenario.h"
#include "sidebyside/SideBySide.h"
#include "support/faults/FaultInjectingPool.h"
#include "support/faults/FaultKind.h"
#include "support/faults/FaultPlan.h"
#include "support/faults/HostCall.h"
#include "support/faults/HostOp.h"
#include "updateable/UpdateableCallbackSource.h"

namespace {

constexpr int kMaxOperations = 96;
constexpr std::size_t kMaxSideBySideSteps = 12;
constexpr char kExistingLine[] =
    "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: ";
constexpr char kNewLine[] =
    "In CallbackDependencyAgent::notifyChangesForNewCallbacks, notifying changes for: ";

std::vector<std::string> const kParameterNames = {"p", "q", "r", ""};
std::vector<std::string> const kNodeTypes = {"CBCK", "EXRF", "cbck", "CBCK ", ""};

struct Value {
  ParameterValue value;
  bool expression;
};

std::vector<Value> const& values() {
  static std::vector<Value> const values = {
      {RealParameter(1.5), false},
      {RealParameter(Expression{"x"}), true},
      {RealParameter(PlainText{"x"}), false},
      {RealParameter(), false},
      {IntegerParameter(0), false},
      {IntegerParameter(Expression{}), true},
      {LogicalParameter(false), false},
      {LogicalParameter(Expression{"b"}), true},
      {StringParameter(std::string("=x")), false},
      {StringListParameter{{StringParameter(std::string("x"))}}, false},
      {RealTripletParameter{{RealParameter(1.0), RealParameter(2.0), RealParameter(Expression{})}},
       true},
      {RealTripletParameter{{RealParameter(1.0), RealParameter(2.0), RealParameter(3.0)}}, false},
      {RealListParameter{}, false},
      {RealListParameter{{RealParameter(Expression{"y"}), RealParameter(1.0)}}, true},
      {IntegerListParameter{{IntegerParameter(), IntegerParameter()}}, false},
      {LogicalListParameter{{LogicalParameter(true), LogicalParameter(Expression{})}}, true},
  };
  return values;
}

// The log goes to a stream of the fuzzer's own, with every line on.
std::ostringstream& logStream() {
  static std::ostringstream stream;
  static bool const configured = [] {
    kernel::logging::Logger::setSink(stream);
    kernel::logging::Logger::s_initialized = true;
    kernel::logging::Logger::s_verbosity = 5;
    return true;
  }();
  static_cast<void>(configured);
  return stream;
}

struct LogLine {
  std::string text;
  std::size_t end;  // the log's length once the line was written
};

std::vector<LogLine> logLines(std::string const& log) {
  std::vector<LogLine> lines;
  std::size_t begin = 0;
  for (std::size_t end = log.find('\n'); end != std::string::npos; end = log.find('\n', begin)) {
    lines.push_back(LogLine{log.substr(begin, end - begin), end + 1});
    begin = end + 1;
  }
  fuzzCheck(begin == log.size(), "every log line ends in a newline");
  return lines;
}

// The object a per-object log line names, or -1.
int loggedObject(std::string const& line, std::string const& prefix) {
  if (line.compare(0, prefix.size(), prefix) != 0)
    return -1;
  std::string const text = line.substr(prefix.size());
  for (std::size_t i = 0; i < AgentOracle::objects().size(); ++i) {
    if (AgentOracle::objects()[i].text == text)
      return static_cast<int>(i);
  }
  return -1;
}

ObjectPath pathOf(int object) {
  return ObjectPath(AgentOracle::objects()[object].text);
}

class Run {
 public:
  explicit Run(FuzzedDataProvider& input) : input_(input) {}

  void operate();

 private:
  int pickObject() {
    return input_.ConsumeIntegralInRange<int>(0,
                                              static_cast<int>(AgentOracle::objects().size()) - 1);
  }
  std::string const& pickParameterName() { return pick(kParameterNames); }
  std::string pickName();
  // Up to five parameters (object, name) for a change, and the change.
  std::set<std::pair<int, std::string>> pickChanged();
  static ModelChange changeOf(std::set<std::pair<int, std::string>> const& changed);

  template <class T>
  T const& pick(std::vector<T> const& choices) {
    return choices[input_.ConsumeIntegralInRange<std::size_t>(0, choices.size() - 1)];
  }

  void addCallback();
  void removeCallback();
  void change();
  void faultyChange();
  void lookUp();
  void drive();
  void copyAndMove();
  void checkRegistry();

  FuzzedDataProvider& input_;
  InMemoryModel model_;
  RecordingListener listener_{logStream()};
  // Counts the calls into the host; a faulty change arms it at one of them.
  FaultPlan faults_;
  FaultInjectingPool pool_{faults_};
  BasicRules rules_;
  CallbackAgentFactory factory_{rules_, listener_, pool_};
  std::unique_ptr<IModelAgent> const made_{factory_.createAgent("CallbackDependency", {})};
  CallbackDependencyAgent& agent_ = dynamic_cast<CallbackDependencyAgent&>(*made_);
  AgentOracle oracle_;
  std::map<std::string, std::shared_ptr<CallbackAgent>> callbacks_;
  std::map<std::string, IUpdateable*> nodes_;  // the first node seen for each callback
};

void Run::operate() {
  switch (input_.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: {
      int const object = pickObject();
      model_.addObject(pathOf(object));
      oracle_.addObject(object);
      break;
    }
    case 1: {
      int const object = pickObject();
      std::string const name = pickParameterName();
      Value const& value =
          values()[input_.ConsumeIntegralInRange<std::size_t>(0, values().size() - 1)];
      model_.setParameter(ParameterPath(pathOf(object), name), value.value);
      oracle_.setParameter(object, name, value.expression);
      break;
    }
    case 2: {
      int const object = pickObject();
      std::string const name = pickParameterName();
      model_.removeParameter(ParameterPath(pathOf(object), name));
      oracle_.removeParameter(object, name);
      break;
    }
    case 3:
      addCallback();
      break;
    case 4:
      removeCallback();
      break;
    case 5:
      change();
      break;
    case 6:
      lookUp();
      break;
    case 7:
      drive();
      break;
    case 8:
      faultyChange();
      break;
    case 9:
      copyAndMove();
      break;
  }
  checkRegistry();
}

// A callback name ever added, or one the pool never knew.
std::string Run::pickName() {
  std::vector<std::string> const& names = oracle_.everyName();
  std::size_t const pick = input_.ConsumeIntegralInRange<std::size_t>(0, names.size());
  return pick < names.size() ? names[pick] : std::string("unknown");
}

void Run::addCallback() {
  std::string const name = "cb" + std::to_string(oracle_.everyName().size());
  unsigned const typeBits = input_.ConsumeIntegral<std::uint8_t>();
  std::vector<std::string> types;
  for (std::size_t i = 0; i < AgentOracle::types().size(); ++i) {
    if (typeBits & (1u << i))
      types.push_back(AgentOracle::types()[i]);
  }
  if (!types.empty() && (typeBits & 0x80u))
    types.push_back(types.front());
  std::vector<int> patterns;
  std::vector<ObjectPath> patternPaths;
  for (int count = input_.ConsumeIntegralInRange<int>(0, 3); count > 0; --count) {
    int const pattern =
        input_.ConsumeIntegralInRange<int>(0, static_cast<int>(AgentOracle::patterns().size()) - 1);
    patterns.push_back(pattern);
    patternPaths.emplace_back(AgentOracle::patterns()[pattern].text);
  }
  auto callback = std::make_shared<CallbackAgent>(name, patternPaths, types);
  callbacks_[name] = callback;
  pool_.addCallback(callback);
  oracle_.addCallback(name, std::set<std::string>(types.begin(), types.end()), patterns);
}

void Run::removeCallback() {
  std::vector<std::string> const listed = oracle_.listedNames();
  if (listed.empty())
    return;
  std::string const name = listed[input_.ConsumeIntegralInRange<std::size_t>(0, listed.size() - 1)];
  pool_.removeCallback(name);
  oracle_.removeCallback(name);
}

std::set<std::pair<int, std::string>> Run::pickChanged() {
  std::set<std::pair<int, std::string>> changed;
  for (int count = input_.ConsumeIntegralInRange<int>(0, 5); count > 0; --count) {
    int const object = pickObject();
    changed.emplace(object, pickParameterName());
  }
  return changed;
}

ModelChange Run::changeOf(std::set<std::pair<int, std::string>> const& changed) {
  ModelChange change;
  for (auto const& [object, name] : changed)
    change.add(ParameterPath(pathOf(object), name));
  return change;
}

// One change: the log holds the two doExecute lines, then one line per object
// of the change (existing callbacks), then one per remembered object (new
// callbacks); each line is followed by the announcements the pool's list for
// that object's type calls for, with `existing` true once a node is stored.
void Run::change() {
  std::set<std::pair<int, std::string>> const changed = pickChanged();
  ModelChange const change = changeOf(changed);
  std::set<int> const exprObjects = oracle_.exprObjects(changed);
  std::set<int> remembered = oracle_.remembered();
  remembered.insert(exprObjects.begin(), exprObjects.end());

  logStream().str("");
  listener_.announcements.clear();
  agent_.execute(model_, model_, change);

  std::vector<LogLine> const lines = logLines(logStream().str());
  fuzzCheck(lines.size() == 2 + exprObjects.size() + remembered.size(), "the number of log lines");
  fuzzCheck(lines[0].text == "CallbackDependencyAgent::doExecute", "the first doExecute line");
  fuzzCheck(lines[1].text == "In CallbackDependencyAgent::doExecute, exprParams: ",
            "the second doExecute line");
  std::vector<RecordingListener::Announcement> const& announcements = listener_.announcements;
  std::size_t next = 0;
  std::set<int> existingObjects;
  std::set<int> newObjects;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    bool const existingPhase = i < 2 + exprObjects.size();
    int const object = loggedObject(lines[i].text, existingPhase ? kExistingLine : kNewLine);
    fuzzCheck(object >= 0, "a per-object log line names a known object");
    fuzzCheck((existingPhase ? existingObjects : newObjects).insert(object).second,
              "an object is handled once per phase");
    std::string const& type = AgentOracle::objects()[object].type;
    for (std::string const& name :
         existingPhase ? oracle_.namesFor(type) : oracle_.newNamesFor(type)) {
      fuzzCheck(next < announcements.size(), "an announcement is missing");
      RecordingListener::Announcement const& announcement = announcements[next++];
      fuzzCheck(announcement.logLength == lines[i].end,
                "an announcement follows its object's line");
      fuzzCheck(announcement.type == "CBCK" && announcement.name == name,
                "announcements follow the pool's list");
      fuzzCheck(announcement.existing == oracle_.stored(name), "the existing flag");
      if (oracle_.resolves(name))
        oracle_.store(name);
    }
  }
  fuzzCheck(next == announcements.size(), "no other announcements");
  fuzzCheck(existingObjects == exprObjects, "the existing callbacks of the change's objects");
  fuzzCheck(newObjects == remembered, "the new callbacks of every remembered object");
  oracle_.remember(exprObjects);
  oracle_.clearNew();
  ModelAspect everything;
  everything.setAll();
  fuzzCheck(pool_.getNewCallbackNamesWithAspect(everything).empty(),
            "no callback is new after a change");
}

// A change during which the call `call` into the host throws. The log and
// the announcements up to the fault are not checked line by line here, only
// against the failure rules; the next fault-free change checks what the
// agent remembers.
void Run::faultyChange() {
  std::set<std::pair<int, std::string>> const changed = pickChanged();
  ModelChange const change = changeOf(changed);
  std::set<int> const exprObjects = oracle_.exprObjects(changed);
  int const call = input_.ConsumeIntegralInRange<int>(1, 40);
  auto const kind = static_cast<FaultKind>(input_.ConsumeIntegralInRange<int>(0, 2));
  ModelAspect everything;
  everything.setAll();
  std::vector<std::string> const newBefore =
      pool_.CallbackPool::getNewCallbackNamesWithAspect(everything);

  logStream().str("");
  listener_.announcements.clear();
  listener_.beforeRecording = [this](NodeInfo const& info) {
    faults_.enter(HostOp::kNodeChanged, info.name());
  };
  std::size_t const callsBefore = faults_.calls().size();
  faults_.arm(static_cast<std::size_t>(call), kind);
  bool escaped = false;
  try {
    agent_.execute(model_, model_, change);
  } catch (std::exception const& e) {
    escaped = true;
    fuzzCheck(faults_.fired(), "an exception without an injected fault");
    fuzzCheck(isInjected(e, kind), "the injected exception reaches the host unchanged");
  }
  faults_.disarm();
  listener_.beforeRecording = nullptr;

  // The call that threw, and how many announcements the listener heard
  // before it.
  HostCall const fault = faults_.fired() ? faults_.calls()[faults_.firedAt()] : HostCall{};
  std::size_t announcementsBefore = 0;
  for (std::size_t i = callsBefore; faults_.fired() && i < faults_.firedAt(); ++i)
    announcementsBefore += faults_.calls()[i].op == HostOp::kNodeChanged;
  bool const inCreation = faults_.fired() && fault.op == HostOp::kGetCallback;
  bool const swallows = inCreation && kind != FaultKind::kBadAlloc;
  if (faults_.fired())
    fuzzCheck(escaped != swallows, "only a std::runtime_error while a node is built is kept");
  std::vector<RecordingListener::Announcement> const& announcements = listener_.announcements;
  for (std::size_t i = 0; i < announcements.size(); ++i) {
    std::string const& name = announcements[i].name;
    fuzzCheck(announcements[i].existing == oracle_.stored(name), "the existing flag");
    bool const nodeless = inCreation && i == announcementsBefore;
    if (!nodeless && oracle_.resolves(name))
      oracle_.store(name);
  }
  // The registry is updated before the listener hears of the node.
  if (faults_.fired() && fault.op == HostOp::kNodeChanged && oracle_.resolves(fault.detail))
    oracle_.store(fault.detail);

  bool reachedNew = !escaped || fault.op == HostOp::kClearNewCallbackNames;
  for (LogLine const& line : logLines(logStream().str()))
    reachedNew = reachedNew || loggedObject(line.text, kNewLine) >= 0;
  if (reachedNew)
    oracle_.remember(exprObjects);
  if (escaped) {
    fuzzCheck(pool_.CallbackPool::getNewCallbackNamesWithAspect(everything) == newBefore,
              "the new callbacks stay new after a fault");
  } else {
    oracle_.clearNew();
    fuzzCheck(pool_.CallbackPool::getNewCallbackNamesWithAspect(everything).empty(),
              "no callback is new after a change");
  }
}

void Run::lookUp() {
  std::string const& type = pick(kNodeTypes);
  std::string const name = pickName();
  IUpdateable* const node = agent_.createUpdateableObject(NodeInfo(type, name));
  fuzzCheck((node != nullptr) == (type == "CBCK" && oracle_.stored(name)),
            "a lookup finds exactly the stored callback nodes");
  fuzzCheck(node == nullptr || nodes_.at(name) == node, "a lookup finds the first node stored");
}

// Parent discovery through a stored node, then an update.
void Run::drive() {
  std::string const name = pickName();
  IUpdateable* const node = agent_.createUpdateableObject(NodeInfo("CBCK", name));
  if (!oracle_.stored(name)) {
    fuzzCheck(node == nullptr, "no node for a callback never stored");
    return;
  }
  std::vector<std::string> const expected = oracle_.parents(name);
  std::vector<NodeInfo> const parents = node->findParents();
  fuzzCheck(parents.size() == expected.size(), "the number of parents");
  for (std::size_t i = 0; i < parents.size(); ++i) {
    fuzzCheck(parents[i].type() == "EXRF" && parents[i].name() == expected[i],
              "the parents, in order");
  }
  std::vector<ParameterPath> const& affected = callbacks_.at(name)->affectedExprParams();
  fuzzCheck(affected.size() == expected.size(), "the callback's expression parameters");
  for (std::size_t i = 0; i < affected.size(); ++i)
    fuzzCheck(affected[i].str() == expected[i], "the callback's expression parameters, in order");
  int const marks = callbacks_.at(name)->pendingMarks();
  fuzzCheck(node->update().code == 1, "update() answers code 1");
  fuzzCheck(callbacks_.at(name)->pendingMarks() == marks + 1, "update() marks the callback");
}

// Copies and moves of the agent and the factory beside the agent the manager
// holds, which they leave alone. A copy serves the nodes its original served
// when copied; a move takes them over and leaves its source serving none. A
// copied factory makes agents registered with the same manager; a moved-from
// one makes none.
void Run::copyAndMove() {
  std::vector<std::string> const& names = oracle_.everyName();
  CallbackDependencyAgent copy(agent_);
  for (std::string const& name : names) {
    fuzzCheck(copy.createUpdateableObject(NodeInfo("CBCK", name)) ==
                  agent_.createUpdateableObject(NodeInfo("CBCK", name)),
              "a copy serves its original's nodes");
  }
  CallbackDependencyAgent moved(std::move(copy));
  for (std::string const& name : names) {
    IUpdateable* const node = agent_.createUpdateableObject(NodeInfo("CBCK", name));
    fuzzCheck(moved.createUpdateableObject(NodeInfo("CBCK", name)) == node,
              "a move takes the nodes over");
    fuzzCheck(copy.createUpdateableObject(NodeInfo("CBCK", name)) == nullptr,
              "a moved-from agent serves no node");
  }

  CallbackAgentFactory copiedFactory(factory_);
  CallbackAgentFactory movedFactory(std::move(copiedFactory));
  fuzzCheck(copiedFactory.createAgent("CallbackDependency", {}) == nullptr,
            "a moved-from factory makes no agent");
  std::unique_ptr<IModelAgent> const other(movedFactory.createAgent("CallbackDependency", {}));
  auto* const otherSource = dynamic_cast<IUpdateableObjectSource*>(other.get());
  fuzzCheck(otherSource != nullptr, "a moved factory makes the agent");
  std::vector<IUpdateableObjectSource*> const sources = listener_.sources("CBCK");
  fuzzCheck(sources.size() == 2 && sources[0] == &agent_ && sources[1] == otherSource,
            "the new agent is registered after the one the manager holds");
  listener_.unregisterObjectSource("CBCK", *otherSource);
  fuzzCheck(listener_.sources("CBCK") == std::vector<IUpdateableObjectSource*>{&agent_},
            "the manager holds its agent");
}

// The registry holds a node exactly for the callbacks stored, and a stored
// node never changes.
void Run::checkRegistry() {
  for (std::string const& name : oracle_.everyName()) {
    IUpdateable* const node = agent_.createUpdateableObject(NodeInfo("CBCK", name));
    fuzzCheck((node != nullptr) == oracle_.stored(name), "the registry's callback nodes");
    if (node)
      fuzzCheck(nodes_.emplace(name, node).first->second == node, "a stored node stays");
  }
}

// The fuzzer's input as the choices of a random recording host; once it is
// used up, every choice is the first.
class InputChoices : public Choices {
 public:
  explicit InputChoices(FuzzedDataProvider& input) : input_(input) {}

  std::size_t below(std::size_t n) override {
    return input_.ConsumeIntegralInRange<std::size_t>(0, n - 1);
  }

 private:
  FuzzedDataProvider& input_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Run run(input);
  for (int i = 0; i < kMaxOperations && input.remaining_bytes() > 0; ++i)
    run.operate();

  FuzzedDataProvider again(data, size);
  InputChoices choices(again);
  std::string const difference = compareSideBySide(makeScenario(choices, kMaxSideBySideSteps));
  if (!difference.empty())
    std::fprintf(stderr, "%s", difference.c_str());
  fuzzCheck(difference.empty(), "the plug-in shows its host what the literal model shows it");
  return 0;
}
