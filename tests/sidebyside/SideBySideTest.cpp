/*
 * Drives hosts through scenarios of callback additions and model changes and checks that the
 * plug-in's agent and the literal model's behave alike. One scenario is built by hand from the
 * step helpers here, and its pool queries are also checked against the literal model alone. The
 * rest come from makeScenario(), fed by a seeded source of choices. In both cases an empty text
 * from compareSideBySide() means agreement, and any other text becomes the failure message.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "literal/LiteralAgent.h"
#include "sidebyside/RecordingHost.h"
#include "sidebyside/Scenario.h"
#include "sidebyside/SideBySide.h"

namespace {

// The standard fixes the sequence of std::mt19937_64 for a seed, so the seed printed in a failure
// repeats the same draws. Taking the remainder keeps that true across standard libraries, which
// std::uniform_int_distribution would not. `n` must not be 0.
class SeededChoices : public Choices {
 public:
  explicit SeededChoices(std::uint64_t seed) : random_(seed) {}
  std::size_t below(std::size_t n) override { return random_() % n; }

 private:
  std::mt19937_64 random_;
};

// How many scenarios the seeded run compares: VORN_SIDE_BY_SIDE_SCENARIOS
// when set (for a long run by hand), else enough for a few seconds.
std::size_t scenarioCount() {
  char const* const count = std::getenv("VORN_SIDE_BY_SIDE_SCENARIOS");
  return count != nullptr ? std::stoul(count) : 3000;
}

Step callbackStep(std::string const& name, std::string const& type) {
  Step step(Step::Kind::kAddCallback);
  step.callback = HostCallback{name, {type}, {}};
  return step;
}

Step rootChange(std::string const& rootText) {
  Step step(Step::Kind::kChange);
  step.changed = {{ObjectPath({}, rootText), "p"}};
  return step;
}

// A root object stored with rootText "Root" (callbacks rootcb on "Root" and
// anon on ""), then named with "" while the new callback lateroot on
// "Root" waits.
Scenario rootNamedWithTwoRootTexts() {
  Scenario scenario;
  HostObject root;
  root.rootText = "Root";
  root.parameters["p"] = RealParameter(Expression{"x"});
  scenario.objects = {root};
  scenario.steps = {callbackStep("rootcb", "Root"), callbackStep("anon", ""), rootChange("Root"),
                    callbackStep("lateroot", "Root"), rootChange("")};
  return scenario;
}

// The pool queries of the host's last change.
std::vector<std::string> queriesOfTheLastChange(std::vector<Event> const& events) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Later matches overwrite earlier ones, so the queries of previous changes are skipped. This
    // relies on the host recording its execute call ahead of the queries made during it.
    if (events[i].op == "host calls" && events[i].args == "execute")
      last = i;
  }
  std::vector<std::string> queries;
  for (std::size_t i = last; i < events.size(); ++i) {
    if (events[i].op == "getCallbackNamesWithAspect" ||
        events[i].op == "getNewCallbackNamesWithAspect")
      queries.push_back(events[i].op + " " + events[i].args + " " + events[i].result);
  }
  return queries;
}

TEST(SideBySideTest, TheLiteralModelAsksTheExistingCallbacksUnderTheChangesOwnRootText) {
  Scenario const scenario = rootNamedWithTwoRootTexts();
  RecordingHost host(scenario);
  host.makeAgent([](IBasicRules const& rules, DependencyManager& manager, CallbackPool& pool) {
    return literal::createAgent(rules, manager, pool);
  });
  for (Step const& step : scenario.steps)
    host.run(step);
  // The last change carries the rootText "", so the query for existing callbacks finds anon and
  // not rootcb. The query for new callbacks uses the stored "Root" and finds lateroot.
  EXPECT_EQ(queriesOfTheLastChange(host.events()),
            (std::vector<std::string>{"getCallbackNamesWithAspect type '' [anon]",
                                      "getNewCallbackNamesWithAspect type 'Root' [lateroot]"}));
  std::string const difference = compareSideBySide(scenario);
  EXPECT_TRUE(difference.empty()) << difference;
}

TEST(SideBySideTest, ThePlugInShowsRandomHostsWhatTheLiteralModelShowsThem) {
  std::size_t const count = scenarioCount();
  std::size_t differences = 0;
  std::string first;
  for (std::size_t seed = 1; seed <= count; ++seed) {
    SeededChoices choices(seed);
    std::string const found = compareSideBySide(makeScenario(choices, 12));
    if (found.empty())
      continue;
    // Only the first difference is kept, while the loop goes on to count the others.
    if (differences++ == 0)
      first = "seed " + std::to_string(seed) + ":\n" + found;
  }
  EXPECT_EQ(differences, 0u) << "of " << count << " scenarios; the first:\n" << first;
}

}  // namespace
