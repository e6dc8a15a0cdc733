// Fails every allocation of a representative run on the reference host in
// turn: the host's making (the factory's createAgent), callbacks added and
// removed, parameter edits, changes with their propagation passes, node
// lookups and parent discovery. Operation by operation, the k-th allocation
// of the operation fails, for k = 1, 2, ... until the operation makes fewer
// than k. After each failure:
//  - the std::bad_alloc reaches the caller, or, where the code may drop what
//    failed (a log line), the operation did all it does without the fault;
//  - an edit of the host's own (model, pool, graph) leaves all of it as it
//    was, and so does a lookup;
//  - a failed change leaves the model and the pool's callbacks as they were,
//    the nodes the agent stored before stand, and the graph's edges agree;
//  - the operation tried again, the rest of the run and then a change of
//    every parameter, without faults, leave the agent and the host as a run
//    without faults does.
// Leaks are left to LeakSanitizer and valgrind, which check the binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "faults/FailingAllocator.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IUpdateable.h"
#include "host/ModelAspect.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/DependencyGraph.h"
#include "inmemory/ExpressionNodeSource.h"
#include "inmemory/InMemoryModel.h"
#include "inmemory/PropagatingDependencyManager.h"
#include "inmemory/ReferenceHost.h"
#include "model/Expression.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "model/RealParameter.h"
#include "support/FakeNodeSource.h"
#include "inmemory/ScopedLoggerSettings.h"

