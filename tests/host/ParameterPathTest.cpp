#include "host/ParameterPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/ObjectPathOutput.h"
#include "model/ObjectPath.h"

namespace {

using Levels = std::vector<ObjectPath::Level>;

struct TextCase {
  ObjectPath object;
  std::string name;
  std::string str;
  // 64-bit FNV-1a over the object's text form, a 0 byte and the name,
  // computed outside this code base.
  std::uint64_t hash;
};

// The root hashes as "/" whatever its root text, so the second and third cases share a hash. "A/"
// is first brought to the form "/A".
TEST(ParameterPathTest, NamesItsNodeAndHashesObjectAndName) {
  std::vector<TextCase> const cases = {
      {ObjectPath("/Plant:p1/Pump:main"), "speed", "/Plant:p1/Pump:main#speed",
       18424486578437615233ULL},
      {ObjectPath("/"), "mode", "/#mode", 11448667436436998872ULL},
      {ObjectPath(Levels{}, "Model"), "mode", "/#mode", 11448667436436998872ULL},
      {ObjectPath("A/"), "", "/A#", 17192209105656310935ULL},
  };
  for (TextCase const& c : cases) {
    SCOPED_TRACE(c.str);
    ParameterPath const path(c.object, c.name);
    EXPECT_EQ(path.getObjectPath(), c.object);
    // Compared separately because equality of object paths ignores the root text.
    EXPECT_EQ(path.getObjectPath().getRootText(), c.object.getRootText());
    EXPECT_EQ(path.getName(), c.name);
    EXPECT_EQ(path.str(), c.str);
    EXPECT_EQ(path.getHash(), c.hash);
    EXPECT_EQ(std::hash<ParameterPath>()(path), c.hash);
    // A copy must give the same hash, also when the original has already computed its own.
    EXPECT_EQ(ParameterPath(path).getHash(), c.hash);
  }
}

// Groups of unequal paths whose object text, "#" and name join alike; each
// must get a name of its own, and ordinary texts are shown as they are.
TEST(ParameterPathTest, NodeNamesEscapeSeparatorsSoUnequalPathsNeverShareOne) {
  struct NameCase {
    ParameterPath path;
    std::string str;
  };
  std::vector<NameCase> const cases = {
      {{ObjectPath("/P:a/Q"), "x#y"}, "/P:a/Q#x%23y"},
      {{ObjectPath("/P:a/Q#x"), "y"}, "/P:a/Q%23x#y"},
      {{ObjectPath("/"), "p"}, "/#p"},
      {{ObjectPath("//"), "q"}, "/:#q"},
      {{ObjectPath(Levels{{"", ""}, {"", ""}}, ""), "p"}, "/:/:#p"},
      {{ObjectPath(Levels{{"", "x"}}, ""), "p"}, "/:x#p"},
      {{ObjectPath(Levels{{"A:x", ""}}, ""), "n"}, "/A%3Ax#n"},
      {{ObjectPath(Levels{{"A", "x"}}, ""), "n"}, "/A:x#n"},
      {{ObjectPath("/A:x:y"), "n"}, "/A:x%3Ay#n"},
      {{ObjectPath(Levels{{"A", "x/B"}}, ""), "n"}, "/A:x%2FB#n"},
      {{ObjectPath("/A:x/B"), "n"}, "/A:x/B#n"},
      {{ObjectPath("/A"), "b/c:d"}, "/A#b%2Fc%3Ad"},
      {{ObjectPath("/A"), "%23"}, "/A#%2523"},
      {{ObjectPath("/A"), "#"}, "/A#%23"},
      {{ObjectPath("/A#"), ""}, "/A%23#"},
      // Every character of the path to escape: the same raw text, /###.
      {{ObjectPath("/"), "##"}, "/#%23%23"},
      {{ObjectPath("/#"), "#"}, "/%23#%23"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].str);
    EXPECT_EQ(cases[i].path.str(), cases[i].str);
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(cases[i].path.str(), cases[j].path.str()) << "also " << cases[j].str;
    }
  }
  // `:` parses to the same path as `//`, so the two share a name.
  EXPECT_EQ(ParameterPath(ObjectPath(":"), "q").str(), "/:#q");
}

struct RelationCase {
  char const* what;
  ParameterPath a;
  ParameterPath b;
  bool equal;
};

TEST(ParameterPathTest, EqualPathsAreEqualAndHashAlike) {
  // In the last case a level of type "A:x" without a name and one of type "A" named "x" both read
  // "/A:x". Their hashes agree, so equality must compare the levels and not the text.
  std::vector<RelationCase> const cases = {
      {"same texts", {ObjectPath("/A:x/B/"), "n"}, {ObjectPath("A:x/B"), "n"}, true},
      {"objects differ in rootText only",
       {ObjectPath(Levels{{"A", "x"}}, "Model"), "n"},
       {ObjectPath("/A:x"), "n"},
       true},
      {"other name", {ObjectPath("/A:x"), "n"}, {ObjectPath("/A:x"), "m"}, false},
      {"other object", {ObjectPath("/A:x"), "n"}, {ObjectPath("/A:y"), "n"}, false},
      {"objects that hash alike",
       {ObjectPath(Levels{{"A:x", ""}}, ""), "n"},
       {ObjectPath(Levels{{"A", "x"}}, ""), "n"},
       false},
  };
  for (RelationCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
    // Nothing is asked of the hashes of unequal paths, since a collision is allowed.
    if (c.equal) {
      EXPECT_EQ(c.a.getHash(), c.b.getHash());
    }
  }
}

