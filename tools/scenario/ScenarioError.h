#ifndef VORN_TOOLS_SCENARIO_SCENARIO_ERROR_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_ERROR_H_

#include <stdexcept>
#include <string>

// A scenario that cannot be used: a file that cannot be read, malformed
// JSON, or a document that is not a valid scenario. what() is
// "FILE: PLACE: PROBLEM", or "FILE: PROBLEM" when there is no place. PLACE
// is "line L, column C" for malformed JSON and the JSON pointer of the
// offending element (such as "/steps/0/set/1/kind") otherwise.
class ScenarioError : public std::runtime_error {
 public:
  ScenarioError(std::string const& file, std::string const& place, std::string const& problem);

  std::string const& file() const { return file_; }
  std::string const& place() const { return place_; }

 private:
  std::string file_;
  std::string place_;
};

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_ERROR_H_
