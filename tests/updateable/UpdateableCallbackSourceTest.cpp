/*
 * Checks the factory that turns a NodeInfo into a node for a callback. A source is built on a
 * callback pool and rules; createUpdateableObject() then takes the info and the model, looks the
 * callback up by name and returns a raw pointer that the caller owns, or null when there is no
 * node to make. The tests vary the pool to steer the lookup: a mock watches the calls, a throwing
 * pool makes it fail, and the fixture's real pool serves the callback "onPump".
 */
#include "updateable/UpdateableCallbackSource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/IUpdateable.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "updateable/nodeTexts.h"

namespace {

using ::testing::_;
using ::testing::Return;
using Texts = std::vector<std::string>;

class MockPool : public CallbackPool {
 public:
  MOCK_METHOD(std::shared_ptr<CallbackAgent>, getCallback, (std::string const& name),
              (const, override));
};

// A pool whose lookup throws what `raise` throws.
class ThrowingPool : public CallbackPool {
 public:
  explicit ThrowingPool(std::function<void()> raise) : raise_(std::move(raise)) {}
  std::shared_ptr<CallbackAgent> getCallback(std::string const&) const override {
    raise_();
    return nullptr;
  }

 private:
  std::function<void()> raise_;
};

// Derived from std::runtime_error and known only to these tests, so it shows that a failed lookup
// is recognized by base class, not by exact type.
class PoolFailure : public std::runtime_error {
 public:
  PoolFailure() : std::runtime_error("pool failure") {}
};

std::shared_ptr<CallbackAgent> pumpCallback() {
  return std::make_shared<CallbackAgent>(
      "onPump", std::vector<ObjectPath>{ObjectPath("/Plant:Plant/Pump:Pump")},
      std::vector<std::string>{"Pump"});
}

class UpdateableCallbackSourceTest : public ::testing::Test {
 protected:
  UpdateableCallbackSourceTest() { pool_.addCallback(callback_); }

