/*
 * Checks the node that wraps one callback: update() marks the callback pending, debugInfo()
 * describes it, collect() adds no info, and findParents() searches the model and keeps the result.
 * Nodes from makeNode() share the fixture's callback, model and pool, so an effect on the callback
 * shows in `callback_` whichever node caused it. The stored parent list belongs to each node and
 * is read through the test peer without starting a search; copy and move are checked on that list.
 */
#include "updateable/UpdateableCallback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/ParameterPath.h"
#include "inmemory/BasicRules.h"
#include "inmemory/InMemoryModel.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "support/UpdateableCallbackTestPeer.h"
#include "updateable/nodeTexts.h"

namespace {

using Texts = std::vector<std::string>;

// The words and blanks add up to 18 + 1 + 8 + 1 + 14 + 1 = 43. sizeof also counts the ending zero,
// hence the - 1 in the check below, which catches a lost blank at the end.
constexpr char kPrefix[] = "UpdateableCallback wrapping CallbackAgent: ";
static_assert(sizeof(kPrefix) - 1 == 43, "the prefix is 43 characters, ending in a blank");

// A callback whose description is a given text.
class TextCallback : public CallbackAgent {
 public:
  TextCallback(std::string name, std::string text)
      : CallbackAgent(std::move(name), {}, {}), text_(std::move(text)) {}
  void print(std::ostream& out) const override { out << text_; }

 private:
  std::string text_;
};

class MockCollector : public IUpdateableInfoCollector {
 public:
  MOCK_METHOD(void, addInfo, (NodeInfo const& node, std::string const& text), (override));
};

// One callback watching the pumps of the plants; the main pump has one
// parameter with an expression among plain ones.
class UpdateableCallbackTest : public ::testing::Test {
 protected:
  UpdateableCallbackTest() {
    model_.setParameter(speed_, RealParameter(Expression{"2 * base"}));
    model_.setParameter(ParameterPath(pump_, "flow"), RealParameter(1.5));
    // Text that merely looks like an expression: a string parameter holding it must not become a
    // parent.
    model_.setParameter(ParameterPath(pump_, "label"), StringParameter("= 2 * base"));
    pool_.addCallback(callback_);
  }

  UpdateableCallback makeNode() { return UpdateableCallback(*callback_, rules_, model_, pool_); }

  BasicRules rules_;
  InMemoryModel model_;
  CallbackPool pool_;
  // Must stay above `speed_`, whose initializer uses it: members are set up in order of
  // declaration.
  ObjectPath const pump_{"/Plant:p1/Pump:main"};
  ParameterPath const speed_{pump_, "speed"};
  std::shared_ptr<CallbackAgent> callback_ = std::make_shared<CallbackAgent>(
      "onPump", std::vector<ObjectPath>{ObjectPath("/Plant:Plant/Pump:Pump")},
      std::vector<std::string>{"Pump"});
  Texts const speedParent_{"EXRF /Plant:p1/Pump:main#speed"};
};

// Marks are counted, not just set, so a second call gives 2. A status with code 1 and no message
// is expected each time, and updating does not start a search for parents.
TEST_F(UpdateableCallbackTest, UpdateMarksTheCallbackPendingAtEveryCall) {
  UpdateableCallback node = makeNode();
  IUpdateable& updateable = node;
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    UpdateStatus const status = updateable.update();
    EXPECT_EQ(status.code, 1);
    EXPECT_EQ(status.message, "");
    EXPECT_EQ(callback_->pendingMarks(), call);
  }
  EXPECT_TRUE(callback_->isPending());
  EXPECT_TRUE(UpdateableCallbackTestPeer::storedParents(node).empty());
}

// The callback's text is taken as it is: blanks and line breaks stay, and an empty text leaves the
// bare prefix with its ending blank.
TEST_F(UpdateableCallbackTest, DebugInfoIsThePrefixAndTheCallbacksWholeText) {
  struct DebugCase {
    char const* what;
    std::shared_ptr<CallbackAgent> callback;
    std::string expected;
  };
  std::vector<DebugCase> const cases = {
      {"host description", callback_, std::string(kPrefix) + "onPump"},
      {"empty description", std::make_shared<TextCallback>("silent", ""), kPrefix},
      {"blanks and line breaks kept", std::make_shared<TextCallback>("odd", " two\nlines \n"),
       std::string(kPrefix) + " two\nlines \n"},
  };
  for (DebugCase const& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateableCallback const node(*c.callback, rules_, model_, pool_);
    IUpdateable const& updateable = node;
    EXPECT_EQ(updateable.debugInfo(), c.expected);
  }
}

