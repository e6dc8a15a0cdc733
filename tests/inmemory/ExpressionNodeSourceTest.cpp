/*
 * Checks when a parameter has an "EXRF" node to serve: while it holds an expression itself, or
 * while another parameter is recorded as reading it. The tests edit the model, tell the source
 * through refresh() or setReads(), and then ask createUpdateableObject() for the node by kind and
 * path text. That order matters, since an expression set in the model yields no node until the
 * source is told.
 */
#include "inmemory/ExpressionNodeSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/NodeInfo.h"
#include "inmemory/InMemoryModel.h"
#include "model/ParameterValue.h"

namespace {

class ExpressionNodeSourceTest : public ::testing::Test {
 protected:
  IUpdateable* served() { return source.createUpdateableObject(NodeInfo("EXRF", speed.str())); }

  InMemoryModel model;
  // Built from model, so it must stay declared after it: members are constructed in this order and
  // destroyed in reverse.
  ExpressionNodeSource source{model};
  ParameterPath const speed{ObjectPath("/Plant:p1/Pump:main"), "speed"};
};

TEST_F(ExpressionNodeSourceTest, ServesANodeWhileTheParameterHoldsAnExpression) {
  EXPECT_EQ(served(), nullptr);
  model.setParameter(speed, RealParameter(Expression{"2 * x"}));
  EXPECT_EQ(served(), nullptr) << "a node appears only when the parameter is refreshed";

  source.refresh(speed);
  IUpdateable* node = served();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->debugInfo(), "expression parameter /Plant:p1/Pump:main#speed");
  EXPECT_TRUE(node->findParents().empty());
  EXPECT_EQ(node->update().code, 1);
  // The path has a node at this point, so the null answer is due to the other kind alone.
  EXPECT_EQ(source.createUpdateableObject(NodeInfo("CBCK", speed.str())), nullptr);

  model.setParameter(speed, RealParameter(Expression{"3 * x"}));
  source.refresh(speed);
  EXPECT_EQ(served(), node) << "the node is kept while the parameter holds an expression";
}

TEST_F(ExpressionNodeSourceTest, DropsTheNodeWhenTheExpressionGoes) {
  struct Case {
    char const* name;
    bool remove;
    // Not read when remove is true.
    ParameterValue value;
  };
  Case const cases[] = {
      {"plain value", false, RealParameter(1.5)},
      {"plain text", false, RealParameter(PlainText{"1,5"})},
      {"list without expressions", false, IntegerListParameter{{1, 2}}},
      {"parameter removed", true, ParameterValue()},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // One expression among the list's elements is enough for a node. Setting it anew in each round
    // also brings back the node that the round before dropped.
    model.setParameter(speed, RealListParameter{{RealParameter(1.0), Expression{"x"}}});
    source.refresh(speed);
    ASSERT_NE(served(), nullptr);
    if (c.remove)
      model.removeParameter(speed);
    else
      model.setParameter(speed, c.value);
    source.refresh(speed);
    EXPECT_EQ(served(), nullptr);
  }
}

}  // namespace

namespace {

TEST(ExpressionNodeSourceReadsTest, APlainParameterHasANodeWhileAnExpressionReadsIt) {
  InMemoryModel model;
  ExpressionNodeSource source(model);
  ParameterPath const base(ObjectPath("/B:hq"), "base");
  ParameterPath const setpoint(ObjectPath("/B:hq/T:t"), "setpoint");
  NodeInfo const baseNode("EXRF", base.str());
  NodeInfo const setpointNode("EXRF", setpoint.str());
  model.setParameter(base, RealParameter(21.0));
  model.setParameter(setpoint, RealParameter(Expression{"base + 1"}));

  EXPECT_TRUE(source.setReads(setpoint, {base})) << "the plain base gets a node";
  // base holds the plain value 21.0, yet this refresh must not drop its node, because setpoint
  // still reads it.
  source.refresh(base);
  source.refresh(setpoint);
  ASSERT_NE(source.createUpdateableObject(baseNode), nullptr);
  IUpdateable* const node = source.createUpdateableObject(setpointNode);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->findParents(), std::vector<NodeInfo>{baseNode});
  EXPECT_TRUE(source.createUpdateableObject(baseNode)->findParents().empty());

  EXPECT_FALSE(source.setReads(setpoint, {base})) << "the same reads again";
  EXPECT_TRUE(source.setReads(setpoint, {})) << "the base is read no more and goes";
  EXPECT_EQ(source.createUpdateableObject(baseNode), nullptr);
  // The pointer fetched before the reads changed is still used here: its parents follow the
  // recorded reads, from {base} to none.
  EXPECT_TRUE(node->findParents().empty());
  EXPECT_FALSE(source.hasReads());
}

TEST(ExpressionNodeSourceReadsTest, AReadParameterThatHoldsAnExpressionKeepsItsNodeWhenNoLongerRead) {
  InMemoryModel model;
  ExpressionNodeSource source(model);
  ParameterPath const a(ObjectPath("/A:a"), "a");
  ParameterPath const b(ObjectPath("/A:a"), "b");
  model.setParameter(a, RealParameter(Expression{"1"}));
  model.setParameter(b, RealParameter(Expression{"a"}));
  source.refresh(a);
  // The result tells whether a node came or went, not whether the reads changed: they go from none
  // to {a} here and back below, both times with false.
  EXPECT_FALSE(source.setReads(b, {a})) << "a had its node already";
  EXPECT_FALSE(source.setReads(b, {}));
  EXPECT_NE(source.createUpdateableObject(NodeInfo("EXRF", a.str())), nullptr);
}

}  // namespace