  BasicRules rules_;
  InMemoryModel model_;
  std::shared_ptr<CallbackAgent> const callback_ = pumpCallback();
  CallbackPool pool_;
};

// Near misses in case, blanks and length are refused, and before the pool is asked: the strict
// mock would fail on a lookup even though the name "onPump" is a good one.
TEST_F(UpdateableCallbackSourceTest, OnlyTheExactTypeCbckIsServedAndOtherNamesAreNotRead) {
  for (char const* type : {"cbck", "CBCK ", " CBCK", "EXRF", "CBC", "CBCKS", ""}) {
    SCOPED_TRACE(std::string("type \"") + type + "\"");
    ::testing::StrictMock<MockPool> pool;
    EXPECT_CALL(pool, getCallback(_)).Times(0);
    UpdateableCallbackSource source(pool, rules_);
    EXPECT_EQ(source.createUpdateableObject(NodeInfo(type, "onPump"), model_), nullptr);
  }
}

TEST_F(UpdateableCallbackSourceTest, LooksTheCallbackUpByTheInfosName) {
  ::testing::StrictMock<MockPool> pool;
  EXPECT_CALL(pool, getCallback("onPump")).WillOnce(Return(callback_));
  UpdateableCallbackSource source(pool, rules_);
  std::unique_ptr<IUpdateable> const node(
      source.createUpdateableObject(NodeInfo("CBCK", "onPump"), model_));
  ASSERT_NE(node, nullptr);
  // update() marks the wrapped callback, so a mark on `callback_` proves the node holds the very
  // object the pool returned.
  node->update();
  EXPECT_EQ(callback_->pendingMarks(), 1);
}

// Names are matched with case, so "onpump" is not "onPump", and a callback that was added and then
// removed counts as unknown.
TEST_F(UpdateableCallbackSourceTest, NameThePoolDoesNotHoldGivesNoNode) {
  pool_.addCallback(std::make_shared<CallbackAgent>("gone", std::vector<ObjectPath>{},
                                                    std::vector<std::string>{}));
  pool_.removeCallback("gone");
  UpdateableCallbackSource source(pool_, rules_);
  for (char const* name : {"nobody", "onpump", "", "gone"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(source.createUpdateableObject(NodeInfo("CBCK", name), model_), nullptr);
  }
}

TEST_F(UpdateableCallbackSourceTest, RuntimeErrorsOfTheLookupGiveNoNode) {
  std::vector<std::function<void()>> const raisers = {
      [] { throw std::runtime_error("lookup failed"); },
      [] { throw std::range_error("out of range"); },
      [] { throw PoolFailure(); },
  };
  for (std::size_t i = 0; i < raisers.size(); ++i) {
    SCOPED_TRACE(i);
    ThrowingPool pool(raisers[i]);
    UpdateableCallbackSource source(pool, rules_);
    // If the call threw, `node` would stay null and the last check would still pass, so it takes
    // EXPECT_NO_THROW to notice that.
    IUpdateable* node = nullptr;
    EXPECT_NO_THROW(node = source.createUpdateableObject(NodeInfo("CBCK", "onPump"), model_));
    EXPECT_EQ(node, nullptr);
  }
}

// Only std::runtime_error and what derives from it mean "no node". Lack of memory, a
// std::logic_error such as std::invalid_argument, and a thrown int must reach the caller
// unchanged.
TEST_F(UpdateableCallbackSourceTest, OtherExceptionsOfTheLookupPassThrough) {
  ThrowingPool outOfMemory([] { throw std::bad_alloc(); });
  ThrowingPool logicError([] { throw std::invalid_argument("bad name"); });
  ThrowingPool notAnException([] { throw 42; });
  NodeInfo const info("CBCK", "onPump");

  EXPECT_THROW(UpdateableCallbackSource(outOfMemory, rules_).createUpdateableObject(info, model_),
               std::bad_alloc);
  EXPECT_THROW(UpdateableCallbackSource(logicError, rules_).createUpdateableObject(info, model_),
               std::invalid_argument);
  EXPECT_THROW(
      UpdateableCallbackSource(notAnException, rules_).createUpdateableObject(info, model_), int);
}

TEST_F(UpdateableCallbackSourceTest, EachCallMakesADistinctNodeOnTheSameCallback) {
  UpdateableCallbackSource source(pool_, rules_);
  UpdateableCallbackSource const copy(source);
  NodeInfo const info("CBCK", "onPump");
  std::unique_ptr<IUpdateable> const first(source.createUpdateableObject(info, model_));
  // Made by a temporary copy of a copy that is gone before the node is used, so a node must not
  // lean on its source.
  std::unique_ptr<IUpdateable> const second(
      UpdateableCallbackSource(copy).createUpdateableObject(info, model_));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());

  first->update();
  second->update();
  // Two marks on one callback: the nodes are distinct but share what they wrap.
  EXPECT_EQ(callback_->pendingMarks(), 2);
  EXPECT_EQ(first->debugInfo(), "UpdateableCallback wrapping CallbackAgent: onPump");
  EXPECT_EQ(second->debugInfo(), first->debugInfo());
  EXPECT_TRUE(first->findParents().empty());
}

// One source makes both nodes and the parameter path is the same in both models, so the differing
// parents can come only from the model given to each call.
TEST_F(UpdateableCallbackSourceTest, NodeReadsTheModelItWasMadeWith) {
  ParameterPath const speed(ObjectPath("/Plant:p1/Pump:main"), "speed");
  InMemoryModel withExpression;
  withExpression.setParameter(speed, RealParameter(Expression{"2 * base"}));
  model_.setParameter(speed, RealParameter(2.0));

  UpdateableCallbackSource source(pool_, rules_);
  NodeInfo const info("CBCK", "onPump");
  std::unique_ptr<IUpdateable> const onExpression(
      source.createUpdateableObject(info, withExpression));
  std::unique_ptr<IUpdateable> const onPlain(source.createUpdateableObject(info, model_));
  ASSERT_NE(onExpression, nullptr);
  ASSERT_NE(onPlain, nullptr);
  EXPECT_EQ(nodeTexts(onExpression->findParents()), Texts{"EXRF /Plant:p1/Pump:main#speed"});
  EXPECT_TRUE(onPlain->findParents().empty());
}

}  // namespace
