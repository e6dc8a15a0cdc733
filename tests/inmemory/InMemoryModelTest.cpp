#include "inmemory/InMemoryModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/IModelData.h"
#include "host/ParameterPath.h"
#include "model/AcceptAny.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;
using Levels = std::vector<ObjectPath::Level>;

// Records a copy of every entry it is called with.
struct EntryRecorder {
  // A pointer, so that any copy of this visitor still writes to the caller's vector.
  std::vector<Entry>* seen;
  // The copy has to be made during the visit: an object of many levels drops its path when the
  // visit ends, and a kept reference would then show an empty one.
  void operator()(Entry const& entry) const { seen->push_back(entry); }
};

// The entries that `object` presents for `selector`, in the order presented.
std::vector<Entry> present(IModelObject& object, int selector) {
  std::vector<Entry> seen;
  Applyable<Entry> applyable(
      StateApplyable<EntryRecorder, 0, AcceptAny<Entry>>(EntryRecorder{&seen}, AcceptAny<Entry>()));
  // Has to be set before apply, since it decides which entries are presented.
  applyable.selector = selector;
  std::shared_ptr<IModelEntries> entries = object.getEntries();
  // ASSERT_NE returns without a value and so cannot be used in a function that returns one;
  // EXPECT_NE goes on, which is why the pointer is tested again before its use.
  EXPECT_NE(entries, nullptr);
  if (entries)
    entries->apply(applyable);
  return seen;
}

// An object that cannot be fetched is reported as a failure and gives an empty list, so the
// calling test can go on to its own checks.
std::vector<Entry> present(IModelData const& data, ObjectPath const& path, int selector) {
  std::shared_ptr<IModelObject> object = data.getObject(path);
  EXPECT_NE(object, nullptr);
  return object ? present(*object, selector) : std::vector<Entry>();
}

// Different paths can have the same text: the parsed "/Pump:a" and a single level made of "Pump:a"
// and an empty second part print alike. Where that matters, compare the paths themselves.
std::vector<std::string> texts(std::vector<Entry> const& entries) {
  std::vector<std::string> result;
  for (Entry const& entry : entries)
    result.push_back(entry.path.str());
  return result;
}

// ParameterValue has no stream output, so values are compared with
// EXPECT_TRUE(a == b).
ParameterValue real(double value) {
  return RealParameter(value);
}

TEST(InMemoryModelTest, NewModelHoldsOnlyTheRoot) {
  InMemoryModel model;
  EXPECT_TRUE(model.hasObject(ObjectPath("/")));

  std::vector<Entry> const own = present(model, ObjectPath("/"), 0);
  ASSERT_EQ(own.size(), 1u);
  // The root's path has no levels at all, and even an empty model presents one entry for it.
  EXPECT_TRUE(own[0].path.getLevels().empty());
  EXPECT_TRUE(own[0].parameters.empty());
  EXPECT_TRUE(present(model, ObjectPath("/"), 3).empty());
}

