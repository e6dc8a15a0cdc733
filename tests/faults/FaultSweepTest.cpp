// Injects one fault at every call the library makes into the host during a
// representative run: the agent's creation, several changes each followed by
// the host's propagation pass, a callback added between changes, a removed
// callback, and parent discovery. After each fault the promised outcome is
// checked, then fault-free changes run and the agent and the dependency
// graph must be consistent again, also when the first change after the
// fault meets a second one. The run copies and moves the agent and the
// factory between changes. The sweep runs with logging off, on, and into a
// sink whose every write throws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "agent/CallbackDependencyAgent.h"
#include "factory/CallbackAgentFactory.h"
#include "faults/SweepHost.h"
#include "host/CallbackAgent.h"
#include "host/DependencyManager.h"
#include "host/IModelAgent.h"
#include "host/IUpdateableObjectSource.h"
#include "host/Logger.h"
#include "host/ModelAspect.h"
#include "host/NodeInfo.h"
#include "host/NodeTypes.h"
#include "host/ParameterPath.h"
#include "host/UpdateStatus.h"
#include "inmemory/DependencyGraph.h"
#include "inmemory/PropagatingDependencyManager.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "inmemory/ScopedLoggerSettings.h"
#include "support/faults/FaultKind.h"
#include "support/faults/FaultPlan.h"
#include "support/faults/HostCall.h"
#include "support/faults/HostOp.h"
#include "support/faults/InjectedHostFault.h"
#include "support/logTexts.h"

namespace {

constexpr char kPumpA[] = "/Plant:p1/Pump:a";
constexpr char kPumpB[] = "/Plant:p1/Pump:b";
constexpr char kValve[] = "/Plant:p1/Valve:v";
constexpr char kPumpC[] = "/Plant:p2/Pump:c";

std::map<std::string, std::string> const kTypeOf = {
    {kPumpA, "Pump"}, {kPumpB, "Pump"}, {kValve, "Valve"}, {kPumpC, "Pump"}};

ParameterPath param(std::string const& object, std::string const& name) {
  return ParameterPath(ObjectPath(object), name);
}

std::string exrf(std::string const& object, std::string const& name) {
  return object + "#" + name;
}

ParameterValue realExpression() {
  return RealParameter(Expression{"2 * base"});
}

// One step of the run. `prepare` edits the model and the pool before the
// step; it makes no call into the library.
struct Step {
  // kCopies copies and moves the agent and the factory beside the agent the
  // manager holds, and has the moved factory make and register an agent,
  // which is then withdrawn. kPass runs the propagation pass after the change
  // before it.
  enum class Kind { kCreateAgent, kChange, kPass, kDrive, kCopies };