namespace {

char const* const kObjects[] = {"/Plant:p1/Pump:a", "/Plant:p1/Pump:b", "/Plant:p1/Valve:v",
                                "/Plant:p2/Pump:c"};
char const* const kParameterNames[] = {"speed", "flow"};
char const* const kTypes[] = {"Pump", "Valve"};

struct CallbackTemplate {
  char const* name;
  std::vector<char const*> patterns;
  std::vector<std::string> types;
};

std::vector<CallbackTemplate> const kCallbacks = {
    {"onPumps", {"/*:Plant/*:Pump"}, {"Pump"}},
    {"onAll", {"/*:Plant/*:Pump", "/*:Plant/*:Valve"}, {"Pump", "Valve"}},
    {"onValve", {"/*:Plant/*:Valve"}, {"Valve"}},
    {"late", {"/*:Plant/*:Pump"}, {"Pump", "Valve"}},
};

std::shared_ptr<CallbackAgent> makeCallback(std::string const& name) {
  for (CallbackTemplate const& shape : kCallbacks) {
    if (name == shape.name) {
      std::vector<ObjectPath> patterns;
      for (char const* pattern : shape.patterns)
        patterns.emplace_back(pattern);
      return std::make_shared<CallbackAgent>(name, patterns, shape.types);
    }
  }
  return nullptr;
}

ParameterPath param(int object, int name) {
  return ParameterPath(ObjectPath(kObjects[object]), kParameterNames[name]);
}

ParameterValue expression(std::string const& text) {
  return RealParameter(Expression{text});
}

std::string join(std::vector<std::string> const& texts) {
  std::string result;
  for (std::string const& text : texts)
    result += text + " ";
  return result;
}

std::string nodeText(NodeInfo const& info) {
  return info.type() + " " + info.name();
}

std::string joinNodes(std::vector<NodeInfo> const& nodes) {
  std::vector<std::string> texts;
  for (NodeInfo const& node : nodes)
    texts.push_back(nodeText(node));
  return join(texts);
}

// The values the run writes, by name.
std::vector<std::pair<std::string, ParameterValue>> const& knownValues() {
  static std::vector<std::pair<std::string, ParameterValue>> const kValues = {
      {"1", RealParameter(1.0)},      {"2", RealParameter(2.0)},
      {"2 * x", expression("2 * x")}, {"3 * x", expression("3 * x")},
      {"4 * x", expression("4 * x")}, {"5 * x", expression("5 * x")},
      {"6 * x", expression("6 * x")}, {"recovered", expression("recovered")},
  };
  return kValues;
}

std::string valueName(ParameterValue const* value) {
  if (!value)
    return "none";
  for (auto const& known : knownValues()) {
    if (known.second == *value)
      return known.first;
  }
  return "unknown";
}

// A node's address, or whether there is one, so that two runs compare.
std::string nodeRef(void const* node, bool withAddresses) {
  if (!node)
    return "none";
  if (!withAddresses)
    return "some";
  char text[32];
  std::snprintf(text, sizeof text, "%p", node);
  return text;
}

// What the host and the agent show through their interfaces, part by part.
// Reading it asks the agent for the nodes of every callback name, which
// leaves an empty registry entry for a name never announced; that changes
// nothing the agent does later.
using State = std::map<std::string, std::string>;

State readState(ReferenceHost& host, bool withAddresses) {
  State state;
  InMemoryModel const& model = host.model();
  for (char const* object : kObjects) {
    std::string& text = state["model " + std::string(object)];
    text = model.hasObject(ObjectPath(object)) ? "present" : "absent";
    for (char const* name : kParameterNames) {
      ParameterValue const* value = model.findParameter(ParameterPath(ObjectPath(object), name));
      std::ostringstream out;
      out << " " << name << "=" << valueName(value);
      if (value && withAddresses)
        out << "@" << value;
      text += out.str();
    }
  }
  CallbackPool const& pool = host.pool();
  state["pool names"] = join(pool.getCallbackNames());
  ModelAspect all;
  all.setAll();
  state["pool all"] = join(pool.getCallbackNamesWithAspect(all));
  state["pool new all"] = join(pool.getNewCallbackNamesWithAspect(all));
  for (char const* type : kTypes) {
    state["pool " + std::string(type)] = join(pool.getCallbackNamesWithAspect(ModelAspect(type)));
    state["pool new " + std::string(type)] =
        join(pool.getNewCallbackNamesWithAspect(ModelAspect(type)));
  }
  DependencyManager const& manager = host.dependencyManager();
  for (CallbackTemplate const& shape : kCallbacks) {
    std::shared_ptr<CallbackAgent> const callback = pool.getCallback(shape.name);
    state["callback " + std::string(shape.name)] = nodeRef(callback.get(), withAddresses);
    if (callback) {
      std::vector<std::string> affected;
      for (ParameterPath const& parameter : callback->affectedExprParams())
        affected.push_back(parameter.str());
      std::sort(affected.begin(), affected.end());  // in the agent's order of objects
      state["affected " + std::string(shape.name)] = join(affected);
      state["pending " + std::string(shape.name)] =
          callback->isPending() ? "pending" : "not pending";
    }
    state["node CBCK " + std::string(shape.name)] =
        nodeRef(manager.findNode(NodeInfo("CBCK", shape.name)), withAddresses);
  }
  for (int object = 0; object < 4; ++object) {
    for (int name = 0; name < 2; ++name) {
      std::string const exrf = param(object, name).str();
      state["node EXRF " + exrf] = nodeRef(manager.findNode(NodeInfo("EXRF", exrf)), withAddresses);
    }
  }
  DependencyGraph const& graph = host.propagatingManager()->graph();
  for (NodeInfo const& node : graph.nodes()) {
    state["graph " + nodeText(node)] =
        "parents " + joinNodes(graph.parents(node)) + "children " + joinNodes(graph.children(node));
  }
  return state;
}

// The parts of `before` whose key starts with one of `prefixes` and that
// differ in `after`, with both texts; empty when they agree.
std::string differences(State const& before, State const& after,
                        std::vector<std::string> const& prefixes) {
  std::set<std::string> keys;
  for (auto const& part : before)
    keys.insert(part.first);
  for (auto const& part : after)
    keys.insert(part.first);
  std::string result;
  for (std::string const& key : keys) {
    bool wanted = false;
    for (std::string const& prefix : prefixes)
      wanted = wanted || key.compare(0, prefix.size(), prefix) == 0;
    auto const was = before.find(key);
    auto const is = after.find(key);
    std::string const wasText = was == before.end() ? "(missing)" : was->second;
    std::string const isText = is == after.end() ? "(missing)" : is->second;
    if (wanted && wasText != isText)
      result += key + ": was \"" + wasText + "\", is \"" + isText + "\"\n";
  }
  return result;
}

// Whether every edge of the graph is known at both its ends.
std::string graphDisagreements(DependencyGraph const& graph) {
  std::string result;
  for (NodeInfo const& node : graph.nodes()) {
    for (NodeInfo const& parent : graph.parents(node)) {
      std::vector<NodeInfo> const children = graph.children(parent);
      if (std::find(children.begin(), children.end(), node) == children.end())
        result += nodeText(parent) + " lacks the child " + nodeText(node) + "\n";
    }
    for (NodeInfo const& child : graph.children(node)) {
      std::vector<NodeInfo> const parents = graph.parents(child);
      if (std::find(parents.begin(), parents.end(), node) == parents.end())
        result += nodeText(child) + " lacks the parent " + nodeText(node) + "\n";
    }
  }
  return result;
}

// The run, one operation at a time. kEdit operations change the host's
// model, pool or graph and nothing else; kChange operations apply a change
// (the agent executes it, then the pass runs); kLookup operations change
// nothing anyone can see.
struct HostRun {
  std::unique_ptr<ReferenceHost> host;
  IUpdateable* node = nullptr;  // the node the last lookup found
};

struct Operation {
  enum class Kind { kMake, kEdit, kChange, kLookup };
  char const* what;
  Kind kind;
  std::function<void(HostRun&)> run;
};

using Kind = Operation::Kind;

void add(HostRun& run, char const* name) {
  run.host->addCallback(makeCallback(name));
}

std::vector<Operation> const& operations() {
  static std::vector<Operation> const kOperations = {
      {"make a host wired to a given manager", Kind::kMake,
       [](HostRun&) {
         DependencyManager manager;
         bool made = false;
         try {
           ReferenceHost const host(manager);
           made = true;
         } catch (std::bad_alloc const&) {
           EXPECT_EQ(manager.sources("CBCK").size() + manager.sources("EXRF").size(), 0u)
               << "a host that was never made left a source registered";
           throw;
         }
         EXPECT_TRUE(made);
         EXPECT_EQ(manager.sources("CBCK").size() + manager.sources("EXRF").size(), 0u);
       }},
      {"make the host", Kind::kMake,
       [](HostRun& run) { run.host = std::make_unique<ReferenceHost>(); }},
      {"add pump a", Kind::kEdit,
       [](HostRun& run) { run.host->addObject(ObjectPath(kObjects[0])); }},
      {"add pump b", Kind::kEdit,
       [](HostRun& run) { run.host->addObject(ObjectPath(kObjects[1])); }},
      {"add valve v", Kind::kEdit,
       [](HostRun& run) { run.host->addObject(ObjectPath(kObjects[2])); }},
      {"add pump c", Kind::kEdit,
       [](HostRun& run) { run.host->addObject(ObjectPath(kObjects[3])); }},
      {"add onPumps", Kind::kEdit, [](HostRun& run) { add(run, "onPumps"); }},
      {"add onAll", Kind::kEdit, [](HostRun& run) { add(run, "onAll"); }},
      {"set a.speed", Kind::kEdit,
       [](HostRun& run) { run.host->setParameter(param(0, 0), expression("2 * x")); }},
      {"set v.flow", Kind::kEdit,
       [](HostRun& run) { run.host->setParameter(param(2, 1), expression("3 * x")); }},
      {"set c.speed", Kind::kEdit,
       [](HostRun& run) { run.host->setParameter(param(3, 0), RealParameter(1.0)); }},
      {"change 1", Kind::kChange, [](HostRun& run) { run.host->applyChange(); }},
      {"add onValve", Kind::kEdit, [](HostRun& run) { add(run, "onValve"); }},
      {"set b.speed", Kind::kEdit,
       [](HostRun& run) { run.host->setParameter(param(1, 0), expression("4 * x")); }},
      {"change 2", Kind::kChange, [](HostRun& run) { run.host->applyChange(); }},
      {"find onPumps's node", Kind::kLookup,
       [](HostRun& run) {
         run.node = run.host->dependencyManager().findNode(NodeInfo("CBCK", "onPumps"));
       }},
      {"find onPumps's parents", Kind::kLookup,
       [](HostRun& run) {
         if (run.node)
           run.node->findParents();
       }},
      {"find a.speed's node", Kind::kLookup,
       [](HostRun& run) {
         run.host->dependencyManager().findNode(NodeInfo("EXRF", param(0, 0).str()));
       }},
      {"remove onAll", Kind::kEdit, [](HostRun& run) { run.host->removeCallback("onAll"); }},
      {"set a.speed plain", Kind::kEdit,
       [](HostRun& run) { run.host->setParameter(param(0, 0), RealParameter(2.0)); }},
      {"set c.flow", Kind::kEdit,
       [](HostRun& run) { run.host->setParameter(param(3, 1), expression("5 * x")); }},
      {"change 3", Kind::kChange, [](HostRun& run) { run.host->applyChange(); }},
      {"add late", Kind::kEdit, [](HostRun& run) { add(run, "late"); }},
      {"set v.flow again", Kind::kEdit,
       [](HostRun& run) { run.host->setParameter(param(2, 1), expression("6 * x")); }},
      {"remove b.speed", Kind::kEdit, [](HostRun& run) { run.host->removeParameter(param(1, 0)); }},
      {"change 4", Kind::kChange, [](HostRun& run) { run.host->applyChange(); }},
  };
  return kOperations;
}

// A change of every parameter, which every live callback hears of.
void recover(HostRun& run) {
  run.host->resetPending();
  for (int object = 0; object < 4; ++object) {
    for (int name = 0; name < 2; ++name)
      run.host->setParameter(param(object, name), expression("recovered"));
  }
  run.host->applyChange();
}

// The checks of one failed or completed operation, given the state before it
// (with addresses), after it, and a run without faults after it (without).
void checkOutcome(Operation const& operation, HostRun& run, State const& before, bool threw,
                  State const& expectedAfter) {
  if (!run.host)
    return;  // a host that was never made has nothing to check
  State const after = readState(*run.host, true);
  if (!threw) {
    EXPECT_EQ(differences(expectedAfter, readState(*run.host, false), {""}), "")
        << "the fault was dropped, but the operation did not do all it does";
    return;
  }
  switch (operation.kind) {
    case Kind::kMake:
      break;
    case Kind::kEdit:
    case Kind::kLookup:
      EXPECT_EQ(differences(before, after, {""}), "") << "not as it was";
      break;
    case Kind::kChange: {
      EXPECT_EQ(
          differences(before, after,
                      {"model ", "pool names", "pool all", "pool Pump", "pool Valve", "callback "}),
          "")
          << "the model or the pool changed";
      std::string lost;
      for (auto const& part : before) {
        if (part.first.compare(0, 10, "node CBCK ") == 0 && part.second != "none" &&
            after.at(part.first) != part.second)
          lost += part.first + "\n";
      }
      EXPECT_EQ(lost, "") << "nodes stored before the change did not stand";
      break;
    }
  }
  EXPECT_EQ(graphDisagreements(run.host->propagatingManager()->graph()), "");
}

// The failed checks of the running test so far.
int failedParts() {
  ::testing::TestResult const* result =
      ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failed = 0;
  for (int i = 0; i < result->total_part_count(); ++i)
    failed += result->GetTestPartResult(i).failed() ? 1 : 0;
  return failed;
}

struct SweepFigures {
  std::size_t points = 0;
  std::size_t survivors = 0;
};

// Runs the whole run with the `failAt`-th allocation of operation `failing`
// failed (none when `failing` is past the end) and returns the state after
// recovery, without addresses. Sets `fired` when the allocation failed.
State runOnce(std::size_t failing, std::size_t failAt, std::vector<State> const& expectedAfter,
              bool& fired) {
  HostRun run;
  fired = false;
  std::vector<Operation> const& all = operations();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i != failing) {
      all[i].run(run);
      continue;
    }
    State const before = run.host ? readState(*run.host, true) : State();
    bool threw = false;
    failingAllocator::arm(failAt);
    try {
      all[i].run(run);
    } catch (std::bad_alloc const&) {
      threw = true;
    }
    failingAllocator::disarm();
    fired = failingAllocator::failed();
    if (!fired)
      continue;
    EXPECT_TRUE(threw || all[i].kind != Kind::kMake) << "a make dropped the failure";
    checkOutcome(all[i], run, before, threw, expectedAfter[i]);
    if (threw)
      all[i].run(run);  // as a host would try again
  }
  recover(run);
  return readState(*run.host, false);
}