TEST(InMemoryModelTest, AddingAnObjectAddsTheObjectsAboveIt) {
  InMemoryModel model;
  model.addObject(ObjectPath("/Plant:p1/Pump:main/Motor:m"));
  // Setting a parameter on an unknown path creates the object and those above it, just as
  // addObject does.
  model.setParameter(ParameterPath(ObjectPath("/Site:s/Tank:t"), "level"), real(1.0));

  for (char const* text : {"/Plant:p1", "/Plant:p1/Pump:main", "/Plant:p1/Pump:main/Motor:m",
                           "/Site:s", "/Site:s/Tank:t"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(model.hasObject(ObjectPath(text)));
  }
  EXPECT_EQ(texts(present(model, ObjectPath("/"), 3)),
            (std::vector<std::string>{"/Plant:p1", "/Site:s"}));
  EXPECT_EQ(texts(present(model, ObjectPath("/Plant:p1"), 3)),
            (std::vector<std::string>{"/Plant:p1/Pump:main"}));
  EXPECT_TRUE(present(model, ObjectPath("/Plant:p1/Pump:main/Motor:m"), 3).empty());
}

// Adding an object hashes each level onto the hash of the path above it,
// finding one hashes its whole path, and removing one hashes the whole path of
// the removed object and then each level below it onto that: all three must
// agree for texts of every length around the words the hash reads, and paths
// whose bytes differ only in where the levels and their parts are cut must
// name objects of their own.
TEST(InMemoryModelTest, ObjectsAddedLevelByLevelAreFoundAndRemovedByTheirWholePaths) {
  std::vector<Levels> paths;
  for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 255u, 256u, 300u}) {
    std::string const text(size, 'x');
    paths.push_back(Levels{{"A", text}, {text, ""}, {text + "y", text}});
  }
  paths.push_back(Levels{{"ab", ""}, {"c", ""}});
  paths.push_back(Levels{{"a", "b"}, {"c", ""}});
  paths.push_back(Levels{{"a", ""}, {"b", "c"}});
  paths.push_back(Levels{{"a", ""}, {"", "bc"}});
  paths.push_back(Levels{{"abcdefgh", "ijklmnop"}});
  paths.push_back(Levels{{"abcdefghijklmnop", ""}});
  InMemoryModel model;
  for (Levels const& levels : paths)
    model.setParameter(ParameterPath(ObjectPath(levels, ""), "x"), real(1.0));
  for (Levels const& levels : paths) {
    SCOPED_TRACE(ObjectPath(levels, "").str());
    for (std::size_t depth = 1; depth <= levels.size(); ++depth)
      EXPECT_TRUE(model.hasObject(ObjectPath(Levels(levels.begin(), levels.begin() + depth), "")));
    EXPECT_NE(model.findParameter(ParameterPath(ObjectPath(levels, ""), "x")), nullptr);
  }
  EXPECT_EQ(model.addObject(ObjectPath(Levels{{"abc", ""}}, "")), 1u);
  EXPECT_EQ(model.addObject(ObjectPath(Levels{{"a", "bc"}}, "")), 1u);
  for (Levels const& levels : paths) {
    SCOPED_TRACE(ObjectPath(levels, "").str());
    ObjectPath const top(Levels(levels.begin(), levels.begin() + 1), "");
    model.removeObject(top);
    for (std::size_t depth = 1; depth <= levels.size(); ++depth)
      EXPECT_FALSE(model.hasObject(ObjectPath(Levels(levels.begin(), levels.begin() + depth), "")));
    EXPECT_EQ(model.addObject(ObjectPath(levels, "")), levels.size());
  }
}

TEST(InMemoryModelTest, RemovingAnObjectRemovesEverythingBelowItAndTheirParameters) {
  InMemoryModel model;
  model.setParameter(ParameterPath(ObjectPath("/B:hq"), "base"), real(21.0));
  model.setParameter(ParameterPath(ObjectPath("/B:hq/F:f1/R:r1"), "t"), real(1.0));
  model.setParameter(ParameterPath(ObjectPath("/B:hq/F:f1/R:r1/S:s"), "u"), real(2.0));
  model.setParameter(ParameterPath(ObjectPath("/B:hq/F:f1/R:r1/S:s"), "v"), real(3.0));
  model.addObject(ObjectPath("/B:hq/F:f1/R:r2"));
  model.addObject(ObjectPath("/B:hq/F:f2"));

  InMemoryModel::Removed const removed = model.removeObject(ObjectPath("/B:hq/F:f1"));

  EXPECT_EQ(removed.objects, 4u);
  std::vector<std::string> parameters;
  for (ParameterPath const& parameter : removed.parameters)
    parameters.push_back(parameter.str());
  EXPECT_EQ(parameters, (std::vector<std::string>{"/B:hq/F:f1/R:r1#t", "/B:hq/F:f1/R:r1/S:s#u",
                                                  "/B:hq/F:f1/R:r1/S:s#v"}));
  for (char const* gone : {"/B:hq/F:f1", "/B:hq/F:f1/R:r1", "/B:hq/F:f1/R:r1/S:s", "/B:hq/F:f1/R:r2"}) {
    SCOPED_TRACE(gone);
    EXPECT_FALSE(model.hasObject(ObjectPath(gone)));
  }
  EXPECT_EQ(model.findParameter(ParameterPath(ObjectPath("/B:hq/F:f1/R:r1"), "t")), nullptr);
  EXPECT_EQ(texts(present(model, ObjectPath("/B:hq"), 3)), (std::vector<std::string>{"/B:hq/F:f2"}));
  EXPECT_NE(model.findParameter(ParameterPath(ObjectPath("/B:hq"), "base")), nullptr);
}