  Kind kind;
  std::function<void(SweepHost&)> prepare;
  std::vector<ParameterPath> changed;  // kChange, kPass: the change's parameters
  std::set<std::string> exprObjects;   // kChange: their objects that hold expressions
  std::string callback;                // kDrive: whose node is driven
  std::vector<std::string> parents;    // kDrive: its expected "EXRF" parents
};

Step change(std::function<void(SweepHost&)> prepare, std::vector<ParameterPath> changed,
            std::set<std::string> exprObjects) {
  return Step{
      Step::Kind::kChange, std::move(prepare), std::move(changed), std::move(exprObjects), "", {}};
}

Step pass(std::vector<ParameterPath> changed) {
  return Step{Step::Kind::kPass, nullptr, std::move(changed), {}, "", {}};
}

// `steps` with a pass after each change, as the host runs them.
std::vector<Step> withPasses(std::vector<Step> const& steps) {
  std::vector<Step> result;
  for (Step const& step : steps) {
    result.push_back(step);
    if (step.kind == Step::Kind::kChange)
      result.push_back(pass(step.changed));
  }
  return result;
}

Step drive(std::string callback, std::vector<std::string> parents) {
  return Step{Step::Kind::kDrive, nullptr, {}, {}, std::move(callback), std::move(parents)};
}

void buildModelAndPool(SweepHost& host) {
  host.model.setParameter(param(kPumpA, "speed"), realExpression());
  host.model.setParameter(param(kPumpA, "flow"), RealParameter(1.5));
  host.model.setParameter(param(kPumpA, "mode"), StringParameter(std::string("auto")));
  host.model.setParameter(param(kPumpB, "speed"),
                          RealListParameter{{RealParameter(1.0), RealParameter(2.0)}});
  host.model.setParameter(param(kValve, "open"), LogicalParameter(Expression{"p > 2"}));
  host.model.setParameter(
      param(kValve, "limits"),
      IntegerListParameter{{IntegerParameter(), IntegerParameter(Expression{})}});
  host.model.setParameter(param(kPumpC, "count"), IntegerParameter(3));
  host.addCallback("pumps", {"/_:Plant/_:Pump"}, {"Pump"});
  host.addCallback("valves", {"/_:Plant/_:Valve"}, {"Valve"});
  host.addCallback("plant", {"/_:Plant/_:Pump", "/x:Plant/y:Valve"}, {"Pump", "Valve"});
}

std::vector<Step> const& scenario() {
  static std::vector<Step> const steps = withPasses({
      Step{Step::Kind::kCreateAgent, nullptr, {}, {}, "", {}},
      change(nullptr,
             {param(kPumpA, "speed"), param(kPumpA, "flow"), param(kPumpA, "missing"),
              param(kValve, "open"), param(kPumpC, "count"), param("/Plant:p9/Pump:z", "speed")},
             {kPumpA, kValve}),
      drive("pumps", {exrf(kPumpA, "speed")}),
      Step{Step::Kind::kCopies, nullptr, {}, {}, "", {}},
      change([](SweepHost& host) { host.addCallback("late", {"/_:Plant/_:Pump"}, {"Pump"}); }, {},
             {}),
      change(
          [](SweepHost& host) {
            host.removeCallback("valves");
            host.model.setParameter(
                param(kPumpB, "speed"),
                RealListParameter{{RealParameter(1.0), RealParameter(Expression{"q"})}});
          },
          {param(kValve, "open"), param(kValve, "limits"), param(kPumpB, "speed")},
          {kValve, kPumpB}),
      drive("valves", {exrf(kValve, "limits"), exrf(kValve, "open")}),
      drive("late", {exrf(kPumpA, "speed"), exrf(kPumpB, "speed")}),
      drive("plant", {exrf(kPumpA, "speed"), exrf(kPumpB, "speed"), exrf(kValve, "limits"),
                      exrf(kValve, "open")}),
      change(
          [](SweepHost& host) {
            host.model.setParameter(param(kPumpA, "speed"), RealParameter(3.0));
            host.addCallback("fresh", {"/"}, {"Valve", "Pump"});
          },
          {param(kPumpA, "speed"), param(kPumpB, "speed")}, {kPumpB}),
      drive("fresh", {}),
      drive("pumps", {exrf(kPumpB, "speed")}),
  });
  return steps;
}

// Every parameter of the model, as the last, fault-free change touches them,
// and the objects among them that hold expressions once the run is over.
std::vector<ParameterPath> const kEveryParameter = {
    param(kPumpA, "speed"), param(kPumpA, "flow"),   param(kPumpA, "mode"), param(kPumpB, "speed"),
    param(kValve, "open"),  param(kValve, "limits"), param(kPumpC, "count")};
std::set<std::string> const kFinalExprObjects = {kPumpB, kValve};

// The parents of every callback the pool still lists, once the run is over.
std::map<std::string, std::vector<std::string>> const kFinalParents = {
    {"pumps", {exrf(kPumpB, "speed")}},
    {"plant", {exrf(kPumpB, "speed"), exrf(kValve, "limits"), exrf(kValve, "open")}},
    {"late", {exrf(kPumpB, "speed")}},
    {"fresh", {}},
};

ModelAspect wholeModel() {
  ModelAspect aspect;
  aspect.setAll();
  return aspect;
}

// The pool's new callbacks, asked past the fault injection.
std::vector<std::string> newNames(SweepHost& host) {
  return host.pool.CallbackPool::getNewCallbackNamesWithAspect(wholeModel());
}

bool resolves(SweepHost& host, std::string const& name) {
  return host.pool.CallbackPool::getCallback(name) != nullptr;
}

bool concerns(SweepHost& host, std::string const& callback, std::string const& object) {
  std::vector<std::string> const& types = host.callbacks.at(callback)->types();
  return std::find(types.begin(), types.end(), kTypeOf.at(object)) != types.end();
}

std::vector<std::string> texts(std::vector<ParameterPath> const& paths) {
  std::vector<std::string> result;
  for (ParameterPath const& path : paths)
    result.push_back(path.str());
  return result;
}

std::vector<std::string> names(std::vector<NodeInfo> const& nodes) {
  std::vector<std::string> result;
  for (NodeInfo const& node : nodes) {
    EXPECT_EQ(node.type(), "EXRF");
    result.push_back(node.name());
  }
  return result;
}

std::vector<std::string> sorted(std::vector<std::string> values) {
  std::sort(values.begin(), values.end());
  return values;
}

// What the test sees of the host and the agent right before a step.
struct Snapshot {
  std::size_t firstCall;
  std::vector<std::string> newNames;
  std::map<std::string, IUpdateable*> nodes;
  std::map<std::string, std::vector<std::string>> affected;
  std::map<std::string, int> pendingMarks;
  std::size_t announcements;
  DependencyGraph graph;
};

Snapshot snapshot(SweepHost& host) {
  Snapshot shot{
      host.plan.calls().size(), newNames(host), {}, {}, {}, host.manager.announcements().size(),
      host.manager.graph()};
  for (auto const& [name, callback] : host.callbacks) {
    shot.nodes[name] = host.node(name);
    shot.affected[name] = texts(callback->affectedExprParams());
    shot.pendingMarks[name] = callback->pendingMarks();
  }
  return shot;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Checks the `existing` flag of every announcement since the snapshot: true
// exactly when the agent held a node for the callback already, which it
// does from the first announcement of a callback the pool resolves, except
// for the announcement `nodeless`, whose node creation failed.
void expectAnnouncementFlags(SweepHost& host, Snapshot const& before,
                             std::size_t nodeless = kNone) {
  std::set<std::string> stored;
  for (auto const& [name, node] : before.nodes) {
    if (node)
      stored.insert(name);
  }
  auto const& announcements = host.manager.announcements();
  for (std::size_t i = before.announcements; i < announcements.size(); ++i) {
    std::string const name = announcements[i].info.name();
    EXPECT_EQ(announcements[i].info.type(), "CBCK");
    EXPECT_EQ(announcements[i].existing, stored.count(name) == 1) << name;
    if (i != nodeless && resolves(host, name))
      stored.insert(name);
  }
}

// The index, among the manager's announcements, of the first announcement
// made after the call `call`. A nodeChanged that threw recorded nothing.
std::size_t announcementAfter(FaultPlan const& plan, std::size_t call) {
  std::size_t announcement = 0;
  for (std::size_t i = 0; i <= call; ++i)
    announcement += plan.calls()[i].op == HostOp::kNodeChanged && !plan.threwAt(i) ? 1 : 0;
  return announcement;
}

std::vector<std::string> announcedSince(SweepHost& host, Snapshot const& before) {
  std::vector<std::string> result;
  auto const& announcements = host.manager.announcements();
  for (std::size_t i = before.announcements; i < announcements.size(); ++i)
    result.push_back(announcements[i].info.name());
  return result;
}

std::vector<std::string> loggedNewCallbackObjects(std::string const& log) {
  std::vector<std::string> objects;
  std::istringstream lines(log);
  std::string const& prefix = logTexts::kNewCallbacks;
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, prefix.size(), prefix) == 0)
      objects.push_back(line.substr(prefix.size()));
  }
  return objects;
}

