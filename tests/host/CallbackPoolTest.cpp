/*
 * Checks how a callback pool lists, finds, adds and retires callbacks. The pool answers two kinds
 * of listing, all callbacks and the new ones, each filtered by an aspect and kept in the order of
 * adding. Clearing empties only the new listing, while removal takes a name out of both. The
 * fixture gives each test the same three callbacks, all still new, and a shared table of aspects
 * states which names each aspect selects.
 */
#include "host/CallbackPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/ModelAspect.h"
#include "model/ObjectPath.h"

namespace {

using Names = std::vector<std::string>;

std::shared_ptr<CallbackAgent> callback(std::string const& name, Names const& types) {
  return std::make_shared<CallbackAgent>(name, std::vector<ObjectPath>{ObjectPath("/P:Pump")},
                                         types);
}

ModelAspect wholeModel() {
  ModelAspect aspect;
  aspect.setAll();
  return aspect;
}

// Three callbacks, added in an order that is neither alphabetical nor
// hash-like: "zeta" concerns Pump, "alpha" Valve and Pump, "mid" no type.
class CallbackPoolTest : public ::testing::Test {
 protected:
  CallbackPoolTest() {
    pool_.addCallback(callback("zeta", {"Pump"}));
    // Valve is given twice, yet the listing for Valve must name "alpha" once.
    pool_.addCallback(callback("alpha", {"Valve", "Pump", "Valve"}));
    pool_.addCallback(callback("mid", {}));
  }

  CallbackPool pool_;
};

struct AspectCase {
  char const* what;
  ModelAspect aspect;
  Names names;
};

std::vector<AspectCase> aspectCases() {
  // setAll overrides the type set before it: no callback concerns Tank, but the widened aspect
  // selects all three. It also selects "mid", which has no type and so is out of reach of a typed
  // aspect.
  ModelAspect typedThenAll("Tank");
  typedThenAll.setAll();
  return {
      {"whole model", wholeModel(), {"zeta", "alpha", "mid"}},
      {"typed, then widened", typedThenAll, {"zeta", "alpha", "mid"}},
      {"Pump", ModelAspect("Pump"), {"zeta", "alpha"}},
      {"Valve", ModelAspect("Valve"), {"alpha"}},
      {"type of no callback", ModelAspect("Tank"), {}},
      {"type text differs in case", ModelAspect("pump"), {}},
      {"empty type text", ModelAspect(""), {}},
      {"default aspect", ModelAspect(), {}},
  };
}

TEST_F(CallbackPoolTest, ListsTheCallbacksOfAnAspectInTheOrderAdded) {
  for (AspectCase const& c : aspectCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pool_.getCallbackNamesWithAspect(c.aspect), c.names);
    // Nothing has been cleared yet, so the new listing must equal the full one.
    EXPECT_EQ(pool_.getNewCallbackNamesWithAspect(c.aspect), c.names);
  }
  EXPECT_EQ(pool_.getCallbackNames(), (Names{"zeta", "alpha", "mid"}));
}

TEST_F(CallbackPoolTest, CallbacksAddedAfterClearingAreTheOnlyNewOnes) {
  // Only the marks for new callbacks go; the full listing below stays as it was.
  pool_.clearNewCallbackNames();
  for (AspectCase const& c : aspectCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pool_.getNewCallbackNamesWithAspect(c.aspect), Names());
    EXPECT_EQ(pool_.getCallbackNamesWithAspect(c.aspect), c.names);
  }

  pool_.addCallback(callback("late", {"Pump"}));
  pool_.addCallback(callback("later", {"Tank"}));
  EXPECT_EQ(pool_.getNewCallbackNamesWithAspect(wholeModel()), (Names{"late", "later"}));
  EXPECT_EQ(pool_.getNewCallbackNamesWithAspect(ModelAspect("Pump")), (Names{"late"}));
  // The full listing joins old and new: "late" follows the two earlier Pump callbacks, and "later"
  // is left out because it concerns Tank.
  EXPECT_EQ(pool_.getCallbackNamesWithAspect(ModelAspect("Pump")),
            (Names{"zeta", "alpha", "late"}));

  pool_.clearNewCallbackNames();
  // Clearing when nothing is new has to be harmless.
  pool_.clearNewCallbackNames();
  EXPECT_EQ(pool_.getNewCallbackNamesWithAspect(wholeModel()), Names());
}

TEST_F(CallbackPoolTest, GetCallbackAnswersTheAddedObjectOrNothing) {
  std::shared_ptr<CallbackAgent> const extra = callback("extra", {});
  pool_.addCallback(extra);
  // Compares the pointers, so the pool must hand back the very object added and not an equal copy.
  EXPECT_EQ(pool_.getCallback("extra"), extra);
  ASSERT_NE(pool_.getCallback("alpha"), nullptr);
  EXPECT_EQ(pool_.getCallback("alpha")->name(), "alpha");
  EXPECT_EQ(pool_.getCallback("Alpha"), nullptr);
  EXPECT_EQ(pool_.getCallback(""), nullptr);
}

TEST_F(CallbackPoolTest, RetiredCallbackIsUnlistedButStaysAlive) {
  // The shared pointer returned here dies with the statement. The weak one adds no ownership, so
  // if it has not expired after the removal, the pool itself still holds the callback.
  std::weak_ptr<CallbackAgent> const retired = pool_.getCallback("alpha");
  pool_.removeCallback("alpha");

  EXPECT_EQ(pool_.getCallback("alpha"), nullptr);
  EXPECT_FALSE(retired.expired());
  EXPECT_EQ(pool_.getCallbackNames(), (Names{"zeta", "mid"}));
  EXPECT_EQ(pool_.getCallbackNamesWithAspect(wholeModel()), (Names{"zeta", "mid"}));
  EXPECT_EQ(pool_.getCallbackNamesWithAspect(ModelAspect("Pump")), (Names{"zeta"}));
  EXPECT_EQ(pool_.getCallbackNamesWithAspect(ModelAspect("Valve")), Names());
  EXPECT_EQ(pool_.getNewCallbackNamesWithAspect(wholeModel()), (Names{"zeta", "mid"}));
  EXPECT_EQ(pool_.getNewCallbackNamesWithAspect(ModelAspect("Valve")), Names());
}

TEST_F(CallbackPoolTest, RejectsTakenNamesEmptyCallbacksAndUnknownRemovals) {
  pool_.removeCallback("mid");
  EXPECT_THROW(pool_.addCallback(callback("zeta", {"Tank"})), std::invalid_argument);
  // "mid" was retired above, yet its name stays taken, so a name cannot be used a second time.
  EXPECT_THROW(pool_.addCallback(callback("mid", {})), std::invalid_argument);
  EXPECT_THROW(pool_.addCallback(nullptr), std::invalid_argument);
  EXPECT_THROW(pool_.removeCallback("mid"), std::invalid_argument);
  EXPECT_THROW(pool_.removeCallback("nobody"), std::invalid_argument);

  // The rejected calls must leave no trace: "zeta" is listed once, and Tank, the type of its
  // refused namesake, selects nothing.
  EXPECT_EQ(pool_.getCallbackNames(), (Names{"zeta", "alpha"}));
  EXPECT_EQ(pool_.getCallbackNamesWithAspect(ModelAspect("Tank")), Names());
  EXPECT_EQ(pool_.getCallback("mid"), nullptr);
}

}  // namespace