// Siblings are listed in the order they were added, each before the
// objects below it, also when they were added out of that order's depth.
TEST(InMemoryModelTest, RemovedParametersAreListedDepthFirstInTheOrderTheObjectsWereAdded) {
  InMemoryModel model;
  for (char const* object : {"/T:t/C:c", "/T:t/A:a", "/T:t/B:b", "/T:t/A:a/X:x", "/T:t/C:c/Y:y"})
    model.setParameter(ParameterPath(ObjectPath(object), "p"), real(1.0));
  std::vector<std::string> parameters;
  for (ParameterPath const& parameter : model.removeObject(ObjectPath("/T:t")).parameters)
    parameters.push_back(parameter.str());
  EXPECT_EQ(parameters, (std::vector<std::string>{"/T:t/C:c#p", "/T:t/C:c/Y:y#p", "/T:t/A:a#p",
                                                  "/T:t/A:a/X:x#p", "/T:t/B:b#p"}));
}

TEST(InMemoryModelTest, AnObjectAddedAgainAfterItsRemovalIsANewEmptyObject) {
  InMemoryModel model;
  model.setParameter(ParameterPath(ObjectPath("/B:hq/F:f1"), "t"), real(1.0));
  std::shared_ptr<IModelObject> const before = model.getObject(ObjectPath("/B:hq/F:f1"));
  model.removeObject(ObjectPath("/B:hq"));

  EXPECT_EQ(model.addObject(ObjectPath("/B:hq/F:f1")), 2u);
  EXPECT_EQ(model.addObject(ObjectPath("/B:hq/F:f1")), 0u);
  EXPECT_EQ(model.findParameter(ParameterPath(ObjectPath("/B:hq/F:f1"), "t")), nullptr);
  // The object fetched before the removal is still there to read, empty.
  std::vector<Entry> const old = present(*before, 0);
  ASSERT_EQ(old.size(), 1u);
  EXPECT_TRUE(old[0].parameters.empty());
  EXPECT_TRUE(present(model, ObjectPath("/B:hq/F:f1"), 0)[0].parameters.empty());
}

TEST(InMemoryModelTest, RemovingAnObjectNotInTheModelRemovesNothing) {
  InMemoryModel model;
  model.addObject(ObjectPath("/B:hq/F:f1"));
  InMemoryModel::Removed const removed = model.removeObject(ObjectPath("/B:hq/F:f9"));
  EXPECT_EQ(removed.objects, 0u);
  EXPECT_TRUE(model.hasObject(ObjectPath("/B:hq/F:f1")));
}

TEST(InMemoryModelTest, SelectorThreePresentsDirectChildrenInTheOrderAdded) {
  InMemoryModel model;
  model.addObject(ObjectPath("/Valve:z"));
  model.addObject(ObjectPath("/Pump:a/Motor:m"));
  // Adding an object again neither repeats it nor moves it from its place among the children.
  model.addObject(ObjectPath("/Valve:z"));
  // A level with the whole text "Pump:a" in its first part names another object than the parsed
  // "/Pump:a", so the root gets two children that print alike.
  model.addObject(ObjectPath(Levels{{"Pump:a", ""}}, ""));
  model.setParameter(ParameterPath(ObjectPath("/Tank:b"), "level"), real(2.0));
  model.addObject(ObjectPath("/Pump:a/Motor:n"));

  EXPECT_EQ(texts(present(model, ObjectPath("/"), 3)),
            (std::vector<std::string>{"/Valve:z", "/Pump:a", "/Pump:a", "/Tank:b"}));
  // The texts cannot tell the two pumps apart, so their paths are compared. The parsed one comes
  // first, as it was created above Motor:m before the other was added.
  std::vector<Entry> const children = present(model, ObjectPath("/"), 3);
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[1].path, ObjectPath("/Pump:a"));
  EXPECT_EQ(children[2].path, ObjectPath(Levels{{"Pump:a", ""}}, ""));
  EXPECT_EQ(children[3].parameters.count("level"), 1u);
  EXPECT_EQ(texts(present(model, ObjectPath("/Pump:a"), 3)),
            (std::vector<std::string>{"/Pump:a/Motor:m", "/Pump:a/Motor:n"}));
}

