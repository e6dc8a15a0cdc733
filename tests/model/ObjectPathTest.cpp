/*
 * Checks how an object path is parsed from text, rendered back, compared and hashed, and how its
 * cached text and hash survive copies and moves. Tables of cases drive the parsing and equality
 * tests, with expected hashes written out as constants. str() and getHash() can be called on a
 * const path and keep what they compute, so the order of calls matters: the later tests fill the
 * caches on purpose before copying or moving. They then compare buffer addresses to tell a
 * carried-over text from a newly rendered one.
 */
#include "model/ObjectPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Levels = std::vector<ObjectPath::Level>;

// The expected hashes are 64-bit FNV-1a over the expected text, computed
// outside this code base.
constexpr std::uint64_t kEmptyHash = 14695981039346656037ULL;

// text is the input; str is the normalised rendering, and hash belongs to str, not to text. That
// is why "/A:" and "A" share one hash: both render as "/A".
struct ParseCase {
  std::string text;
  Levels levels;
  std::string str;
  std::string type;
  std::uint64_t hash;
};

// One leading and one trailing slash are dropped, then the rest is split at slashes and each level
// at its first colon. So "///" leaves "/", which is two empty levels and renders as "//", and
// "A:x:y" becomes "A" and "x:y". An empty second part loses its colon in the rendering, but an
// empty first part keeps it, as in "/:x".
std::vector<ParseCase> const kParseCases = {
    {"/", {}, "", "", kEmptyHash},
    {"", {}, "", "", kEmptyHash},
    {"/A:x/B", {{"A", "x"}, {"B", ""}}, "/A:x/B", "B", 3437703928572251550ULL},
    {"A:x/B", {{"A", "x"}, {"B", ""}}, "/A:x/B", "B", 3437703928572251550ULL},
    {"/A:x/B/", {{"A", "x"}, {"B", ""}}, "/A:x/B", "B", 3437703928572251550ULL},
    {"//A", {{"", ""}, {"A", ""}}, "//A", "A", 17209496726983266438ULL},
    {"///", {{"", ""}, {"", ""}}, "//", "", 564807061655596579ULL},
    {"/A:x:y", {{"A", "x:y"}}, "/A:x:y", "A", 3426993585803929674ULL},
    {"/A:", {{"A", ""}}, "/A", "A", 564787270446288781ULL},
    {"A", {{"A", ""}}, "/A", "A", 564787270446288781ULL},
    {"/:x", {{"", "x"}}, "/:x", "", 17197106330447416604ULL},
    {"/Plant:p1/Pump:main",
     {{"Plant", "p1"}, {"Pump", "main"}},
     "/Plant:p1/Pump:main",
     "Pump",
     5875773177260973994ULL},
    // Bytes above 0x7f enter the hash as unsigned values.
    {"/\xC3\x84:\xC3\xA9",
     {{"\xC3\x84", "\xC3\xA9"}},
     "/\xC3\x84:\xC3\xA9",
     "\xC3\x84",
     12728792424356412773ULL},
};

TEST(ObjectPathTest, ParsesRendersTypesAndHashesText) {
  for (ParseCase const& c : kParseCases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    // This path is asked for its hash before its text, the one below for its text first, so both
    // ways of filling the cache are covered.
    ObjectPath const hashedFirst(c.text);
    EXPECT_EQ(hashedFirst.getHash(), c.hash);
    EXPECT_EQ(hashedFirst.str(), c.str);

    ObjectPath const path(c.text);
    EXPECT_EQ(path.getLevels(), c.levels);
    EXPECT_EQ(path.getRootText(), "");
    EXPECT_EQ(path.str(), c.str);
    EXPECT_EQ(path.type(), c.type);
    EXPECT_EQ(path.getHash(), c.hash);
    EXPECT_EQ(std::hash<ObjectPath>()(path), c.hash);
    // Parsing must give the same path as building it from the levels directly.
    EXPECT_EQ(path, ObjectPath(c.levels, std::string()));
  }
}

// Equality and hash are expected separately: equal paths must hash alike, but paths that hash
// alike need not be equal.
struct RelationCase {
  char const* what;
  ObjectPath a;
  ObjectPath b;
  bool equal;
  bool sameHash;
};

