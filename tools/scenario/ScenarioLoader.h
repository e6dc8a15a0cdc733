#ifndef VORN_TOOLS_SCENARIO_SCENARIO_LOADER_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_LOADER_H_

#include <string>

#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioLimits.h"

// Loads a scenario from `text`, the JSON content of a file named `fileName`
// (used only in messages). The format is described in
// docs/scenario-format.md. Besides the types and shapes of every element, it
// checks that object paths and callback names are unique, that a step
// removes only objects of the model at that step (never the root), adds only
// objects not declared at that step, sets or removes parameters only of the
// objects declared at that step, removes only parameters that exist at that
// step and only callbacks that are in the pool at that step, and adds only
// callbacks whose name was never taken. The warnings about what callbacks
// watch follow the model from the step each callback enters the pool. No object of the
// JSON text may give one member twice. The text is read once, by readJson()
// (tools/scenario/JsonLocation.h): a byte order mark at its start is
// ignored, a NUL byte outside a string is an error. The objects, callbacks
// and steps are read one by one as the text goes, each once what it may
// refer to is read, so that no whole JSON document is held beside the
// scenario when the text gives them in that order; the problem reported is
// the one a whole document would give.
//
// Throws ScenarioError, naming `fileName` and the place, for any text that is
// not a valid scenario, and for one that passes a limit of `limits` checked
// while loading, inputBytes aside (the JSON nesting and repeated members are
// checked as the text is read, before the document is built past them); any
// bytes are accepted as input. Throws std::bad_alloc when memory runs out.
Scenario loadScenario(std::string const& text, std::string const& fileName,
                      ScenarioLimits const& limits = ScenarioLimits());

// The scenario file name that stands for standard input, and the name
// messages give it.
inline constexpr char kStandardInput[] = "-";
inline constexpr char kStandardInputName[] = "<stdin>";

// Reads the file at `path`, or standard input when `path` is kStandardInput,
// and loads it with loadScenario(). Throws ScenarioError naming `path` (or
// kStandardInputName) when the file cannot be read, or when it holds more
// than limits.inputBytes: a regular file is measured before it is read,
// other input is counted as it is read, so no more than the limit and one
// buffer is ever held.
Scenario loadScenarioFile(std::string const& path, ScenarioLimits const& limits);

// The name that messages give the scenario file `path`.
std::string scenarioFileName(std::string const& path);

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_LOADER_H_