TEST_F(UpdateableCallbackTest, CollectLeavesTheCollectorAndTheCallbackUntouched) {
  UpdateableCallback node = makeNode();
  ::testing::StrictMock<MockCollector> collector;
  EXPECT_CALL(collector, addInfo).Times(0);
  static_cast<IUpdateable&>(node).collect(collector);
  EXPECT_EQ(callback_->pendingMarks(), 0);
  // The model does hold an expression that the pattern finds, so an empty list here shows that
  // collect() started no search.
  EXPECT_TRUE(callback_->affectedExprParams().empty());
}

TEST_F(UpdateableCallbackTest, NewNodeHasNoParents) {
  UpdateableCallback const node = makeNode();
  EXPECT_TRUE(UpdateableCallbackTestPeer::storedParents(node).empty());

  InMemoryModel plain;
  // The same characters as the expression, but given as PlainText, so a search finds no parent.
  plain.setParameter(speed_, RealParameter(PlainText{"2 * base"}));
  UpdateableCallback const onPlainModel(*callback_, rules_, plain, pool_);
  EXPECT_TRUE(onPlainModel.findParents().empty());
  EXPECT_TRUE(UpdateableCallbackTestPeer::storedParents(onPlainModel).empty());
}

TEST_F(UpdateableCallbackTest, FindParentsFollowsTheModelAndStoresWhatItFound) {
  UpdateableCallback const node = makeNode();
  EXPECT_EQ(nodeTexts(node.findParents()), speedParent_);
  EXPECT_EQ(nodeTexts(UpdateableCallbackTestPeer::storedParents(node)), speedParent_);

  model_.setParameter(ParameterPath(ObjectPath("/Plant:p2/Pump:spare"), "speed"),
                      IntegerParameter(Expression{"n"}));
  Texts const both{"EXRF /Plant:p1/Pump:main#speed", "EXRF /Plant:p2/Pump:spare#speed"};
  EXPECT_EQ(nodeTexts(node.findParents()), both);
  EXPECT_EQ(nodeTexts(UpdateableCallbackTestPeer::storedParents(node)), both);

  // The plain value drops the main pump from the result, so each search starts afresh instead of
  // adding to the stored list.
  model_.setParameter(speed_, RealParameter(2.0));
  EXPECT_EQ(nodeTexts(node.findParents()), Texts{"EXRF /Plant:p2/Pump:spare#speed"});
}

TEST_F(UpdateableCallbackTest, CopyHasTheSameParentsAndCallback) {
  UpdateableCallback const original = makeNode();
  original.findParents();
  // Rediscovery would now find nothing, so the copy's list is a real copy.
  model_.setParameter(speed_, RealParameter(2.0));

  UpdateableCallback copy(original);
  EXPECT_EQ(nodeTexts(UpdateableCallbackTestPeer::storedParents(copy)), speedParent_);
  EXPECT_EQ(nodeTexts(UpdateableCallbackTestPeer::storedParents(original)), speedParent_);
  // The mark lands on the shared callback: a copy has its own parent list but wraps the same
  // object.
  copy.update();
  EXPECT_EQ(callback_->pendingMarks(), 1);
  EXPECT_EQ(static_cast<IUpdateable const&>(copy).debugInfo(),
            static_cast<IUpdateable const&>(original).debugInfo());
}

TEST_F(UpdateableCallbackTest, MoveTakesOverTheParentsAndLeavesTheSourceEmpty) {
  UpdateableCallback source = makeNode();
  source.findParents();
  // With the expression gone a new search would find nothing, so the list in `moved` can only have
  // come from `source`.
  model_.setParameter(speed_, RealParameter(2.0));

  UpdateableCallback moved(std::move(source));
  EXPECT_EQ(nodeTexts(UpdateableCallbackTestPeer::storedParents(moved)), speedParent_);
  EXPECT_TRUE(UpdateableCallbackTestPeer::storedParents(source).empty());
  moved.update();
  EXPECT_EQ(callback_->pendingMarks(), 1);
}

}  // namespace
