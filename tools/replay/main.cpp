// vorn_tape_replay: plays a host tape back to the plug-in it is linked with
// and reports the first call where the plug-in now asks or answers
// otherwise than the tape recorded.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/replay/Tape.h"
#include "tools/replay/TapeCompare.h"
#include "tools/replay/TapeReplay.h"

namespace {

// The exit statuses, as the man page lists them.
constexpr int kSame = 0;
constexpr int kDiffers = 1;
constexpr int kBadInput = 2;

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "Plays a host tape (docs/tape.md) back to the plug-in this program is linked with, on a "
      "host made of the tape, and reports the first call where the plug-in now asks or answers "
      "otherwise. Exit status: 0 when every call matches, 1 at the first difference, 2 for "
      "bad input.",
      "vorn_tape_replay");
  std::string path;
  app.add_option("TAPE", path, "the tape to play back")->required();
  app.set_version_flag("--version", VORN_VERSION);
  try {
    app.parse(argc, argv);
  } catch (CLI::ParseError const& error) {
    int const status = app.exit(error);
    return status == 0 ? kSame : kBadInput;
  }
  try {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::cerr << "vorn_tape_replay: " << path << ": cannot be opened\n";
      return kBadInput;
    }
    Tape const expected = readTape(file, path);
    std::istringstream replayed(replayTape(expected, path, replayedAgent()));
    Tape const actual = readTape(replayed, "the replay");
    if (auto const difference = compareTapes(expected, actual)) {
      std::cout << path << ": the plug-in differs from the tape at call "
                << difference->expectedCall << " (call " << difference->actualCall
                << " of the replay)\n  expected: " << difference->expected
                << "\n  actual:   " << difference->actual << "\n";
      return kDiffers;
    }
    std::cout << path << ": every call matches the tape\n";
    return kSame;
  } catch (TapeError const& error) {
    std::cerr << "vorn_tape_replay: " << error.what() << "\n";
    return kBadInput;
  } catch (nlohmann::json::exception const& error) {
    std::cerr << "vorn_tape_replay: " << path
              << ": a record is not of the form docs/tape.md gives: " << error.what() << "\n";
    return kBadInput;
  } catch (std::bad_alloc const&) {
    std::cerr << "vorn_tape_replay: out of memory\n";
    return kBadInput;
  } catch (std::exception const& error) {
    // The tape's host failed where the plug-in's agent is made.
    std::cerr << "vorn_tape_replay: " << path << ": " << error.what() << "\n";
    return kBadInput;
  }
}