TEST(ParameterPathTest, WorksAsAHashSetElement) {
  std::unordered_set<ParameterPath> set;
  set.insert(ParameterPath(ObjectPath("/Plant:p1/Pump:main"), "speed"));
  set.insert(ParameterPath(ObjectPath("Plant:p1/Pump:main/"), "speed"));
  set.insert(ParameterPath(ObjectPath("/Plant:p1/Pump:main"), "flow"));
  set.insert(ParameterPath(ObjectPath(Levels{{"A:x", ""}}, ""), "n"));
  set.insert(ParameterPath(ObjectPath(Levels{{"A", "x"}}, ""), "n"));

  // Five insertions leave four elements: the first two are the same path written differently,
  // while the last two only share a hash and must both stay.
  EXPECT_EQ(set.size(), 4u);
  EXPECT_EQ(set.count(ParameterPath(ObjectPath("/Plant:p1/Pump:main"), "speed")), 1u);
  EXPECT_EQ(set.count(ParameterPath(ObjectPath("/Plant:p1/Pump:main"), "Speed")), 0u);
  // Finds the element of type "A" named "x", not the one that collides with it.
  EXPECT_EQ(set.count(ParameterPath(ObjectPath("/A:x"), "n")), 1u);
}

// A moved-from parameter path is the empty one, the root object's parameter
// with the empty name, and hashes like it.
TEST(ParameterPathTest, MovedFromPathIsTheEmptyPath) {
  std::vector<ParameterPath> const originals = {
      ParameterPath(ObjectPath("/Plant:p1/Pump:main"), "speed"),
      ParameterPath(ObjectPath(Levels{}, "Model"), "mode")};
  ParameterPath const empty(ObjectPath("/"), "");
  std::unordered_set<ParameterPath> const holdsEmpty = {empty};
  for (ParameterPath const& original : originals) {
    SCOPED_TRACE(original.str());
    original.getHash();  // the moved caches are filled
    ParameterPath constructedFrom(original);
    ParameterPath const constructed(std::move(constructedFrom));
    ParameterPath assignedFrom(original);
    ParameterPath assigned(ObjectPath("/Other"), "n");
    assigned = std::move(assignedFrom);
    EXPECT_EQ(constructed, original);
    EXPECT_EQ(constructed.getHash(), original.getHash());
    EXPECT_EQ(assigned, original);
    EXPECT_EQ(assigned.getHash(), original.getHash());

    for (ParameterPath const* source :
         std::vector<ParameterPath const*>{&constructedFrom, &assignedFrom}) {
      EXPECT_EQ(*source, empty);
      EXPECT_EQ(source->getObjectPath().getRootText(), "");
      EXPECT_EQ(source->str(), "/#");
      EXPECT_EQ(source->getHash(), empty.getHash());
      EXPECT_EQ(holdsEmpty.count(*source), 1u);
    }
  }
}

// Move assignment takes the source's name and hash cache with its flag,
// whatever the target had: a target that had hashed its own path answers
// with the source's hash, computed afresh when the source had none.
TEST(ParameterPathTest, MoveAssignmentTakesTheSourcesNameAndHashOverTheTargets) {
  ParameterPath const expected(ObjectPath("/Plant:plant-one/Pump:main-feed"), "speed-setpoint");
  // 64-bit FNV-1a over "/Plant:plant-one/Pump:main-feed", a 0 byte and
  // "speed-setpoint", computed outside this code base.
  std::uint64_t const hash = 919323825669703838ULL;
  struct Case {
    char const* what;
    bool targetHashed;
    bool sourceHashed;
  };
  for (Case const& c : {Case{"fresh into fresh", false, false}, Case{"fresh into hashed", true, false},
                        Case{"hashed into fresh", false, true}, Case{"hashed into hashed", true, true}}) {
    SCOPED_TRACE(c.what);
    ParameterPath target(ObjectPath("/Other:x"), "other-name");
    if (c.targetHashed)
      target.getHash();
    ParameterPath source(expected);
    if (c.sourceHashed)
      source.getHash();

    target = std::move(source);

    EXPECT_EQ(target, expected);
    EXPECT_EQ(target.getName(), "speed-setpoint");
    EXPECT_EQ(target.str(), "/Plant:plant-one/Pump:main-feed#speed-setpoint");
    EXPECT_EQ(target.getHash(), hash);
  }
}

// The empty text and "/" both give the root, written as "/" even when it has a root text. "//A"
// keeps its empty first level, so its two slashes stay.
TEST(ObjectPathOutputTest, WritesTheTextFormOrSlashForTheRoot) {
  struct OutputCase {
    ObjectPath path;
    std::string text;
  };
  std::vector<OutputCase> const cases = {
      {ObjectPath("/"), "/"},
      {ObjectPath(""), "/"},
      {ObjectPath(Levels{}, "Model"), "/"},
      {ObjectPath("A:x/B/"), "/A:x/B"},
      {ObjectPath("//A"), "//A"},
  };
  for (OutputCase const& c : cases) {
    SCOPED_TRACE(c.text);
    std::ostringstream out;
    std::ostream& returned = out << c.path;
    // The operator must return the stream it was given so that insertions can be chained.
    EXPECT_EQ(&returned, &out);
    out << "|";
    EXPECT_EQ(out.str(), c.text + "|");
    EXPECT_EQ(objectText(c.path), c.text);
  }
}

}  // namespace
