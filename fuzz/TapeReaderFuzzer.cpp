// Fuzzes the tape replayer with arbitrary bytes as a tape: every input is
// read or refused with a TapeError (or, for a record of another form than
// the tape's, the JSON library's error), never a crash, however deep it
// nests or however large its numbers. A tape that reads is the same as
// itself to the comparer; shown as a trace and played back to the plug-in it
// fails only with those errors, and the replay's own tape reads back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "tools/replay/Tape.h"
#include "tools/replay/TapeCompare.h"
#include "tools/replay/TapeReplay.h"
#include "tools/replay/TapeTrace.h"

namespace {

constexpr char kFileName[] = "fuzz.tape";

std::optional<Tape> readOrRefuse(std::string const& text, char const* name) {
  std::istringstream in(text);
  try {
    return readTape(in, name);
  } catch (TapeError const&) {
  } catch (nlohmann::json::exception const&) {
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::optional<Tape> const tape =
      readOrRefuse(std::string(reinterpret_cast<char const*>(data), size), kFileName);
  if (!tape)
    return 0;
  fuzzCheck(!compareTapes(*tape, *tape), "a tape is the same as itself");
  try {
    traceOfTape(*tape, kFileName, [](Trace::Step const&, DependencyGraph const&) {});
  } catch (TapeError const&) {
  } catch (nlohmann::json::exception const&) {
  }
  std::optional<std::string> replayed;
  try {
    replayed = replayTape(*tape, kFileName, replayedAgent());
  } catch (TapeError const&) {
  } catch (nlohmann::json::exception const&) {
  } catch (std::runtime_error const&) {
    // The tape's host failed where the agent is made.
  }
  if (replayed) {
    std::optional<Tape> const actual = readOrRefuse(*replayed, "the replay");
    fuzzCheck(actual.has_value(), "the replay's own tape reads back");
    compareTapes(*tape, *actual);
  }
  return 0;
}