// The first, a middle and the last child go, in turn and as a subtree;
// those that stay keep their order and the ones added later come after them.
TEST(InMemoryModelTest, ChildrenKeepTheirOrderAsSiblingsAreRemovedAndAdded) {
  struct Case {
    std::vector<char const*> removed;
    std::vector<std::string> left;
  };
  Case const cases[] = {
      {{"/P:a"}, {"/P:b", "/P:c", "/P:d", "/P:e"}},
      {{"/P:c"}, {"/P:a", "/P:b", "/P:d", "/P:e"}},
      {{"/P:d"}, {"/P:a", "/P:b", "/P:c", "/P:e"}},
      {{"/P:b", "/P:d", "/P:a"}, {"/P:c", "/P:e"}},
      {{"/P:c", "/P:b", "/P:a", "/P:d"}, {"/P:e"}},
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(test.removed.size());
    InMemoryModel model;
    for (char const* child : {"/P:a", "/P:b/Q:x", "/P:c", "/P:d/Q:y/R:z"})
      model.addObject(ObjectPath(child));
    for (char const* removed : test.removed)
      EXPECT_GE(model.removeObject(ObjectPath(removed)).objects, 1u);
    model.addObject(ObjectPath("/P:e"));
    EXPECT_EQ(texts(present(model, ObjectPath("/"), 3)), test.left);
    for (char const* removed : test.removed)
      EXPECT_FALSE(model.hasObject(ObjectPath(removed)));
  }
  InMemoryModel model;
  model.addObject(ObjectPath("/P:a"));
  model.removeObject(ObjectPath("/P:a"));
  model.addObject(ObjectPath("/P:a/Q:q"));
  model.addObject(ObjectPath("/P:b"));
  EXPECT_EQ(texts(present(model, ObjectPath("/"), 3)), (std::vector<std::string>{"/P:a", "/P:b"}));
  EXPECT_EQ(texts(present(model, ObjectPath("/P:a"), 3)), (std::vector<std::string>{"/P:a/Q:q"}));
}

// An object gets its entry only when it needs one; removing a parameter it
// never had, or reading parameters of an object without any, changes nothing.
TEST(InMemoryModelTest, ObjectsWithoutParametersAnswerEveryReadAndRemoval) {
  InMemoryModel model;
  ObjectPath const pump("/Plant:p/Pump:u");
  model.addObject(pump);
  ParameterPath const speed(ObjectPath("/Plant:p"), "speed");
  model.removeParameter(speed);
  EXPECT_EQ(model.findParameter(speed), nullptr);
  InMemoryModel::Removed const removed = model.removeObject(ObjectPath("/Plant:p"));
  EXPECT_EQ(removed.objects, 2u);
  EXPECT_TRUE(removed.parameters.empty());
  model.setParameter(ParameterPath(pump, "speed"), real(3.0));
  model.removeParameter(ParameterPath(pump, "speed"));
  EXPECT_EQ(model.findParameter(ParameterPath(pump, "speed")), nullptr);
  std::vector<Entry> const shown = present(model, ObjectPath("/Plant:p"), 3);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].path, pump);
  EXPECT_TRUE(shown[0].parameters.empty());
}

TEST(InMemoryModelTest, SelectorZeroPresentsTheObjectsOwnEntry) {
  InMemoryModel model;
  ObjectPath const pump("/Plant:p1/Pump:main");
  model.setParameter(ParameterPath(pump, "speed"), RealParameter(Expression{"2 * base"}));
  model.setParameter(ParameterPath(pump, "count"), IntegerParameter(3));
  model.addObject(ObjectPath("/Plant:p1/Pump:main/Motor:m"));

  // The motor below the pump must not appear: one entry is presented however many children there
  // are.
  std::vector<Entry> const own = present(model, pump, 0);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].path, pump);
  ASSERT_EQ(own[0].parameters.size(), 2u);
  EXPECT_TRUE(own[0].parameters.at("speed") ==
              ParameterValue(RealParameter(Expression{"2 * base"})));
  EXPECT_TRUE(own[0].parameters.at("count") == ParameterValue(IntegerParameter(3)));
}

TEST(InMemoryModelTest, UnknownPathIsAnsweredWithAnEmptyEntry) {
  InMemoryModel model;
  model.setParameter(ParameterPath(ObjectPath("/Pump:p"), "speed"), real(1.0));
  // Asking for a path must not create it. The hasObject check and the final list of the root's
  // children would show an object left behind by a read.
  IModelData const& data = model;

  for (char const* text : {"/Nowhere:n", "/Pump:p/Motor:m", "/Pump:q"}) {
    SCOPED_TRACE(text);
    ObjectPath const path(text);
    std::vector<Entry> const own = present(data, path, 0);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].path, path);
    EXPECT_TRUE(own[0].parameters.empty());
    EXPECT_TRUE(present(data, path, 3).empty());
    EXPECT_FALSE(model.hasObject(path));
  }
  EXPECT_EQ(texts(present(data, ObjectPath("/"), 3)), (std::vector<std::string>{"/Pump:p"}));
}

