#ifndef VORN_TOOLS_REPLAY_TAPE_VALUES_H_
#define VORN_TOOLS_REPLAY_TAPE_VALUES_H_

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "formats/JsonShapes.h"
#include "tools/replay/Tape.h"

// The values of a tape are read back by the readers of formats/JsonShapes.h
// (readPath, readParameter, readNode, readValue, readEntry, readCallback,
// readTexts), the inverses of the writers the recorder uses.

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
