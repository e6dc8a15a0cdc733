// The checks around the plug-in's agent, on a host wired through the
// checking decorators by hand as a host of its own would be: an execute()
// that re-enters the plug-in, a change whose set does not hold for the
// whole call, and an agent deleted while its source is still registered.
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "conformance/CheckingAgent.h"
#include "conformance/CheckingChange.h"
#include "conformance/CheckingDecorators.h"
#include "conformance/HostCallMonitor.h"
#include "conformance/SharedSetChange.h"
#include "factory/CallbackAgentFactory.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IUpdateable.h"
#include "host/NodeTypes.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "inmemory/ModelChange.h"
#include "model/Expression.h"
#include "model/IntegerParameter.h"

namespace {

ObjectPath const kPump("/Plant:p1/Pump:main");
ParameterPath const kFlow(kPump, "flow");
ParameterPath const kSpeed(kPump, "speed");
NodeInfo const kNode(kCallbackNodeType, "onPumps");

// A manager that does `during` inside each announcement, as a careless host
// might.
class ActingManager : public DependencyManager {
 public:
  void nodeChanged(bool existing, NodeInfo const& info) override {
    DependencyManager::nodeChanged(existing, info);
    if (during)
      during();
  }
  std::function<void()> during;
};

// A pool that does `during` inside each answer with the callbacks of an
// aspect.
class ActingPool : public CallbackPool {
 public:
  std::vector<std::string> getCallbackNamesWithAspect(ModelAspect const& aspect) const override {
    if (during)
      during();
    return CallbackPool::getCallbackNamesWithAspect(aspect);
  }
  std::function<void()> during;
};

// The host: its own parts, the decorators over them, the plug-in's factory
// wired to the decorators and the agent held through a CheckingAgent. The
// main pump's flow holds an expression and onPumps watches the pumps.
struct CheckedHost {
  CheckedHost() {
    model.addObject(kPump);
    model.setParameter(kFlow, IntegerParameter(Expression{"speed * 2"}));
    pool.addCallback(std::make_shared<CallbackAgent>(
        "onPumps", std::vector<ObjectPath>{ObjectPath("/Plant:*/Pump:*")},
        std::vector<std::string>{"Pump"}));
    agent =
        checking.hold(std::unique_ptr<IModelAgent>(factory.createAgent("CallbackDependency", {})));
  }

  void execute(IModelChange const& change) { agent->execute(checking.data(), model, change); }

  IUpdateableObjectSource const& agentSource() {
    return dynamic_cast<IUpdateableObjectSource const&>(agent->agent());
  }

  InMemoryModel model;
  ActingPool pool;
  BasicRules rules;
  ActingManager manager;
  CheckingDecorators checking{model, pool, manager};
  HostCallMonitor& monitor = checking.monitor();
  CallbackAgentFactory factory{rules, checking.manager(), checking.pool()};
  std::unique_ptr<CheckingAgent> agent;
};

TEST(CheckingAgentTest, AnExecuteFromInsideACallOfThePlugInIsABreachAndNeverReachesTheAgent) {
  struct Case {
    char const* name;
    std::function<std::function<void()>&(CheckedHost&)> hook;
    std::string breach;
  };
  Case const cases[] = {
      {"inside nodeChanged", [](CheckedHost & host) -> auto& {return host.manager.during;
}
, "calls come one at a time: the host called IModelAgent::execute while "
  "INodeListener::nodeChanged(CBCK onPumps) was running"
}  // namespace
, {"inside the pool's answer", [](CheckedHost& host) -> auto& {return host.pool.during;
}
, "calls come one at a time: the host called IModelAgent::execute while "
  "CallbackPool::getCallbackNamesWithAspect was running"
}
,
}
;
for (Case const& c : cases) {
  SCOPED_TRACE(c.name);
  CheckedHost host;
  ModelChange const change({kFlow});
  bool entered = false;
  c.hook(host) = [&] {
    if (!entered) {
      entered = true;
      host.execute(change);
    }
  };
  host.execute(change);
  EXPECT_TRUE(entered);
  EXPECT_EQ(host.monitor.firstBreach(), c.breach);
  // One change's announcements only: onPumps among the callbacks of the
  // pump, then among the new ones.
  EXPECT_EQ(host.manager.announcements().size(), 2u);
}
}

TEST(CheckingAgentTest, AnExecuteAfterTheLastOneReturnedIsInTurn) {
  CheckedHost host;
  host.execute(ModelChange({kFlow}));
  host.execute(ModelChange({kFlow, kSpeed}));
  EXPECT_FALSE(host.monitor.breached()) << host.monitor.firstBreach();
  EXPECT_EQ(host.manager.announcements().size(), 3u);
}

// A change that answers each call with the next of two sets of the same
// members.
class AlternatingChange : public IModelChange {
 public:
  explicit AlternatingChange(std::unordered_set<ParameterPath> const& parameters)
      : sets_{parameters, parameters} {}
  std::unordered_set<ParameterPath> const& changedParameters() const override {
    next_ = 1 - next_;
    return sets_[1 - next_];
  }