class AllocationFaultSweep : public ::testing::TestWithParam<bool> {};

TEST_P(AllocationFaultSweep, EveryFailedAllocationLeavesTheRunSound) {
  std::ostringstream sink;
  ScopedLoggerSettings const logging(GetParam(), GetParam() ? 5 : 0, sink);
  std::vector<Operation> const& all = operations();

  // The states of a run without faults after each operation.
  std::vector<State> expectedAfter;
  {
    HostRun run;
    for (Operation const& operation : all) {
      operation.run(run);
      expectedAfter.push_back(run.host ? readState(*run.host, false) : State());
    }
  }
  bool fired = false;
  State const expectedEnd = runOnce(all.size(), 0, expectedAfter, fired);

  SweepFigures figures;
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t failAt = 1;; ++failAt) {
      SCOPED_TRACE(std::string(all[i].what) + ", allocation " + std::to_string(failAt));
      int const failedBefore = failedParts();
      State const end = runOnce(i, failAt, expectedAfter, fired);
      if (!fired)
        break;
      EXPECT_EQ(differences(expectedEnd, end, {""}), "")
          << "the run did not recover to what a run without faults gives";
      ++figures.points;
      if (failedParts() == failedBefore)
        ++figures.survivors;
    }
  }
  std::cout << "allocation sweep (logging " << (GetParam() ? "on" : "off")
            << "): " << figures.points << " points, " << figures.survivors << " survived\n";
  RecordProperty("points", static_cast<int>(figures.points));
  EXPECT_GT(figures.points, 100u);
}

