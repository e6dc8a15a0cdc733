// What the plug-in asks of the host once per remembered object at every
// change, in production (logging off, no callback new): a log statement
// and the pool's new callback names. Neither may allocate, since the
// plug-in asks for every remembered object.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "faults/FailingAllocator.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/Logger.h"
#include "host/ModelAspect.h"
#include "host/ObjectPathOutput.h"
#include "inmemory/ScopedLoggerSettings.h"
#include "model/ObjectPath.h"

namespace {

// Arms the failing allocator around one narrow stretch of code and expects disarm() to return
// zero, so an allocation within that stretch fails the test. Setup that may allocate, such as
// trace texts, the pool and the aspects, comes before arm(). Both tests skip when the failing
// allocator is not in use.
ObjectPath const kLongPath("/Plant:a-plant-with-a-long-name/Pump:a-pump-with-a-long-name");

TEST(QuietStatementAllocationTest, AStatementWithLoggingOffAllocatesNothingAndWritesNothing) {
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "another tool serves the allocations";
  std::ostringstream sink;
  struct Setting {
    bool initialized;
    int verbosity;
  };
  // Each setting silences a level 5 statement in its own way: no initialization despite verbosity
  // 5, verbosity 0, and verbosity 4, one short of the statement's level.
  for (Setting const setting : {Setting{false, 5}, Setting{true, 0}, Setting{true, 4}}) {
    SCOPED_TRACE("initialized " + std::to_string(setting.initialized) + ", verbosity " +
                 std::to_string(setting.verbosity));
    ScopedLoggerSettings const logging(setting.initialized, setting.verbosity, sink);
    // Called before arm(), so whatever str() may allocate on a first call is not counted against
    // the statement.
    kLongPath.str();
    failingAllocator::arm(0);
    kernel::logging::Logger(5) << "a message longer than the short-string buffer: " << kLongPath
                               << std::endl;
    EXPECT_EQ(failingAllocator::disarm(), 0u);
  }
  EXPECT_EQ(sink.str(), "");
}

TEST(QuietStatementAllocationTest, NewNamesWithNothingNewAllocateNothingForEveryAspect) {
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "another tool serves the allocations";
  CallbackPool pool;
  pool.addCallback(std::make_shared<CallbackAgent>(
      "pumps", std::vector<ObjectPath>{ObjectPath("/*:Plant/*:Pump")},
      std::vector<std::string>{"Pump"}));
  // The pool now has a callback for "Pump" but none that counts as new, so the empty result for
  // the "Pump" aspect comes from newness, not from a type that fails to match.
  pool.clearNewCallbackNames();
  ModelAspect all;
  all.setAll();
  ModelAspect const pump("Pump");
  ModelAspect const tank("Tank");
  ModelAspect const none;
  for (ModelAspect const* aspect : std::vector<ModelAspect const*>{&all, &pump, &tank, &none}) {
    failingAllocator::arm(0);
    std::vector<std::string> const names = pool.getNewCallbackNamesWithAspect(*aspect);
    EXPECT_EQ(failingAllocator::disarm(), 0u);
    EXPECT_TRUE(names.empty());
  }
}

}  // namespace
