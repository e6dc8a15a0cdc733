/*
 * Checks how the model visitors read the entries a host presents: parameter lookup, the expression
 * test, parent discovery and collecting by type. Each test scripts a ScriptedModelData with
 * entries per path and selector, runs one or more visits, and compares both the outcome and what
 * the visitors' apply() calls returned. Entries are often scripted under a second selector as
 * well, so that a visit with the wrong one shows up as a wrong result. The last tests cover empty
 * answers from the host and how copies of an Applyable share one visitor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptedModelData.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/NodeInfo.h"
#include "host/ObjectPathOutput.h"
#include "inmemory/BasicRules.h"
#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/CollectByTypeWithIterator.h"
#include "model/Expression.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"
#include "model/Value.h"
#include "model/lookupParameterValue.h"
#include "model/parameterHoldsExpression.h"
#include "model/visitObject.h"
#include "support/UpdateableCallbackTestPeer.h"
#include "updateable/UpdateableCallback.h"

namespace {

using ::testing::HasSubstr;

using Entry = ModelEntryT<ParameterValue>;
using Parameters = std::map<std::string, ParameterValue>;

ObjectPath const kPump("/Plant:p1/Pump:a");

Entry entry(ObjectPath const& path, Parameters parameters = {}) {
  return Entry{path, std::move(parameters)};
}

// A value that no lookup of these tests yields, to tell an untouched target.
ParameterValue untouched() {
  return IntegerListParameter{{IntegerParameter(99)}};
}

// The target starts as untouched(), so getting that value back means the lookup wrote nothing.
ParameterValue lookUp(ScriptedModelData const& data, std::string const& name) {
  ParameterValue target = untouched();
  lookupParameterValue(data, kPump, modelUtil::Value{name, &target});
  return target;
}

// The expected apply() results: one false for each presented entry.
std::vector<bool> falses(std::size_t count) {
  return std::vector<bool>(count, false);
}

TEST(VisitorsTest, ALookupMatchesNamesByteForByte) {
  ScriptedModelData data;
  // The names differ only in letter case, a trailing space or being empty, and each has a value of
  // another kind, so trimming or case folding would return a recognizably wrong one.
  data.present(kPump, 0,
               {entry(kPump, {{"speed", RealParameter(Expression{"2 * base"})},
                              {"Speed", IntegerParameter(7)},
                              {"speed ", LogicalParameter(true)},
                              {"", StringParameter("unnamed")},
                              {"tags", StringListParameter{{"x", "y"}}}})});
  struct Case {
    char const* name;
    ParameterValue expected;
  };
  std::vector<Case> const cases = {
      {"speed", RealParameter(Expression{"2 * base"})},
      {"Speed", IntegerParameter(7)},
      {"speed ", LogicalParameter(true)},
      {"", StringParameter("unnamed")},
      {"tags", StringListParameter{{"x", "y"}}},
      {"SPEED", untouched()},
      {"spee", untouched()},
      {" speed", untouched()},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.name + "\"");
    ParameterValue const value = lookUp(data, c.name);
    // On failure which() prints the index of the alternative held, which tells which parameter was
    // picked by mistake.
    EXPECT_TRUE(value == c.expected) << "holds kind " << value.which();
  }
  // Each of the eight lookups visits the single entry once, whether or not its name is found.
  EXPECT_EQ(data.applyResults(), falses(cases.size()));

  // Starts from a default value instead of the integer list, to show that the outcome does not
  // hang on what the target held before.
  ParameterValue fromDefault;
  lookupParameterValue(data, kPump, modelUtil::Value{"tags", &fromDefault});
  EXPECT_TRUE(fromDefault == ParameterValue(StringListParameter{{"x", "y"}}));
}

TEST(VisitorsTest, ALookupOverSeveralEntriesTakesTheLastMatch) {
  Entry const one = entry(kPump, {{"speed", RealParameter(1.0)}});
  // Its path is not the visited one, yet its parameters count: the lookup goes by parameter name
  // and leaves the entry's path aside.
  Entry const two = entry(ObjectPath("/Plant:p1/Pump:b"),
                          {{"speed", IntegerParameter(2)}, {"torque", IntegerParameter(3)}});
  Entry const empty = entry(kPump);
  Entry const otherName = entry(kPump, {{"Speed", RealParameter(5.0)}});
  struct Case {
    char const* what;
    std::vector<Entry> presented;
    ParameterValue expected;
  };
  std::vector<Case> const cases = {
      {"one, two", {one, two}, IntegerParameter(2)},
      {"two, one", {two, one}, RealParameter(1.0)},
      {"one, then entries without the name", {one, empty, otherName}, RealParameter(1.0)},
      {"an entry without parameters", {empty}, untouched()},
      {"no entry", {}, untouched()},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedModelData data;
    data.present(kPump, 0, c.presented);
    // A decoy under selector 3: a lookup reading the entries below the object would return this
    // logical value.
    data.present(kPump, 3, {entry(kPump, {{"speed", LogicalParameter(false)}})});

    ParameterValue const value = lookUp(data, "speed");

    EXPECT_TRUE(value == c.expected) << "holds kind " << value.which();
    // Entries after a match are still visited, so the count equals the number presented.
    EXPECT_EQ(data.applyResults(), falses(c.presented.size()));
  }
}

// The expression test of a named parameter reads the presented entries as
// the value lookup does (the last entry with the name decides), and tests
// the value it finds.
TEST(VisitorsTest, TheExpressionTestOfANamedParameterTestsTheLastMatch) {
  Entry const expression = entry(kPump, {{"speed", RealParameter(Expression{"base"})}});
  Entry const plain = entry(kPump, {{"speed", RealParameter(1.0)}, {"torque", IntegerParameter(2)}});
  // The expression stands second in the list and its text is empty; it must count all the same.
  Entry const list = entry(kPump, {{"speed", RealListParameter{{RealParameter(1.0),
                                                                RealParameter(Expression{""})}}}});
  Entry const otherName = entry(kPump, {{"Speed", RealParameter(Expression{"base"})}});
  struct Case {
    char const* what;
    std::vector<Entry> presented;
    bool expected;
  };
  std::vector<Case> const cases = {
      {"an expression", {expression}, true},
      {"a plain value", {plain}, false},
      {"a list with an expression", {list}, true},
      {"expression, then plain", {expression, plain}, false},
      {"plain, then expression", {plain, expression}, true},
      {"expression, then entries without the name", {expression, otherName, entry(kPump)}, true},
      {"only another letter case", {otherName}, false},
      {"no entry", {}, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedModelData data;
    data.present(kPump, 0, c.presented);
    // A decoy again: reading selector 3 would turn the cases that expect false into true.
    data.present(kPump, 3, {expression});

    EXPECT_EQ(parameterHoldsExpression(data, kPump, "speed"), c.expected);
    EXPECT_EQ(data.applyResults(), falses(c.presented.size()));
  }
}

TEST(VisitorsTest, ParentDiscoveryNamesTheExpressionParametersAfterTheVisitedObject) {
  ObjectPath const plant("/Plant:p1");
  ScriptedModelData data;
  data.present(ObjectPath("/"), 3, {entry(plant)});
  // The presented path differs from the visited one on purpose; a parent named after it would
  // begin with /Elsewhere:e. The list c holds two expressions but must give one parent, while b
  // and d hold none.
  data.present(plant, 0,
               {entry(ObjectPath("/Elsewhere:e"),
                      {{"a", RealParameter(Expression{"x"})},
                       {"b", StringParameter("s")},
                       {"c", RealListParameter{{RealParameter(1.0), RealParameter(Expression{"y"}),
                                                RealParameter(Expression{"z"})}}},
                       {"d", IntegerParameter(5)},
                       {"e", LogicalParameter(Expression{"w"})}})});
  // The pattern's second text, Plant, is the type sought, so discovery goes from the root to
  // /Plant:p1.
  CallbackAgent callback("watch", {ObjectPath("/x:Plant")}, {});
  BasicRules const rules;
  CallbackPool const pool;
  UpdateableCallback const node(callback, rules, data, pool);

  std::vector<NodeInfo> found;
  UpdateableCallbackTestPeer::doFindParents(node, found);

  std::vector<std::string> texts;
  for (NodeInfo const& parent : found)
    texts.push_back(parent.type() + " " + parent.name());
  EXPECT_EQ(texts,
            (std::vector<std::string>{"EXRF /Plant:p1#a", "EXRF /Plant:p1#c", "EXRF /Plant:p1#e"}));
  // Two calls: one for the plant presented below the root, one for the plant's own entry.
  EXPECT_EQ(data.applyResults(), falses(2));
}

TEST(VisitorsTest, CollectingByTypeComparesTheTypeTextOfEachPresentedPath) {
  using Collect = CollectByTypeWithIterator<std::back_insert_iterator<std::vector<ObjectPath>>>;
  using Visitor = StateApplyable<Collect, 3, AcceptAny<Entry>>;
  ObjectPath const plant("/Plant:p1");
  ObjectPath const rootOfTypePump({}, "Pump");
  ObjectPath const oneLevel("/Pump");
  ScriptedModelData data;
  // Four of the eight match Pump: the path without levels by its root text, kPump twice, and the
  // one-level path. The others differ in letter case or length, or carry Pump only as the second
  // text of their last level.
  std::vector<Entry> const presented = {entry(rootOfTypePump),
                                        entry(kPump),
                                        entry(ObjectPath("/Plant:p1/pump:b")),
                                        entry(ObjectPath("/Plant:p1/Pumps:c")),
                                        entry(ObjectPath({}, "pump")),
                                        entry(ObjectPath("/Plant:p1/Valve:Pump")),
                                        entry(kPump),
                                        entry(oneLevel)};
  data.present(plant, 3, presented);
  // The type matches but the selector does not, so this path must stay out of the result.
  data.present(plant, 0, {entry(ObjectPath("/Plant:p1/Pump:own"))});

  std::vector<ObjectPath> found;
  visitObject(
      data, plant,
      Applyable<Entry>(Visitor(Collect("Pump", std::back_inserter(found)), AcceptAny<Entry>())));

  // Presentation order and the repeated kPump are both kept: collecting neither sorts nor removes
  // duplicates.
  EXPECT_EQ(found, (std::vector<ObjectPath>{rootOfTypePump, kPump, kPump, oneLevel}));
  ASSERT_FALSE(found.empty());
  // Checked separately because paths with different root texts can compare equal, so the
  // comparison above would not notice a lost one.
  EXPECT_EQ(found[0].getRootText(), "Pump");
  EXPECT_EQ(data.applyResults(), falses(presented.size()));
}

// Any output iterator is advanced after each write, not only one that
// appends whatever its position.
TEST(VisitorsTest, CollectingByTypeAdvancesAPlainOutputIterator) {
  using Collect = CollectByTypeWithIterator<ObjectPath*>;
  using Visitor = StateApplyable<Collect, 3, AcceptAny<Entry>>;
  ObjectPath const plant("/Plant:p1");
  ObjectPath const pumpB("/Plant:p1/Pump:b");
  ObjectPath const unwritten("/Unwritten");
  ScriptedModelData data;
  data.present(plant, 3,
               {entry(kPump), entry(ObjectPath("/Plant:p1/Valve:v")), entry(pumpB), entry(kPump)});

  // One slot more than the three matches, so a write for the Valve entry would show in the last
  // slot.
  ObjectPath slots[] = {unwritten, unwritten, unwritten, unwritten};
  visitObject(data, plant,
              Applyable<Entry>(Visitor(Collect("Pump", slots), AcceptAny<Entry>())));

  // Without an advance after each write, the three matches would land in the first slot and leave
  // the others unwritten.
  EXPECT_EQ(std::vector<ObjectPath>(std::begin(slots), std::end(slots)),
            (std::vector<ObjectPath>{kPump, pumpB, kPump, unwritten}));
}

TEST(VisitorsTest, VisitingRefusesAnEmptyAnswerFromTheHost) {
  for (auto answer :
       {ScriptedModelData::Answer::kNoObject, ScriptedModelData::Answer::kNoEntries}) {
    SCOPED_TRACE(answer == ScriptedModelData::Answer::kNoObject ? "no object" : "no entries");
    ScriptedModelData data;
    // The entry is scripted although the host's answer hides it, so an untouched target cannot be
    // put down to missing data.
    data.present(kPump, 0, {entry(kPump, {{"speed", RealParameter(1.0)}})});
    data.answer(kPump, answer);
    ParameterValue target = untouched();

    try {
      lookupParameterValue(data, kPump, modelUtil::Value{"speed", &target});
      ADD_FAILURE() << "no exception";
    } catch (std::runtime_error const& error) {
      // The message must name the visited path, so that a failure can be traced to its object.
      EXPECT_THAT(error.what(), HasSubstr("/Plant:p1/Pump:a"));
    }
    // The refusal comes before any entry is visited: the target keeps its value and no apply()
    // result is recorded.
    EXPECT_TRUE(target == untouched());
    EXPECT_TRUE(data.applyResults().empty());
  }
}

// Counts its own calls and reports the count through `seen`; `token` dies
// with the last copy of the function.
struct CallCounter {
  // Kept in the function itself, so separate copies count separately: two calls on one copy report
  // 2, one call on each of two copies reports 1.
  int calls;
  int* seen;
  std::shared_ptr<int> token;

  void operator()(Entry const&) { *seen = ++calls; }
};

TEST(VisitorsTest, CopiesOfAnApplyableShareOneVisitor) {
  using Visitor = StateApplyable<CallCounter, 3, AcceptAny<Entry>>;
  int seen = 0;
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> const watch = token;
  // Held through a pointer, so that the test can destroy the original and the copy at moments of
  // its choosing.
  auto original =
      std::make_unique<Applyable<Entry>>(Visitor(CallCounter{0, &seen, token}, AcceptAny<Entry>()));
  // Gives up the test's own share; from here the token lives only as long as a copy of the
  // function does.
  token.reset();
  auto copy = std::make_unique<Applyable<Entry>>(*original);
  Entry const any = entry(kPump);

  EXPECT_FALSE(original->impl->apply(any));
  EXPECT_FALSE(copy->impl->apply(any));
  // Reaching 2 proves that both calls went to the same CallCounter.
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(original->selector, 3);
  EXPECT_EQ(copy->selector, 3);

  // The copy alone must now keep the visitor alive; the token expires only when the copy goes too.
  original.reset();
  EXPECT_FALSE(watch.expired());
  copy.reset();
  EXPECT_TRUE(watch.expired());
}

// visitObject() hands the host a copy of its Applyable: during apply() the
// visitor is shared by that copy and visitObject's own, which keeps it alive
// until the visit is over.
TEST(VisitorsTest, VisitingHandsTheHostACopySharingTheVisitor) {
  ScriptedModelData data;
  data.present(kPump, 0, {entry(kPump, {{"speed", RealParameter(1.0)}})});
  ParameterValue target;
  int seen = 0;

  lookupParameterValue(data, kPump, modelUtil::Value{"speed", &target});
  visitObject(data, kPump,
              Applyable<Entry>(StateApplyable<CallCounter, 0, AcceptAny<Entry>>(
                  CallCounter{0, &seen, nullptr}, AcceptAny<Entry>())));

  // One number per visit, first the lookup's, then the direct one. A 1 would mean that visitObject
  // gave its own share away, and a 3 that a further copy was alive during the call.
  EXPECT_EQ(data.visitorSharers(), (std::vector<long>{2, 2}));
  EXPECT_EQ(seen, 1);
}

}  // namespace