TEST(ObjectPathTest, EqualityComparesLevelsOnly) {
  // The level {"A:x", ""} and the level {"A", "x"} both render as "/A:x", so they hash alike while
  // their levels differ. The opposite trap is the root text: it differs in two rows, yet plays no
  // part in equality or hash.
  std::vector<RelationCase> const cases = {
      {"empty text and root", ObjectPath(""), ObjectPath("/"), true, true},
      {"without leading slash", ObjectPath("A:x/B"), ObjectPath("/A:x/B"), true, true},
      {"with trailing slash", ObjectPath("/A:x/B/"), ObjectPath("/A:x/B"), true, true},
      {"colon inside first vs split level", ObjectPath(Levels{{"A:x", ""}}, ""),
       ObjectPath(Levels{{"A", "x"}}, ""), false, true},
      {"rootText of the root", ObjectPath(Levels{}, "Model"), ObjectPath("/"), true, true},
      {"rootText with levels", ObjectPath(Levels{{"A", "x"}}, "Model"), ObjectPath("/A:x"), true,
       true},
      {"different second", ObjectPath("/A:x"), ObjectPath("/A:y"), false, false},
      {"second moved to the next level", ObjectPath("/A:x/B"), ObjectPath("/A/x:B"), false, false},
      {"prefix", ObjectPath("/A"), ObjectPath("/A/B"), false, false},
      {"empty level", ObjectPath("//A"), ObjectPath("/A"), false, false},
  };
  for (RelationCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a == c.b, c.equal);
    // Asked in both directions, since equality has to be symmetric.
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
    EXPECT_EQ(c.a.getHash() == c.b.getHash(), c.sameHash);
  }
}

// The root text "Model" answers type() only while there are no levels; it never shows in str() or
// the hash. Once a level exists, the last level's first part wins, here "A".
TEST(ObjectPathTest, RootTextIsTheTypeOfAPathWithoutLevelsOnly) {
  EXPECT_EQ(ObjectPath(Levels{}, "Model").type(), "Model");
  EXPECT_EQ(ObjectPath(Levels{}, "Model").str(), "");
  EXPECT_EQ(ObjectPath(Levels{}, "Model").getHash(), kEmptyHash);
  EXPECT_EQ(ObjectPath(Levels{{"A", "x"}}, "Model").type(), "A");
}

TEST(ObjectPathTest, CopiesAndMovesAnswerLikeTheCachedOriginal) {
  std::vector<ObjectPath> const originals = {ObjectPath("/Plant:p1/Pump:main"),
                                             ObjectPath(Levels{{"A:x", ""}}, "Model"),
                                             ObjectPath(Levels{}, "Model")};
  for (ObjectPath const& original : originals) {
    SCOPED_TRACE("path \"" + original.str() + "\"");
    // Hash and text are computed before any copy is made, so the copies below start from filled
    // caches.
    std::uint64_t const hash = original.getHash();
    std::string const& text = original.str();
    EXPECT_EQ(&original.str(), &text);  // later calls answer the stored text

    ObjectPath const copy(original);
    ObjectPath assigned("/Other");
    // Caches the hash of "/Other" first; an assignment that left the old cache in place would then
    // answer with the wrong hash.
    assigned.getHash();
    assigned = original;
    // The originals are const and cannot be moved from, so a copy is made to serve as the source.
    ObjectPath movedFrom(original);
    ObjectPath const moved(std::move(movedFrom));
    ObjectPath moveAssigned("/Other");
    moveAssigned.getHash();
    moveAssigned = ObjectPath(original);

    for (ObjectPath const* other :
         std::vector<ObjectPath const*>{&copy, &assigned, &moved, &moveAssigned}) {
      EXPECT_EQ(other->getHash(), hash);
      EXPECT_EQ(other->str(), text);
      EXPECT_EQ(other->type(), original.type());
      EXPECT_EQ(other->getRootText(), original.getRootText());
      EXPECT_EQ(*other, original);
    }
  }
}

// Move assignment takes the source's caches with their flags, whatever the
// target had cached: a target that had rendered and hashed its own text
// answers with the source's, and a source's stored text is carried over,
// not rendered again (the text is longer than a string's inline buffer, so
// a new rendering would live in another buffer).
TEST(ObjectPathTest, MoveAssignmentTakesTheSourcesCachesOverTheTargets) {
  std::string const text = "/Plant:plant-one/Pump:main-feed";
  // Taken from a separate temporary path, which leaves the caches of the target and source below
  // untouched.
  std::uint64_t const hash = ObjectPath(text).getHash();
  struct Case {
    char const* what;
    bool targetCached;
    bool sourceCached;
  };
  // The four rows are all combinations of cached and uncached on either side. Cached into fresh
  // fails if the flags are not taken along, fresh into cached if the target's old ones stay set.
  for (Case const& c : {Case{"fresh into fresh", false, false}, Case{"fresh into cached", true, false},
                        Case{"cached into fresh", false, true}, Case{"cached into cached", true, true}}) {
    SCOPED_TRACE(c.what);
    ObjectPath target("/Other:x");
    if (c.targetCached)
      target.getHash();
    ObjectPath source(text);
    // The address has to be read before the move. For an uncached source it stays null and is not
    // compared, because asking for it would fill the cache.
    char const* const sourceText = c.sourceCached ? source.str().data() : nullptr;
    if (c.sourceCached)
      source.getHash();

    target = std::move(source);

    EXPECT_EQ(target.str(), text);
    EXPECT_EQ(target.getHash(), hash);
    if (c.sourceCached) {
      // The text has 31 characters; moving a string that long hands over its heap buffer, so the
      // same address proves that nothing was rendered again.
      EXPECT_EQ(target.str().data(), sourceText);
    }
  }
}

