// What is added one element at a time allocates a constant amount per
// element on average, however many there are: room grown by exactly one
// element copies the whole list on each add, so the bytes would grow
// fourfold when the elements double.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "faults/FailingAllocator.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/NodeInfo.h"
#include "inmemory/PropagatingDependencyManager.h"
#include "model/ObjectPath.h"

namespace {

// The bytes allocated to add `count` callbacks to an empty pool, the
// callbacks themselves made beforehand.
std::size_t bytesToAddCallbacks(std::size_t count) {
  std::vector<std::shared_ptr<CallbackAgent>> callbacks;
  for (std::size_t i = 0; i < count; ++i) {
    callbacks.push_back(std::make_shared<CallbackAgent>(
        "callback-with-a-long-name-" + std::to_string(i),
        std::vector<ObjectPath>{ObjectPath("/P:Pump")}, std::vector<std::string>{"Pump", "Valve"}));
  }
  CallbackPool pool;
  failingAllocator::arm(0);
  for (std::shared_ptr<CallbackAgent> const& added : callbacks)
    pool.addCallback(added);
  failingAllocator::disarm();
  return failingAllocator::allocatedBytes();
}

// The bytes allocated to announce `count` nodes before a pass.
std::size_t bytesToAnnounce(std::size_t count) {
  NodeInfo const node("CBCK", "a node of a name too long for the string's own room");
  PropagatingDependencyManager manager;
  failingAllocator::arm(0);
  for (std::size_t i = 0; i < count; ++i)
    manager.nodeChanged(false, node);
  failingAllocator::disarm();
  return failingAllocator::allocatedBytes();
}

TEST(OneAtATimeGrowthTest, AddingOneAtATimeAllocatesAConstantAmountOnAverage) {
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "operator new is not this binary's own here (valgrind replaces it)";
  struct Case {
    char const* what;
    std::function<std::size_t(std::size_t)> bytesFor;
  };
  Case const cases[] = {
      {"callbacks added to the pool", bytesToAddCallbacks},
      {"nodes announced to the propagating manager", bytesToAnnounce},
  };
  for (Case const& adding : cases) {
    SCOPED_TRACE(adding.what);
    std::size_t const small = adding.bytesFor(4096);
    std::size_t const large = adding.bytesFor(4 * 4096);
    EXPECT_LT(large, 5 * small) << "4096 allocated " << small << " bytes, four times as many "
                                << large;
  }
}

}  // namespace