INSTANTIATE_TEST_SUITE_P(Logging, AllocationFaultSweep, ::testing::Bool(),
                         [](::testing::TestParamInfo<bool> const& info) {
                           return info.param ? std::string("On") : std::string("Off");
                         });

// An announcement that failed for want of memory is neither recorded nor
// counted: the places the pass reports for the later ones still match the
// manager's record of the announcements, by which the trace names them.
TEST(AnnouncementAllocationFaultTest, FailedAnnouncementShiftsNoLaterPlace) {
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "operator new is not this binary's own here (valgrind replaces it)";
  NodeInfo const node("CBCK", "a");
  bool fired = true;
  for (std::size_t failAt = 1; fired; ++failAt) {
    SCOPED_TRACE("allocation " + std::to_string(failAt));
    FakeNodeSource callbacks;
    callbacks.node(node);
    PropagatingDependencyManager manager;
    manager.registerObjectSource("CBCK", callbacks);
    manager.nodeChanged(false, node);
    bool threw = false;
    failingAllocator::arm(failAt);
    try {
      manager.nodeChanged(true, node);
    } catch (std::bad_alloc const&) {
      threw = true;
    }
    failingAllocator::disarm();
    fired = failingAllocator::failed();
    EXPECT_EQ(threw, fired);
    manager.nodeChanged(true, node);

    PropagatingDependencyManager::PassResult const result = manager.runPass({});

    std::size_t const made = manager.announcements().size();
    EXPECT_EQ(made, fired ? 2u : 3u);
    ASSERT_EQ(result.causes.size(), 1u);
    std::vector<PropagatingDependencyManager::AnnouncementCause> const& places =
        result.causes[0].announcements;
    ASSERT_EQ(places.size(), made);
    for (std::size_t i = 0; i < made; ++i) {
      EXPECT_EQ(places[i].index, i);
      EXPECT_EQ(places[i].existing, manager.announcements()[i].existing);
    }
  }
}

}  // namespace
