// Makes the k-th read of a NodeInfo's type() or name() throw while the agent
// executes a change that builds one callback's node, for every k. A
// std::runtime_error while the node is built means no node: the change goes
// on, the callback is announced as the pool's unknown callbacks are, and no
// node is stored. Any other exception, and a std::runtime_error from a read
// outside the building, reaches the host.
#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "faults/ThrowingNodeInfo.h"
#include "host/CallbackAgent.h"
#include "host/DependencyManager.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/ReferenceHost.h"
#include "model/Expression.h"
#include "model/ObjectPath.h"
#include "model/RealParameter.h"

namespace {

ObjectPath const kPump("/Plant:p1/Pump:a");

struct Outcome {
  bool fired = false;
  bool completed = false;  // execute returned
  bool stored = false;     // the agent serves a node for the callback
  std::vector<DependencyManager::Announcement> announcements;
};

// One run: the first change of a pump's expression, heard by "pumps".
Outcome runWithReadFailing(std::size_t throwAt, std::function<void()> const& raise) {
  DependencyManager manager;
  ReferenceHost host(manager);
  host.addObject(kPump);
  host.addCallback(std::make_shared<CallbackAgent>(
      "pumps", std::vector<ObjectPath>{ObjectPath("/*:Plant/*:Pump")},
      std::vector<std::string>{"Pump"}));
  host.setParameter(ParameterPath(kPump, "speed"), RealParameter(Expression{"2 * x"}));
  Outcome outcome;
  throwingNodeInfo::arm(throwAt, raise);
  try {
    host.applyChange();
    outcome.completed = true;
  } catch (std::exception const&) {
  }
  throwingNodeInfo::disarm();
  outcome.fired = throwingNodeInfo::threw();
  outcome.stored = manager.findNode(NodeInfo("CBCK", "pumps")) != nullptr;
  outcome.announcements = manager.announcements();
  return outcome;
}

// The change builds the callback's node twice, once as an existing callback
// and once as a new one; the registry keeps the first node it gets. So a
// failed first build shows as a second announcement that finds no node.
TEST(NodeInfoFaultTest, RuntimeErrorWhileANodeIsBuiltMeansNoNode) {
  std::size_t firstBuildFailed = 0;
  std::size_t secondBuildFailed = 0;
  for (std::size_t k = 1;; ++k) {
    SCOPED_TRACE("read " + std::to_string(k));
    Outcome const outcome =
        runWithReadFailing(k, [] { throw std::runtime_error("injected into a NodeInfo read"); });
    if (!outcome.fired) {
      EXPECT_TRUE(outcome.completed && outcome.stored) << "a run without a fault builds the node";
      break;
    }
    if (!outcome.completed)
      continue;
    EXPECT_TRUE(outcome.stored) << "one of the two builds gave a node";
    ASSERT_EQ(outcome.announcements.size(), 2u);
    EXPECT_FALSE(outcome.announcements[0].existing);
    ++(outcome.announcements[1].existing ? secondBuildFailed : firstBuildFailed);
  }
  // Each build reads the info's type and name.
  EXPECT_EQ(firstBuildFailed, 2u);
  EXPECT_EQ(secondBuildFailed, 2u);
}

TEST(NodeInfoFaultTest, OtherExceptionsFromTheReadsReachTheHost) {
  for (std::size_t k = 1;; ++k) {
    SCOPED_TRACE("read " + std::to_string(k));
    Outcome const outcome =
        runWithReadFailing(k, [] { throw std::logic_error("injected into a NodeInfo read"); });
    if (!outcome.fired)
      break;
    EXPECT_FALSE(outcome.completed);
  }
}

}  // namespace
