#ifndef VORN_TOOLS_REPLAY_TAPE_VALUES_H_
#define VORN_TOOLS_REPLAY_TAPE_VALUES_H_

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "tools/replay/Tape.h"

// The values of a tape read back, the inverse of conformance/tapeJson.h.
// Each throws std::invalid_argument, saying what is wrong, for a JSON value
// that is not of the form docs/tape.md gives.

ObjectPath readPath(nlohmann::json const& path);
ParameterPath readParameter(nlohmann::json const& parameter);
NodeInfo readNode(nlohmann::json const& node);
ParameterValue readValue(nlohmann::json const& value);
ModelEntryT<ParameterValue> readEntry(nlohmann::json const& entry);

// `readValue(value)` for the value of the record `at` of the tape `name`;
// throws TapeError naming the line when it cannot be read back.
template <class Read>
auto readAt(Read const& readValue, nlohmann::json const& value, std::string const& name,
            Tape::Event const& at) -> decltype(readValue(value)) {
  try {
    return readValue(value);
  } catch (std::exception const& error) {
    throw TapeError(name + ":" + std::to_string(at.line) + ": " + error.what());
  }
}

#endif  // VORN_TOOLS_REPLAY_TAPE_VALUES_H_