TEST(InMemoryModelTest, OtherSelectorsPresentNothing) {
  InMemoryModel model;
  model.setParameter(ParameterPath(ObjectPath("/Pump:p"), "speed"), real(1.0));
  model.addObject(ObjectPath("/Pump:p/Motor:m"));
  // Values around 0 and 3, tried on objects that have something to present: the root has a child,
  // and the pump has a parameter and a child as well.
  for (int selector : {-1, 1, 2, 4, 30}) {
    SCOPED_TRACE(selector);
    EXPECT_TRUE(present(model, ObjectPath("/"), selector).empty());
    EXPECT_TRUE(present(model, ObjectPath("/Pump:p"), selector).empty());
  }
}

TEST(InMemoryModelTest, EditsAreVisibleThroughObjectsFetchedBefore) {
  InMemoryModel model;
  ObjectPath const pump("/Pump:p");
  ParameterPath const speed(pump, "speed");
  model.addObject(pump);
  IModelData const& data = model;
  // At this point the root has one child and the pump no parameters. What these two present later
  // must come from the model's current state, not from a copy taken here.
  std::shared_ptr<IModelObject> const root = data.getObject(ObjectPath("/"));
  std::shared_ptr<IModelObject> const object = data.getObject(pump);

  model.setParameter(speed, real(1.0));
  model.addObject(ObjectPath("/Valve:v"));
  std::vector<Entry> own = present(*object, 0);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_TRUE(own[0].parameters.at("speed") == real(1.0));
  EXPECT_EQ(texts(present(*root, 3)), (std::vector<std::string>{"/Pump:p", "/Valve:v"}));

  // Replaces the value by one of another parameter type under the same name.
  model.setParameter(speed, LogicalParameter(Expression{"on"}));
  own = present(*object, 0);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_TRUE(own[0].parameters.at("speed") == ParameterValue(LogicalParameter(Expression{"on"})));
  ASSERT_NE(model.findParameter(speed), nullptr);
  EXPECT_TRUE(*model.findParameter(speed) == ParameterValue(LogicalParameter(Expression{"on"})));

  model.removeParameter(speed);
  // Removing what is not there does nothing. Unlike setParameter, it does not create /Nowhere:n on
  // the way.
  model.removeParameter(ParameterPath(pump, "missing"));
  model.removeParameter(ParameterPath(ObjectPath("/Nowhere:n"), "speed"));
  EXPECT_TRUE(present(*object, 0).at(0).parameters.empty());
  EXPECT_EQ(model.findParameter(speed), nullptr);
  EXPECT_FALSE(model.hasObject(ObjectPath("/Nowhere:n")));
}

// Presents `object` again from inside the visit of its own entry, and
// records the path the outer visit sees before and after the inner one.
struct PresentAgain {
  // Not owned, so the caller has to hold the object until the visit is over.
  IModelObject* object;
  std::vector<std::string>* seen;
  void operator()(Entry const& entry) const {
    seen->push_back(entry.path.str());
    // The inner visit begins and ends while the outer one still uses its entry. If the end of the
    // inner visit dropped a path that both share, the last text recorded would differ from the
    // first.
    std::vector<Entry> const inner = present(*object, 0);
    seen->push_back(inner.empty() ? "(none)" : inner[0].path.str());
    seen->push_back(entry.path.str());
  }
};

TEST(InMemoryModelTest, AnEntryPresentedAgainDuringItsVisitKeepsItsPath) {
  InMemoryModel model;
  ObjectPath const motor("/Pump:p/Motor:m");
  model.addObject(motor);
  std::shared_ptr<IModelObject> const object = model.getObject(motor);
  std::vector<std::string> seen;
  Applyable<Entry> applyable(StateApplyable<PresentAgain, 0, AcceptAny<Entry>>(
      PresentAgain{object.get(), &seen}, AcceptAny<Entry>()));
  object->getEntries()->apply(applyable);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"/Pump:p/Motor:m", "/Pump:p/Motor:m", "/Pump:p/Motor:m"}));
  EXPECT_EQ(texts(present(model, motor, 0)), (std::vector<std::string>{"/Pump:p/Motor:m"}));
}