NodeInfo callbackNode(std::string const& name) {
  return NodeInfo(kCallbackNodeType, name);
}

bool contains(std::vector<NodeInfo> const& nodes, NodeInfo const& node) {
  return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

// The graph is whole: every edge joins two vertices, and each end lists the
// other.
void expectGraphWhole(DependencyGraph const& graph) {
  for (NodeInfo const& node : graph.nodes()) {
    SCOPED_TRACE(node.type() + " " + node.name());
    for (NodeInfo const& parent : graph.parents(node)) {
      EXPECT_TRUE(graph.contains(parent)) << parent.name();
      EXPECT_TRUE(contains(graph.children(parent), node)) << parent.name();
    }
    for (NodeInfo const& child : graph.children(node)) {
      EXPECT_TRUE(graph.contains(child)) << child.name();
      EXPECT_TRUE(contains(graph.parents(child), node)) << child.name();
    }
  }
}

// Runs the pass and checks what it reports: no failure, and each node
// updated once at most, a callback's node marking its callback once.
void runPass(SweepHost& host, std::vector<ParameterPath> const& changed) {
  std::map<std::string, int> marks;
  for (auto const& [name, callback] : host.callbacks)
    marks[name] = callback->pendingMarks();
  PropagatingDependencyManager::PassResult const result = host.runPass(changed);
  EXPECT_TRUE(result.failures.empty());
  std::map<std::string, int> updates;
  for (NodeInfo const& node : result.updated) {
    EXPECT_EQ(node.type(), kCallbackNodeType) << node.name();
    ++updates[node.name()];
  }
  for (auto const& [name, callback] : host.callbacks) {
    EXPECT_LE(updates[name], 1) << name;
    EXPECT_EQ(callback->pendingMarks(), marks.at(name) + updates[name]) << name;
  }
  expectGraphWhole(host.manager.graph());
}

void runStep(SweepHost& host, Step const& step) {
  switch (step.kind) {
    case Step::Kind::kCreateAgent:
      host.agent.reset(host.factory.createAgent("CallbackDependency", {}));
      break;
    case Step::Kind::kChange:
      host.execute(step.changed);
      break;
    case Step::Kind::kPass:
      runPass(host, step.changed);
      break;
    case Step::Kind::kCopies: {
      ASSERT_TRUE(host.agent);
      CallbackDependencyAgent copy(host.source());
      CallbackDependencyAgent moved(std::move(copy));
      for (auto const& entry : host.callbacks) {
        NodeInfo const info("CBCK", entry.first);
        EXPECT_EQ(moved.createUpdateableObject(info), host.node(entry.first)) << entry.first;
        EXPECT_EQ(copy.createUpdateableObject(info), nullptr) << entry.first;
      }
      CallbackAgentFactory copiedFactory(host.factory);
      CallbackAgentFactory movedFactory(std::move(copiedFactory));
      EXPECT_EQ(copiedFactory.createAgent("CallbackDependency", {}), nullptr);
      std::unique_ptr<IModelAgent> const other(movedFactory.createAgent("CallbackDependency", {}));
      ASSERT_TRUE(other);
      host.manager.unregisterObjectSource("CBCK", dynamic_cast<IUpdateableObjectSource&>(*other));
      break;
    }
    case Step::Kind::kDrive: {
      IUpdateable* const node = host.node(step.callback);
      ASSERT_NE(node, nullptr) << step.callback;
      EXPECT_EQ(names(node->findParents()), step.parents);
      EXPECT_EQ(texts(host.callbacks.at(step.callback)->affectedExprParams()), step.parents);
      UpdateStatus const status = node->update();
      EXPECT_EQ(status.code, 1);
      EXPECT_EQ(node->debugInfo(), "UpdateableCallback wrapping CallbackAgent: " + step.callback);
      break;
    }
  }
}

// Checks that `error` is the injected fault, unchanged.
void expectInjected(std::exception_ptr error, FaultKind kind) {
  try {
    std::rethrow_exception(error);
  } catch (std::exception const& e) {
    EXPECT_TRUE(isInjected(e, kind)) << typeid(e).name() << ": " << e.what();
  } catch (...) {
    ADD_FAILURE() << "an exception other than the injected one";
  }
}

bool swallowed(HostCall const& fault, FaultKind kind) {
  return fault.op == HostOp::kGetCallback && kind != FaultKind::kBadAlloc;
}

// Whether the change reached the new callbacks before `end`: from then on its
// objects are stored.
bool reachedNewCallbacks(std::vector<HostCall> const& calls, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i <= end; ++i) {
    if (calls[i].op == HostOp::kGetNewCallbackNamesWithAspect ||
        calls[i].op == HostOp::kClearNewCallbackNames)
      return true;
  }
  return false;
}