 private:
  std::unordered_set<ParameterPath> sets_[2];
  mutable int next_ = 0;
};

TEST(CheckingAgentTest, AChangeWhoseSetDoesNotHoldForTheWholeCallIsABreach) {
  char const promise[] =
      "changedParameters() answers the same set, unchanged, for the whole execute call: ";
  {
    SCOPED_TRACE("the host refills the set while the agent runs");
    CheckedHost host;
    std::unordered_set<ParameterPath> shared{kFlow};
    SharedSetChange const change(shared);
    host.manager.during = [&] { shared = {kSpeed}; };
    host.execute(change);
    EXPECT_EQ(
        host.monitor.firstBreach(),
        std::string(promise) + "the set of the first answer had changed at the end of execute");
  }
  {
    SCOPED_TRACE("another set for each call");
    CheckedHost host;
    AlternatingChange const change({kFlow});
    host.execute(change);
    EXPECT_EQ(
        host.monitor.firstBreach(),
        std::string(promise) + "the answer at the end of execute was another set than the first");
  }
  {
    SCOPED_TRACE("a second call of the plug-in");
    HostCallMonitor monitor;
    AlternatingChange const inner({kFlow});
    CheckingChange const change(inner, monitor);
    static_cast<void>(change.changedParameters());
    EXPECT_FALSE(monitor.breached());
    static_cast<void>(change.changedParameters());
    EXPECT_EQ(monitor.firstBreach(),
              std::string(promise) + "the answer at a later call was another set than the first");
  }
}

TEST(CheckingAgentTest, AChangeThatHoldsPassesWithoutABreach) {
  HostCallMonitor monitor;
  ModelChange const inner({kFlow, kSpeed});
  CheckingChange const change(inner, monitor);
  EXPECT_EQ(change.changedParameters(), inner.changedParameters());
  EXPECT_EQ(&change.changedParameters(), &inner.changedParameters());
  change.finish();
  EXPECT_FALSE(monitor.breached()) << monitor.firstBreach();
}

TEST(CheckingAgentTest, DeletingTheAgentBeforeWithdrawingItsSourceIsABreachAndTheHostGoesOnSafely) {
  CheckedHost host;
  host.execute(ModelChange({kFlow}));
  IUpdateable* const node = host.manager.findNode(kNode);
  ASSERT_NE(node, nullptr);
  host.agent.reset();
  EXPECT_EQ(host.monitor.firstBreach(),
            "the host withdraws an agent's source before it deletes the agent: the agent "
            "registered as a CBCK source was deleted while still registered");
  // What the host's manager does next reaches neither the agent nor its
  // nodes, which are gone.
  EXPECT_EQ(host.manager.findNode(kNode), nullptr);
  EXPECT_EQ(node->update().code, 0);
  EXPECT_EQ(node->debugInfo(), "");
}

TEST(CheckingAgentTest, DeletingTheAgentAfterWithdrawingItsSourceIsNoBreach) {
  CheckedHost host;
  host.execute(ModelChange({kFlow}));
  host.checking.manager().withdrawObjectSource(kCallbackNodeType, host.agentSource());
  host.agent.reset();
  EXPECT_FALSE(host.monitor.breached()) << host.monitor.firstBreach();
}

}  // namespace