// The objects handed out share the model's store, so they outlive the model
// with their parameters and the objects below them.
TEST(InMemoryModelTest, FetchedObjectsOutliveTheModel) {
  ObjectPath const pump("/Plant:p/Pump:u");
  auto model = std::make_unique<InMemoryModel>();
  model->setParameter(ParameterPath(pump, "speed"), real(2.0));
  std::shared_ptr<IModelObject> const plant = model->getObject(ObjectPath("/Plant:p"));
  // A path the model never held also gives an object, and that one has to remember its own path
  // once the model is gone.
  std::shared_ptr<IModelObject> const unknown = model->getObject(ObjectPath("/Nowhere:n"));
  model.reset();

  // The pump was not fetched before the model went, so it can only be reached through what the
  // plant keeps alive.
  std::vector<Entry> const below = present(*plant, 3);
  ASSERT_EQ(below.size(), 1u);
  EXPECT_EQ(below[0].path, pump);
  EXPECT_EQ(below[0].parameters.count("speed"), 1u);
  EXPECT_EQ(texts(present(*unknown, 0)), (std::vector<std::string>{"/Nowhere:n"}));
}

// Keeps the address of the entry it is shown.
struct EntryAddress {
  Entry const** shown;
  // Takes the address and not a copy, because the test asks what is left in the entry after the
  // visit.
  void operator()(Entry const& entry) const { *shown = &entry; }
};

// An object at most kKeptLevels deep keeps the path built for its first visit;
// a deeper one drops it when the visit ends, so deep paths cost no copy each.
TEST(InMemoryModelTest, OnlyObjectsOfFewLevelsKeepTheirPathAfterAVisit) {
  int const kept = InMemoryObject::kKeptLevels;
  std::string text;
  // Builds one level more than is kept, so that the depths below cover the limit itself and the
  // first depth past it.
  for (int i = 0; i < kept + 1; ++i)
    text += "/Level:l" + std::to_string(i);
  ObjectPath const deepest(text);
  InMemoryModel model;
  model.addObject(deepest);
  for (int depth : {1, kept, kept + 1}) {
    SCOPED_TRACE(depth);
    // The first levels of the deepest path name an object too, since adding the deepest one added
    // all those above it.
    ObjectPath const path(Levels(deepest.getLevels().begin(), deepest.getLevels().begin() + depth),
                          "");
    std::shared_ptr<IModelObject> const object = model.getObject(path);
    for (int visit = 0; visit < 2; ++visit) {
      Entry const* shown = nullptr;
      Applyable<Entry> applyable(StateApplyable<EntryAddress, 0, AcceptAny<Entry>>(
          EntryAddress{&shown}, AcceptAny<Entry>()));
      object->getEntries()->apply(applyable);
      ASSERT_NE(shown, nullptr);
      // Read after apply has returned: up to the limit the entry still has its full path, one
      // level deeper it has none. The second visit must end in the same state as the first.
      EXPECT_EQ(shown->path.getLevels().size(), depth <= kept ? path.getLevels().size() : 0u);
    }
    EXPECT_EQ(texts(present(*object, 0)), (std::vector<std::string>{path.str()}));
  }
}

