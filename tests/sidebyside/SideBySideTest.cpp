#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <random>
#include <string>

#include "sidebyside/Scenario.h"
#include "sidebyside/SideBySide.h"

namespace {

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

TEST(SideBySideTest, ThePlugInShowsRandomHostsWhatTheLiteralModelShowsThem) {
  std::size_t const count = scenarioCount();
  std::size_t differences = 0;
  std::string first;
  for (std::size_t seed = 1; seed <= count; ++seed) {
    SeededChoices choices(seed);
    std::string const found = compareSideBySide(makeScenario(choices, 12));
    if (found.empty())
      continue;
    if (differences++ == 0)
      first = "seed " + std::to_string(seed) + ":\n" + found;
  }
  EXPECT_EQ(differences, 0u) << "of " << count << " scenarios; the first:\n" << first;
}

}  // namespace