// The text form is rendered at most once per path object, by str() or by
// getHash(), and a copy or a move answers from the cache it took: each
// later call returns the same stored text, in the same buffer.
TEST(ObjectPathTest, TextIsRenderedAtMostOncePerPath) {
  ObjectPath const byText("/Plant:plant-one/Pump:main-feed");
  char const* const rendered = byText.str().data();
  // Hashing after str() must reuse the text already there and leave its buffer alone.
  byText.getHash();
  EXPECT_EQ(byText.str().data(), rendered);

  ObjectPath const byHash("/Plant:plant-one/Valve:bypass");
  // Here hashing comes first and str() follows.
  std::uint64_t const hash = byHash.getHash();
  char const* const hashed = byHash.str().data();
  EXPECT_EQ(byHash.getHash(), hash);
  EXPECT_EQ(byHash.str().data(), hashed);

  ObjectPath copy(byHash);
  char const* const copied = copy.str().data();
  // Both strings are alive, so different addresses show that the copy owns its text.
  EXPECT_NE(copied, hashed);
  EXPECT_EQ(copy.getHash(), hash);
  EXPECT_EQ(copy.str().data(), copied);

  ObjectPath const moved(std::move(copy));
  // Unlike the copy, the move keeps the buffer it took from its source.
  EXPECT_EQ(moved.str().data(), copied);
  EXPECT_EQ(moved.getHash(), hash);
}

// A moved-from path is the root path again: no levels, no rootText, no
// stale cache, so it hashes like every path it equals.
TEST(ObjectPathTest, MovedFromPathIsTheRootPath) {
  std::vector<ObjectPath> const originals = {ObjectPath("/Plant:p1/Pump:main"),
                                             ObjectPath(Levels{{"A", "x"}}, "Model"),
                                             ObjectPath(Levels{}, "Model")};
  ObjectPath const root("/");
  // A lookup here needs both hash and equality to agree, so a moved-from path with a stale hash
  // would not be found even though it equals the root.
  std::unordered_set<ObjectPath> const holdsRoot = {root};
  for (ObjectPath const& original : originals) {
    SCOPED_TRACE("path \"" + original.str() + "\"");
    original.getHash();  // the moved caches are filled
    ObjectPath constructedFrom(original);
    ObjectPath const constructed(std::move(constructedFrom));
    ObjectPath assignedFrom(original);
    ObjectPath assigned("/Other");
    assigned = std::move(assignedFrom);
    EXPECT_EQ(constructed, original);
    EXPECT_EQ(assigned.getHash(), original.getHash());

    // Reading these after the move is deliberate, as the moved-from state is what is tested. The
    // "Model" original has no levels and equals the root even with its text left behind, so only
    // the root text and type checks can catch that.
    for (ObjectPath const* source :
         std::vector<ObjectPath const*>{&constructedFrom, &assignedFrom}) {
      EXPECT_EQ(*source, root);
      EXPECT_TRUE(source->getLevels().empty());
      EXPECT_EQ(source->getRootText(), "");
      EXPECT_EQ(source->type(), "");
      EXPECT_EQ(source->str(), "");
      EXPECT_EQ(source->getHash(), root.getHash());
      EXPECT_EQ(holdsRoot.count(*source), 1u);
    }
  }
}

TEST(ObjectPathTest, HashSetTellsPathsThatHashAlikeApart) {
  // Six insertions leave four entries: "/A:x/B/" and "A:x/B" are one path, and so are the root
  // named "Model" and "/". The two single-level paths that both render as "/A:x" collide in hash
  // but stay apart.
  std::unordered_set<ObjectPath> paths;
  paths.insert(ObjectPath("/A:x/B/"));
  paths.insert(ObjectPath(Levels{{"A:x", ""}}, ""));
  paths.insert(ObjectPath(Levels{{"A", "x"}}, ""));
  paths.insert(ObjectPath("A:x/B"));
  paths.insert(ObjectPath(Levels{}, "Model"));
  paths.insert(ObjectPath("/"));

  EXPECT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths.count(ObjectPath("/A:x/B")), 1u);
  EXPECT_EQ(paths.count(ObjectPath("/A:x")), 1u);
  EXPECT_EQ(paths.count(ObjectPath("")), 1u);
  EXPECT_EQ(paths.count(ObjectPath("/A/x")), 0u);
}

}  // namespace
