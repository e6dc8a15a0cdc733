// What the text trace says of the objects and callbacks a step removes and
// adds: on their own lines, only in the steps that have them; an
// announcement for an object the model no longer holds, which the agent
// remembers; and, with --explain, the steps after the callback went.
#include <string>

#include <gtest/gtest.h>

#include "RunnerInvocation.h"

namespace {

// r2's expression changes (the agent remembers r2), r2 goes, then a new
// callback is announced for it; "rooms" goes and later steps explain it.
std::string const kScenario = R"({"objects": [
  {"path": "/B:hq/R:r1", "parameters": {"t": {"kind": "Real", "value": {"expression": "a"}}}},
  {"path": "/B:hq/R:r2", "parameters": {"t": {"kind": "Real", "value": {"expression": "b"}}}}],
 "callbacks": [{"name": "rooms", "patterns": ["/*:B/*:R"], "types": ["R"]}],
 "steps": [
  {"title": "r2 changes",
   "set": [{"object": "/B:hq/R:r2", "parameter": "t", "kind": "Real", "value": {"expression": "c"}}]},
  {"title": "r2 goes, a floor comes", "removeObjects": ["/B:hq/R:r2"],
   "addObjects": [{"path": "/B:hq/F:f1/R:r3"}]},
  {"title": "rooms goes, late comes", "removeCallbacks": ["rooms"],
   "addCallbacks": [{"name": "late", "patterns": ["/*:B/*:R"], "types": ["R"]}]},
  {"title": "nothing"}]})";

TEST(ObjectsTraceTest, TheTraceNamesTheObjectsAndCallbacksThatCameAndWent) {
  TemporaryDirectory const directory;
  std::string const file = directory.write("s.json", kScenario);
  RunnerResult const run = runRunner({file});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_GT(run.out.find("  objects "), run.out.find("Step 2"));
  EXPECT_EQ(run.out.find("  objects "), run.out.rfind("  objects ")) << "step 2 alone";
  for (char const* line :
       {"Step 2: r2 goes, a floor comes\n"
        "  objects      removed /B:hq/R:r2; added /B:hq/F:f1/R:r3 (and 1 above)\n"
        "  changed      /B:hq/R:r2#t\n",
        "Step 3: rooms goes, late comes\n"
        "  callbacks    removed rooms; added late\n"
        "  changed      (none)\n",
        "  pending      late  because announced as new callback for /B:hq/R:r2 (removed from the "
        "model; the agent remembers it)\n"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
  }
  EXPECT_EQ(run.out.find("  callbacks"), run.out.rfind("  callbacks")) << "step 3 alone";
}

TEST(ObjectsTraceTest, ExplainSaysARemovedCallbackIsGoneInEveryLaterStep) {
  TemporaryDirectory const directory;
  std::string const file = directory.write("s.json", kScenario);
  RunnerResult const run = runRunner({"--explain", "rooms", file});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Step 3: rooms goes, late comes\n"
                         "  callbacks    removed rooms\n"
                         "  changedParents  (none)\n"
                         "  pending      (none)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Step 4: nothing\n"
                         "  changedParents  (none)\n"
                         "  gone         rooms  removed from the pool at step 3\n\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
