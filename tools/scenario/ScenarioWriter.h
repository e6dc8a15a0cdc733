#ifndef VORN_TOOLS_SCENARIO_SCENARIO_WRITER_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_WRITER_H_

#include <string>

#include "tools/scenario/Scenario.h"

// The JSON text of a scenario file for `scenario`, in the format that
// loadScenario() reads (docs/scenario-format.md): loading it gives a
// scenario equal to `scenario`. Members that hold nothing (an empty
// description, title or list) are left out; reals are written so that they
// read back as the same double.
//
// REQUIRES: every text in `scenario` is valid UTF-8, as in every loaded
// scenario. For the text to load, `scenario` must be one that loadScenario()
// accepts. Throws std::bad_alloc when memory runs out.
std::string writeScenario(Scenario const& scenario);

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_WRITER_H_
