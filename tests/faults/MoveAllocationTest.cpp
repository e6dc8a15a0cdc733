// Moves allocate nothing. They are noexcept, so an allocation made inside
// one that failed would end the process; and a move that copies a text or a
// container it could have taken over allocates. Every object moved here
// holds its texts and containers on the heap (texts longer than a string's
// inline room), caches filled, and only the move itself is counted.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "agent/CallbackDependencyAgent.h"
#include "agent/NodeRegistry.h"
#include "factory/CallbackAgentFactory.h"
#include "faults/FailingAllocator.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "model/Expression.h"
#include "model/ObjectPath.h"
#include "model/RealParameter.h"
#include "support/CallbackDependencyAgentTestPeer.h"
#include "support/UpdateableCallbackTestPeer.h"
#include "updateable/UpdateableCallback.h"
#include "updateable/UpdateableCallbackSource.h"

namespace {

// The compile-time half of the check: these assertions cover the exception guarantee, and the test
// below counts allocations at run time. ObjectPath, ParameterPath and CallbackAgentFactory are
// held to both move construction and move assignment, the registry, the agent and the callback
// node to construction only, and the cases in the test follow the same split.
static_assert(std::is_nothrow_move_constructible<ObjectPath>::value &&
                  std::is_nothrow_move_assignable<ObjectPath>::value,
              "an ObjectPath moves without throwing");
static_assert(std::is_nothrow_move_constructible<ParameterPath>::value &&
                  std::is_nothrow_move_assignable<ParameterPath>::value,
              "a ParameterPath moves without throwing");
static_assert(std::is_nothrow_move_constructible<NodeRegistry>::value,
              "a NodeRegistry moves without throwing");
static_assert(std::is_nothrow_move_constructible<CallbackDependencyAgent>::value,
              "an agent moves without throwing");
static_assert(std::is_nothrow_move_constructible<UpdateableCallback>::value,
              "a callback node moves without throwing");
static_assert(std::is_nothrow_move_constructible<CallbackAgentFactory>::value &&
                  std::is_nothrow_move_assignable<CallbackAgentFactory>::value,
              "a factory moves without throwing");

ObjectPath const kPump("/Plant:plant-number-one/Pump:the-main-feed-pump");
std::string const kCallbackName = "a-callback-with-a-long-name";

// The allocations `move` makes.
std::size_t allocationsOf(std::function<void()> const& move) {
  // The caller's lambda has already become a std::function by now, so any storage that wrapper
  // needs is not counted. Arming with 0 counts without making an allocation fail, and disarm()
  // hands back the count before the test framework allocates again.
  failingAllocator::arm(0);
  move();
  return failingAllocator::disarm();
}

// A host of one model object with an expression and one callback watching it.
struct Host {
  // The body runs once all the members below exist, so it can fill the model and the pool
  // directly. Each case that needs a Host declares it first, so it is destroyed after the objects
  // built from it.
  Host() {
    model.setParameter(ParameterPath(kPump, "speed-setpoint"), RealParameter(Expression{"2 * x"}));
    pool.addCallback(std::make_shared<CallbackAgent>(
        kCallbackName, std::vector<ObjectPath>{ObjectPath("/Plant:Plant/Pump:Pump")},
        std::vector<std::string>{"Pump"}));
  }