// Deep objects presented lately are found again without hashing their
// paths; paths that agree in their number of levels and in their first and
// last levels but not in between still name their own objects, and one that
// names no object is still answered with an empty entry.
TEST(InMemoryModelTest, DeepPathsPresentedLatelyAreFoundByAllTheirLevels) {
  int const depth = InMemoryObject::kKeptLevels + 4;
  auto pathThrough = [depth](std::string const& middle) {
    std::string text = "/Top:t";
    for (int i = 1; i < depth - 1; ++i)
      text += i == depth / 2 ? "/Mid:" + middle : "/Level:l" + std::to_string(i);
    return ObjectPath(text + "/Last:z");
  };
  InMemoryModel model;
  std::vector<std::string> const middles = {"a", "b", "c"};
  for (std::string const& middle : middles)
    model.setParameter(ParameterPath(pathThrough(middle), "x"), real(middle[0]));
  Levels const levelsOfA = pathThrough("a").getLevels();
  ObjectPath const parentOfA(Levels(levelsOfA.begin(), levelsOfA.end() - 1), "");
  // Presenting puts the objects among those presented lately, in any order.
  for (char const* middle : {"c", "a", "b", "a"}) {
    ObjectPath const path = pathThrough(middle);
    ASSERT_EQ(texts(present(model, path, 0)), (std::vector<std::string>{path.str()}));
  }
  EXPECT_EQ(present(model, parentOfA, 3).size(), 1u);
  for (int round = 0; round < 2; ++round) {
    for (std::string const& middle : middles) {
      SCOPED_TRACE(middle);
      ObjectPath const path = pathThrough(middle);
      std::vector<Entry> const shown = present(model, path, 0);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].path, path);
      EXPECT_EQ(shown[0].parameters.count("x"), 1u);
      ParameterValue const* value = model.findParameter(ParameterPath(path, "x"));
      ASSERT_NE(value, nullptr);
      EXPECT_TRUE(*value == real(middle[0]));
    }
  }
  ObjectPath const missing = pathThrough("d");
  EXPECT_FALSE(model.hasObject(missing));
  std::vector<Entry> const shown = present(model, missing, 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].path, missing);
  EXPECT_TRUE(shown[0].parameters.empty());
  // A removed object, though presented last, is found no more; one added
  // again at its path is a new one without parameters.
  ObjectPath const removed = pathThrough("b");
  EXPECT_EQ(present(model, removed, 0).size(), 1u);
  model.removeObject(removed);
  EXPECT_FALSE(model.hasObject(removed));
  EXPECT_EQ(model.findParameter(ParameterPath(removed, "x")), nullptr);
  model.addObject(removed);
  std::vector<Entry> const again = present(model, removed, 0);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_TRUE(again[0].parameters.empty());
  EXPECT_TRUE(model.hasObject(pathThrough("a")));
}

// A plug-in may hold a deep object past its removal and present it again:
// the model still answers for its path with the object added there since,
// or with none.
TEST(InMemoryModelTest, ADeepObjectPresentedAfterItsRemovalIsFoundNoMore) {
  std::string text;
  for (int i = 0; i <= InMemoryObject::kKeptLevels + 2; ++i)
    text += "/L:l" + std::to_string(i);
  ObjectPath const path(text);
  InMemoryModel model;
  model.setParameter(ParameterPath(path, "x"), real(1.0));
  std::shared_ptr<IModelObject> const before = model.getObject(path);
  model.removeObject(ObjectPath("/L:l0"));
  std::vector<Entry> const old = present(*before, 0);
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].path, path);
  EXPECT_TRUE(old[0].parameters.empty());
  EXPECT_FALSE(model.hasObject(path));
  model.setParameter(ParameterPath(path, "y"), real(2.0));
  EXPECT_EQ(present(*before, 0).size(), 1u);
  EXPECT_NE(model.findParameter(ParameterPath(path, "y")), nullptr);
  std::vector<Entry> const shown = present(model, path, 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].parameters.count("y"), 1u);
}

// Each object keeps only its own level, so a path of many levels, empty ones
// too, is added, found, presented and destroyed level by level.
TEST(InMemoryModelTest, PathOfTenThousandLevelsIsAddedAndPresentedWhole) {
  for (std::string const level : {"/Level:l", "/"}) {
    SCOPED_TRACE(level);
    std::string text;
    for (int i = 0; i < 10000; ++i)
      text += level;
    ObjectPath const deep(text);
    // One level short of the deepest object, so selector 3 on it must present exactly that object.
    ObjectPath const parent(Levels(deep.getLevels().begin(), deep.getLevels().end() - 1), "");
    auto model = std::make_unique<InMemoryModel>();
    model->setParameter(ParameterPath(deep, "x"), real(1.0));

    EXPECT_TRUE(model->hasObject(parent));
    std::vector<Entry> const below = present(*model, parent, 3);
    ASSERT_EQ(below.size(), 1u);
    // A lower bound, which leaves room for how a text of bare slashes is divided into levels but
    // still shows that the empty ones are not merged.
    EXPECT_GE(deep.getLevels().size(), 9999u);
    EXPECT_EQ(below[0].path, deep);
    EXPECT_EQ(below[0].parameters.count("x"), 1u);
    ASSERT_NE(model->findParameter(ParameterPath(deep, "x")), nullptr);
    // Takes down ten thousand nested objects at once; a teardown that called itself for each level
    // could exhaust the stack here.
    model.reset();
  }
}

}  // namespace