bool calledGetCallback(std::vector<HostCall> const& calls, std::size_t begin, std::size_t end,
                       std::string const& name) {
  for (std::size_t i = begin; i < end; ++i) {
    if (calls[i].op == HostOp::kGetCallback && calls[i].detail == name)
      return true;
  }
  return false;
}

// A fault let out of a change: the pool's new callbacks stay new, objects are
// stored only once the new callbacks were reached, and the nodes stored and
// announced before the fault stand.
void expectChangeFaultOutcome(SweepHost& host, Step const& step, Snapshot const& before) {
  std::vector<HostCall> const& calls = host.plan.calls();
  std::size_t const fault = host.plan.firedAt();
  EXPECT_EQ(newNames(host), before.newNames) << "clearNewCallbackNames was called";
  for (auto const& [name, node] : before.nodes) {
    if (node) {
      EXPECT_EQ(host.node(name), node) << name;
    }
  }
  for (std::size_t i = before.firstCall; i < fault; ++i) {
    if (calls[i].op == HostOp::kGetCallback) {
      EXPECT_NE(host.node(calls[i].detail), nullptr) << calls[i].detail;
    }
  }
  expectAnnouncementFlags(host, before);
  if (reachedNewCallbacks(calls, before.firstCall, fault))
    host.remembered.insert(step.exprObjects.begin(), step.exprObjects.end());
}

