// CallbackPool::addCallback under failing allocations: every allocation of
// an add fails in turn, at pool sizes that make its lists and maps grow, and
// the pool must then be as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "faults/FailingAllocator.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/ModelAspect.h"
#include "model/ObjectPath.h"

namespace {

using Names = std::vector<std::string>;

// The types every callback of these tests concerns a few of.
Names const kTypes = {"Pump", "Valve", "Tank", "Pipe"};

std::shared_ptr<CallbackAgent> callback(std::string const& name, Names const& types) {
  return std::make_shared<CallbackAgent>(name, std::vector<ObjectPath>{ObjectPath("/P:Pump")},
                                         types);
}

// The name of the callback each add of these tests adds, long enough to be
// allocated.
std::string const kAdded = "added-with-a-long-name";

// The name of the `index`th callback, long enough to be allocated.
std::string nameOf(std::size_t index) {
  return "callback-with-a-long-name-" + std::to_string(index);
}

// Adds `count` callbacks; the ones of even index concern Pump and Valve, the
// others Tank; the first half is no longer new.
void fill(CallbackPool& pool, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    pool.addCallback(callback(nameOf(i), i % 2 == 0 ? Names{"Pump", "Valve"} : Names{"Tank"}));
    if (i + 1 == count / 2)
      pool.clearNewCallbackNames();
  }
}

// Everything the pool shows through its interface, the callback called
// kAdded included, whether it is listed or not.
std::map<std::string, Names> stateOf(CallbackPool const& pool) {
  std::map<std::string, Names> state;
  ModelAspect all;
  all.setAll();
  state["names"] = pool.getCallbackNames();
  state["all"] = pool.getCallbackNamesWithAspect(all);
  state["new all"] = pool.getNewCallbackNamesWithAspect(all);
  for (std::string const& type : kTypes) {
    state[type] = pool.getCallbackNamesWithAspect(ModelAspect(type));
    state["new " + type] = pool.getNewCallbackNamesWithAspect(ModelAspect(type));
  }
  for (std::string const& name : pool.getCallbackNames())
    state["callback " + name] = {pool.getCallback(name) ? "present" : "absent"};
  state["callback " + kAdded] = {pool.getCallback(kAdded) ? "present" : "absent"};
  return state;
}

TEST(CallbackPoolAllocationTest, AFailedAddLeavesThePoolAsItWas) {
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "operator new is not this binary's own here (valgrind replaces it)";
  // Sizes on both sides of the points where a list or a map grows.
  for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 7u, 8u, 12u, 13u, 16u, 17u, 29u}) {
    SCOPED_TRACE("a pool of " + std::to_string(size) + " callbacks");
    // An existing type, a type no callback concerned yet, and a repeat.
    Names const types = {"Valve", "Pipe", "Valve"};
    std::size_t failAt = 1;
    for (bool failed = true; failed; ++failAt) {
      SCOPED_TRACE("allocation " + std::to_string(failAt) + " fails");
      CallbackPool pool;
      fill(pool, size);
      std::map<std::string, Names> const before = stateOf(pool);
      std::map<std::string, Names> after = before;
      for (std::string const key : {"names", "all", "new all", "Valve", "new Valve"})
        after[key].push_back(kAdded);
      after["Pipe"] = after["new Pipe"] = {kAdded};
      after["callback " + kAdded] = {"present"};
      std::shared_ptr<CallbackAgent> added = callback(kAdded, types);
      failingAllocator::arm(failAt);
      try {
        pool.addCallback(added);
      } catch (std::bad_alloc const&) {
      }
      failingAllocator::disarm();
      failed = failingAllocator::failed();
      if (failed) {
        EXPECT_EQ(stateOf(pool), before);
        // Nothing of the failed add is left: adding again succeeds.
        EXPECT_NO_THROW(pool.addCallback(added));
      }
      EXPECT_EQ(stateOf(pool), after);
    }
    EXPECT_GT(failAt, 3u) << "the add allocated nothing that could fail";
  }
}

TEST(CallbackPoolAllocationTest, ATakenNameLeavesThePoolAsItWas) {
  CallbackPool pool;
  fill(pool, 9);
  std::map<std::string, Names> const before = stateOf(pool);
  EXPECT_THROW(pool.addCallback(callback(nameOf(4), {"Pipe"})), std::invalid_argument);
  EXPECT_EQ(stateOf(pool), before);
}

}  // namespace