  BasicRules rules;
  InMemoryModel model;
  CallbackPool pool;
  DependencyManager manager;
};

ObjectPath hashedPath() {
  // "plant-number-one" has 16 characters, one more than libstdc++ keeps inside a string, so a copy
  // of it has to allocate and would show in the count.
  ObjectPath path({{"Plant", "plant-number-one"}, {"Pump", "the-main-feed-pump"}},
                  "a-root-text-longer-than-inline");
  // The result is dropped; the call is made for the cache it fills, so that the move has that to
  // carry as well.
  path.getHash();
  return path;
}

ParameterPath hashedParameter() {
  ParameterPath path(hashedPath(), "a-parameter-with-a-long-name");
  path.getHash();
  return path;
}

TEST(MoveAllocationTest, MovesAllocateNothing) {
  // Without the binary's own operator new nothing is counted, and a zero would say nothing about
  // the moves.
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "operator new is not this binary's own here (valgrind replaces it)";
  struct Case {
    char const* what;
    // Builds its objects when called, not when the table is made, and returns the count for the
    // move alone.
    std::function<std::size_t()> allocations;
  };
  std::vector<Case> const cases = {
      {"ObjectPath move construction",
       [] {
         ObjectPath source = hashedPath();
         // An optional keeps its value inside itself, so emplace runs the move constructor without
         // an allocation of its own; a std::unique_ptr target would add one for the object.
         std::optional<ObjectPath> target;
         return allocationsOf([&] { target.emplace(std::move(source)); });
       }},
      {"ObjectPath move assignment",
       [] {
         ObjectPath source = hashedPath();
         // Short texts, so that a copy into them would allocate.
         ObjectPath target("/P:x");
         // Gives the target a hash of its own, so the assignment replaces a filled cache, not an
         // empty one.
         target.getHash();
         return allocationsOf([&] { target = std::move(source); });
       }},
      {"ParameterPath move construction",
       [] {
         ParameterPath source = hashedParameter();
         std::optional<ParameterPath> target;
         return allocationsOf([&] { target.emplace(std::move(source)); });
       }},
      {"ParameterPath move assignment",
       [] {
         ParameterPath source = hashedParameter();
         ParameterPath target(ObjectPath("/P:x"), "n");
         target.getHash();
         return allocationsOf([&] { target = std::move(source); });
       }},
      {"NodeRegistry move construction",
       [] {
         Host host;
         NodeRegistry source(host.manager);
         source.getNode(NodeInfo("CBCK", kCallbackName));
         source.addNode(NodeInfo("CBCK", "another-callback-with-a-long-name"), nullptr);
         std::optional<NodeRegistry> target;
         return allocationsOf([&] { target.emplace(std::move(source)); });
       }},
      {"agent move construction",
       [] {
         Host host;
         CallbackDependencyAgent source(host.manager, host.pool,
                                        UpdateableCallbackSource(host.pool, host.rules));
         CallbackDependencyAgentTestPeer::storeExprObjects(
             source, {kPump, ObjectPath("/Plant:plant-number-two/Valve:the-bypass-valve")});
         CallbackDependencyAgentTestPeer::notifyChange(source, kCallbackName, host.model);
         // Confirms that the agent really built a node before it is moved. EXPECT_NE records a
         // failure and carries on, which a lambda returning a value needs; the ASSERT forms return
         // void.
         EXPECT_NE(source.createUpdateableObject(NodeInfo("CBCK", kCallbackName)), nullptr);
         std::optional<CallbackDependencyAgent> target;
         return allocationsOf([&] { target.emplace(std::move(source)); });
       }},
      {"callback node move construction",
       [] {
         Host host;
         UpdateableCallback source(*host.pool.getCallback(kCallbackName), host.rules, host.model,
                                   host.pool);
         source.findParents();
         // Guards against a hollow pass: copying an empty container allocates nothing, so with no
         // stored parent even a copying move would count 0.
         EXPECT_EQ(UpdateableCallbackTestPeer::storedParents(source).size(), 1u);
         std::optional<UpdateableCallback> target;
         return allocationsOf([&] { target.emplace(std::move(source)); });
       }},
      {"factory move construction",
       [] {
         Host host;
         CallbackAgentFactory source(host.rules, host.manager, host.pool);
         std::optional<CallbackAgentFactory> target;
         return allocationsOf([&] { target.emplace(std::move(source)); });
       }},
      {"factory move assignment",
       [] {
         Host host;
         CallbackAgentFactory source(host.rules, host.manager, host.pool);
         // Built before counting starts, so only the assignment itself can add to the count.
         CallbackAgentFactory target(host.rules, host.manager, host.pool);
         return allocationsOf([&] { target = std::move(source); });
       }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed expectation does not stop the loop, so one run reports every case that allocates,
    // each named by the trace, which also labels failures raised during a case's setup.
    EXPECT_EQ(c.allocations(), 0u);
  }
}

}  // namespace