// A runtime_error from getCallback inside a change that went on: that
// announcement made no node, the others passed.
void expectSwallowedOutcome(SweepHost& host, Snapshot const& before) {
  std::vector<HostCall> const& calls = host.plan.calls();
  std::size_t const fault = host.plan.firedAt();
  std::string const& name = calls[fault].detail;
  ASSERT_LT(fault + 1, calls.size());
  EXPECT_EQ(calls[fault + 1].op, HostOp::kNodeChanged);
  EXPECT_EQ(calls[fault + 1].detail, name);
  bool const hadNode =
      before.nodes.at(name) != nullptr || calledGetCallback(calls, before.firstCall, fault, name);
  bool const storedLater = calledGetCallback(calls, fault + 1, calls.size(), name);
  EXPECT_EQ(host.node(name) != nullptr, hadNode || storedLater) << name;
  expectAnnouncementFlags(host, before, announcementAfter(host.plan, fault));
}

// A fault let out of driving a node: parent discovery leaves the callback its
// former list, update() marks nothing.
void expectDriveFaultOutcome(SweepHost& host, Step const& step, Snapshot const& before) {
  HostOp const op = host.plan.calls()[host.plan.firedAt()].op;
  FaultInjectingCallback const& callback = *host.callbacks.at(step.callback);
  if (op != HostOp::kSetPending && op != HostOp::kPrint) {
    EXPECT_EQ(texts(callback.affectedExprParams()), before.affected.at(step.callback));
  }
  if (op != HostOp::kPrint) {
    EXPECT_EQ(callback.pendingMarks(), before.pendingMarks.at(step.callback));
  }
}

// A fault let out of the pass: what was linked or updated before it stands,
// the graph is whole, and each callback's node has the parents it had before
// the pass (less those whose vertex the pass dropped) or those its last parent
// discovery found; no node was updated twice.
void expectPassFaultOutcome(SweepHost& host, Snapshot const& before) {
  DependencyGraph const& graph = host.manager.graph();
  expectGraphWhole(graph);
  for (auto const& [name, callback] : host.callbacks) {
    SCOPED_TRACE(name);
    EXPECT_LE(callback->pendingMarks(), before.pendingMarks.at(name) + 1);
    NodeInfo const node = callbackNode(name);
    if (!graph.contains(node))
      continue;
    std::vector<std::string> const parents = sorted(names(graph.parents(node)));
    if (parents == sorted(texts(callback->affectedExprParams())))
      continue;
    std::vector<std::string> formerParents;
    for (NodeInfo const& parent : before.graph.parents(node)) {
      if (graph.contains(parent))
        formerParents.push_back(parent.name());
    }
    EXPECT_TRUE(before.graph.contains(node));
    EXPECT_EQ(parents, sorted(formerParents))
        << "the node's edges are neither its former ones nor the ones found";
  }
}

