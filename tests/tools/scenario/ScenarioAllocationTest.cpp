// What reading a scenario allocates for each element: nothing for the
// JSON of the element once the buffers it is built in have grown, and for
// an object nothing but what the scenario keeps of it.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "faults/FailingAllocator.h"
#include "tools/scenario/JsonLocation.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioLoader.h"

namespace {

// A scenario of `count` objects alike but for their paths, which are as
// long as each other: two levels of short texts, the object's two
// parameters named with texts too long to be kept within a std::string, one
// an expression whose text is too, one a list.
std::string scenarioOf(std::size_t count) {
  std::string text = R"({"description": "objects alike", "objects": [)";
  for (std::size_t i = 0; i < count; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "/Area:a%06zu/Pump:p%06zu", i, i);
    text += std::string(i == 0 ? "" : ",") + R"({"path": ")" + path + R"(", "parameters": {)" +
            R"("speedOfTheMainPump": {"kind": "Real",)" +
            R"( "value": {"expression": "inflowOfTheArea * 2"}},)" +
            R"("levelsOfTheSensors": {"kind": "RealList", "value": [1, 2.5, 3]}}})";
  }
  return text + R"(], "steps": []})";
}

// Takes the objects and reads a little of each, keeping nothing.
class ReadingSink : public JsonElementSink {
 public:
  bool takes(std::string_view name) override { return name == "objects"; }
  void element(std::string_view, std::size_t, JsonValue value) override {
    elements_ += value.find("parameters")->find("levelsOfTheSensors")->find("value")->size();
  }
  std::size_t elements() const { return elements_; }

 private:
  std::size_t elements_ = 0;
};

// The allocations of reading `text` with a ReadingSink, which must find
// `lists` lists of three elements in it.
std::size_t allocationsToRead(std::string const& text, std::size_t lists) {
  ReadingSink sink;
  failingAllocator::arm(0);
  JsonReading const reading = readJson(text, {100, "value", 1000000}, &sink);
  std::size_t const allocations = failingAllocator::disarm();
  EXPECT_EQ(reading.stop, JsonReading::Stop::kNone);
  EXPECT_EQ(sink.elements(), 3 * lists);
  return allocations;
}

// The allocations of loading `text`, which holds `objects` objects.
std::size_t allocationsToLoad(std::string const& text, std::size_t objects) {
  failingAllocator::arm(0);
  std::size_t loaded = 0;
  {
    Scenario const scenario = loadScenario(text, "s.json");
    loaded = scenario.objects.size();
  }
  std::size_t const allocations = failingAllocator::disarm();
  EXPECT_EQ(loaded, objects);
  return allocations;
}

TEST(ScenarioAllocationTest, ReadingAnElementAllocatesNothingOnceItsBuffersHaveGrown) {
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "operator new is not this binary's own here (valgrind replaces it)";
  std::size_t const few = allocationsToRead(scenarioOf(10), 10);
  std::size_t const many = allocationsToRead(scenarioOf(1000), 1000);
  EXPECT_EQ(many, few) << "10 objects took " << few << " allocations, 1000 took " << many;
}

// The scenario keeps three arrays of each object: its path's levels, its
// parameters and the list's values, and three texts: the parameters' names
// and the expression's. The scenario's list of objects and the loader's
// tables grow by doubling, a few allocations for all.
TEST(ScenarioAllocationTest, LoadingAnObjectAllocatesOnlyWhatTheScenarioKeeps) {
  if (!failingAllocator::inUse())
    GTEST_SKIP() << "operator new is not this binary's own here (valgrind replaces it)";
  std::size_t const count = 1000;
  std::size_t const kept = 6;
  std::size_t const once = allocationsToLoad(scenarioOf(count), count);
  std::size_t const twice = allocationsToLoad(scenarioOf(2 * count), 2 * count);
  ASSERT_GT(twice, once);
  EXPECT_LE(twice - once, kept * count + 16)
      << count << " objects more took " << twice - once << " allocations more";
}

}  // namespace
