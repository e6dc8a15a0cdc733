#ifndef VORN_TOOLS_SCENARIO_SCENARIO_WRITER_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_WRITER_H_

#include <string>

#include "tools/scenario/Scenario.h"

// The JSON text of a scenario file for `scenario`, in the format that
// loadScenario() reads (docs/scenario-format.md): loading it gives a
// scenario equal to `scenario`. Members that hold nothing (an empty
// description, title or list) are left out. Values are written by
// formats/JsonShapes.h's valueJson(), so that every value reads back
// exactly: reals as the same double (those not finite as "inf", "-inf" or
// "nan"), strings that are not UTF-8 by their bytes. Paths are written as
// the text that ObjectPath's parser reads back (formats/PathText.h).
//
// REQUIRES: the scenario's names, titles, types and description are valid
// UTF-8 and its paths have a text form (pathHasText()), as in every loaded
// scenario. For the text to load, `scenario` must be one that loadScenario()
// accepts. Throws std::invalid_argument for a path without a text form,
// and std::bad_alloc when memory runs out.
std::string writeScenario(Scenario const& scenario);

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_WRITER_H_