// Runs the step and checks what it promises. Returns false when an
// exception left the step.
bool runAndCheckStep(SweepHost& host, Step const& step, FaultKind kind) {
  if (step.prepare)
    step.prepare(host);
  Snapshot const before = snapshot(host);
  std::exception_ptr error;
  try {
    runStep(host, step);
  } catch (...) {
    error = std::current_exception();
  }
  bool const faultHere = host.plan.fired() && host.plan.firedAt() >= before.firstCall;
  if (error) {
    EXPECT_TRUE(faultHere) << "an exception without an injected fault";
    expectInjected(error, kind);
    if (!faultHere)
      return false;
    EXPECT_FALSE(swallowed(host.plan.calls()[host.plan.firedAt()], kind))
        << "node creation let a std::runtime_error pass";
    switch (step.kind) {
      case Step::Kind::kCreateAgent:
        EXPECT_FALSE(host.agent);
        EXPECT_TRUE(host.manager.sources("CBCK").empty());
        break;
      case Step::Kind::kChange:
        expectChangeFaultOutcome(host, step, before);
        break;
      case Step::Kind::kPass:
        expectPassFaultOutcome(host, before);
        break;
      case Step::Kind::kDrive:
        expectDriveFaultOutcome(host, step, before);
        break;
      case Step::Kind::kCopies:
        EXPECT_EQ(host.manager.sources("CBCK"),
                  std::vector<IUpdateableObjectSource*>{&host.source()});
        break;
    }
    return false;
  }
  if (faultHere) {
    EXPECT_TRUE(swallowed(host.plan.calls()[host.plan.firedAt()], kind))
        << "an injected fault did not reach the host";
    expectSwallowedOutcome(host, before);
  }
  switch (step.kind) {
    case Step::Kind::kCreateAgent:
      EXPECT_TRUE(host.agent);
      EXPECT_EQ(host.manager.sources("CBCK"),
                std::vector<IUpdateableObjectSource*>{&host.source()});
      break;
    case Step::Kind::kChange:
      EXPECT_TRUE(newNames(host).empty());
      if (!faultHere)
        expectAnnouncementFlags(host, before);
      host.remembered.insert(step.exprObjects.begin(), step.exprObjects.end());
      break;
    case Step::Kind::kPass:
    case Step::Kind::kDrive:
      break;
    case Step::Kind::kCopies:
      EXPECT_EQ(host.manager.sources("CBCK"),
                std::vector<IUpdateableObjectSource*>{&host.source()});
      break;
  }
  return true;
}

// Fault-free changes after the run, each followed by a pass: an empty change
// announces the callbacks that are still new for every remembered object
// (the new-callback log lines name them), then a change of every parameter
// leaves a node with the right parents for every callback the pool lists,
// in the graph as in the agent.
void expectRecovery(SweepHost& host, std::ostringstream& log, bool logReadable) {
  if (!host.agent) {
    host.agent.reset(host.factory.createAgent("CallbackDependency", {}));
    ASSERT_TRUE(host.agent);
  }

  Snapshot const beforeEmpty = snapshot(host);
  log.str("");
  host.execute({});
  if (logReadable) {
    std::vector<std::string> const logged = loggedNewCallbackObjects(log.str());
    EXPECT_EQ(sorted(logged),
              std::vector<std::string>(host.remembered.begin(), host.remembered.end()))
        << "the remembered objects";
  }
  std::vector<std::string> stillNew;
  for (std::string const& object : host.remembered) {
    for (std::string const& name : beforeEmpty.newNames) {
      if (concerns(host, name, object))
        stillNew.push_back(name);
    }
  }
  EXPECT_EQ(sorted(announcedSince(host, beforeEmpty)), sorted(stillNew));
  expectAnnouncementFlags(host, beforeEmpty);
  EXPECT_TRUE(newNames(host).empty());
  runPass(host, {});

  Snapshot const beforeFull = snapshot(host);
  host.execute(kEveryParameter);
  host.remembered.insert(kFinalExprObjects.begin(), kFinalExprObjects.end());
  std::vector<std::string> const listed = host.pool.getCallbackNames();
  std::vector<std::string> expected;
  for (std::string const& object : kFinalExprObjects) {
    for (std::string const& name : listed) {
      if (concerns(host, name, object))
        expected.push_back(name);
    }
  }
  EXPECT_EQ(sorted(announcedSince(host, beforeFull)), sorted(expected));
  expectAnnouncementFlags(host, beforeFull);
  runPass(host, kEveryParameter);
  DependencyGraph const& graph = host.manager.graph();
  for (NodeInfo const& vertex : graph.nodes()) {
    if (vertex.type() == kCallbackNodeType) {
      EXPECT_NE(std::find(listed.begin(), listed.end(), vertex.name()), listed.end())
          << vertex.name() << " is not in the pool";
    } else {
      EXPECT_NE(host.expressions.createUpdateableObject(vertex), nullptr) << vertex.name();
    }
  }
  for (auto const& [name, node] : beforeFull.nodes) {
    if (node) {
      EXPECT_EQ(host.node(name), node) << name;
    }
  }
  for (std::string const& name : listed) {
    SCOPED_TRACE(name);
    IUpdateable* const node = host.node(name);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(names(node->findParents()), kFinalParents.at(name));
    EXPECT_TRUE(graph.contains(callbackNode(name)));
    EXPECT_EQ(names(graph.parents(callbackNode(name))), kFinalParents.at(name));
    EXPECT_EQ(texts(host.callbacks.at(name)->affectedExprParams()), kFinalParents.at(name));
    int const marks = host.callbacks.at(name)->pendingMarks();
    EXPECT_EQ(node->update().code, 1);
    EXPECT_EQ(host.callbacks.at(name)->pendingMarks(), marks + 1);
  }
}

// A first try at recovery that fails too: a change of every parameter and
// its pass, whose `callNumber`-th host call throws `kind`, checked as any
// step is.
void recoverWithSecondFault(SweepHost& host, std::size_t callNumber, FaultKind kind) {
  if (!host.agent) {
    host.agent.reset(host.factory.createAgent("CallbackDependency", {}));
    ASSERT_TRUE(host.agent);
  }
  SCOPED_TRACE("second fault at recovery call " + std::to_string(callNumber));
  host.plan.arm(callNumber, kind);
  if (runAndCheckStep(host, change(nullptr, kEveryParameter, kFinalExprObjects), kind))
    runAndCheckStep(host, pass(kEveryParameter), kind);
}

// Runs the whole scenario with the fault armed at `callNumber` (0: none),
// then, after a fault, a recovery change with a second fault, then the
// recovery. Returns whether an exception left one of the steps.
bool runPoint(std::size_t callNumber, FaultKind kind, std::ostringstream& log,
              std::vector<HostCall>* calls = nullptr, bool logReadable = true) {
  SweepHost host;
  buildModelAndPool(host);
  for (ParameterPath const& parameter : kEveryParameter)
    host.expressions.refresh(parameter);
  if (callNumber != 0)
    host.plan.arm(callNumber, kind);
  std::vector<Step> const& steps = scenario();
  std::size_t next = 0;
  bool escaped = false;
  while (next < steps.size() && !escaped)
    escaped = !runAndCheckStep(host, steps[next++], kind);
  // The host goes on editing the model and the pool as the run would have.
  for (; next < steps.size(); ++next) {
    if (steps[next].prepare)
      steps[next].prepare(host);
  }
  if (callNumber != 0) {
    EXPECT_TRUE(host.plan.fired()) << "the run made fewer calls";
  }
  if (calls)
    *calls = host.plan.calls();
  if (callNumber != 0)
    recoverWithSecondFault(host, 1 + callNumber % 40, kind);
  expectRecovery(host, log, logReadable);
  return escaped;
}

// Sends the log to a stream of the test's own, with logging on, so that the
// new-callback lines show which objects the agent remembers.
class LoggedRun : public ::testing::Test {
 protected:
  std::ostringstream log;
  ScopedLoggerSettings logging{true, 5, log};
};

// The run without a fault: the scenario's own expectations hold, and it
// calls every kind of host operation that a fault is injected at.
class FaultFreeRun : public LoggedRun {
 protected:
  std::vector<HostCall> calls;
};

TEST_F(FaultFreeRun, MeetsItsExpectationsAndReachesEveryHostOperation) {
  EXPECT_FALSE(runPoint(0, FaultKind::kRuntimeError, log, &calls));
  std::map<std::string, int> perOperation;
  for (HostCall const& call : calls)
    ++perOperation[tapeOperationName(call.op)];
  std::ostringstream summary;
  summary << calls.size() << " host calls:";
  for (auto const& [op, count] : perOperation)
    summary << " " << op << " " << count;
  std::cout << "[ fault-free run ] " << summary.str() << "\n";
  EXPECT_EQ(perOperation.size(), 14u) << summary.str();
}

// How the sweep's runs log: not at all, into the test's stream, or into a
// sink whose every write throws, which the logger must keep from the agent.
enum class LogMode { kOff, kOn, kThrowingSink };

char const* logModeName(LogMode mode) {
  char const* const names[] = {"LogOff", "LogOn", "ThrowingSink"};
  return names[static_cast<int>(mode)];
}

// A stream buffer that refuses every character.
class RefusingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { throw std::runtime_error("the log sink refuses"); }
  std::streamsize xsputn(char const*, std::streamsize) override {
    throw std::runtime_error("the log sink refuses");
  }
};

// A sink on a RefusingBuffer that throws from every write, the first (the
// buffer's exception) and the later ones (its failed state), as a sink with
// exceptions on does.
class ThrowingSink : public std::ostream {
 public:
  ThrowingSink() : std::ostream(&buffer_) { exceptions(std::ios::badbit | std::ios::failbit); }

 private:
  RefusingBuffer buffer_;
};

class FaultSweep : public ::testing::TestWithParam<std::tuple<FaultKind, LogMode>> {
 protected:
  FaultSweep()
      : logging_(std::get<1>(GetParam()) != LogMode::kOff, 5,
                 std::get<1>(GetParam()) == LogMode::kThrowingSink
                     ? static_cast<std::ostream&>(throwingSink_)
                     : static_cast<std::ostream&>(log)) {}

  std::ostringstream log;

 private:
  ThrowingSink throwingSink_;
  ScopedLoggerSettings logging_;
};

TEST_P(FaultSweep, EveryHostCallFailsOnceAndTheAgentRecovers) {
  FaultKind const kind = std::get<0>(GetParam());
  bool const logReadable = std::get<1>(GetParam()) == LogMode::kOn;
  std::vector<HostCall> reference;
  runPoint(0, kind, log, &reference, logReadable);
  ASSERT_FALSE(HasFailure()) << "the fault-free run fails";
  ::testing::TestResult const& result =
      *::testing::UnitTest::GetInstance()->current_test_info()->result();
  std::size_t survived = 0;
  std::size_t escaped = 0;
  for (std::size_t k = 1; k <= reference.size(); ++k) {
    SCOPED_TRACE("fault at call " + std::to_string(k) + ", " +
                 tapeOperationName(reference[k - 1].op) + " " + reference[k - 1].detail);
    int const failuresBefore = result.total_part_count();
    escaped += runPoint(k, kind, log, nullptr, logReadable) ? 1 : 0;
    survived += result.total_part_count() == failuresBefore ? 1 : 0;
  }
  std::cout << "[ fault sweep ] " << faultKindName(kind) << " "
            << logModeName(std::get<1>(GetParam())) << ": " << reference.size() << " points tried, "
            << survived << " survived, " << escaped << " let the fault out to the host\n";
  RecordProperty("points_tried", static_cast<int>(reference.size()));
  RecordProperty("points_survived", static_cast<int>(survived));
  EXPECT_EQ(survived, reference.size());
}

std::string sweepName(::testing::TestParamInfo<std::tuple<FaultKind, LogMode>> const& info) {
  return std::string(faultKindName(std::get<0>(info.param))) + logModeName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultSweep,
                         ::testing::Combine(::testing::ValuesIn(kEveryFaultKind),
                                            ::testing::Values(LogMode::kOff, LogMode::kOn,
                                                              LogMode::kThrowingSink)),
                         sweepName);

}  // namespace
