#ifndef VORN_TOOLS_REPLAY_TAPE_H_
#define VORN_TOOLS_REPLAY_TAPE_H_

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A tape as the replayer reads it (docs/tape.md): its records in order,
// without the first line and the end record, each call with the records
// nested in it.
struct Tape {
  // The implicit move is noexcept as nlohmann::json's own is; the check flags
  // every class that holds a json.
  // NOLINTNEXTLINE(bugprone-exception-escape)
  struct Event {
    enum class Kind { kCall, kReturned, kThrew, kLog };
    Kind kind;
    std::size_t call = 0;      // the call's number; for a log line, the last call started before it
    std::size_t line = 0;      // in the file, from 1
    bool byHost = false;       // calls only
    std::string operation;     // calls only
    nlohmann::json arguments;  // calls: args; returned: the result; threw: the text; log: the text
    // Calls only: the index of the record that ends the call, and the
    // indexes of the calls and log lines directly inside it, in order.
    std::size_t end = 0;
    std::vector<std::size_t> inside;
  };

  std::vector<Event> events;
  std::vector<std::size_t> top;  // the records inside no call, in order
  bool logged = false;           // the tape holds a log line
};

// A tape that cannot be read: what() names the file, the line and the fault.
// Not a std::runtime_error, which the plug-in turns into no node when it
// comes from the pool: a tape found bad during the replay ends it.
class TapeError : public std::logic_error {
 public:
  explicit TapeError(std::string const& what) : std::logic_error(what) {}
};

// The deepest a record nests arrays and objects, and the deepest calls nest
// on a tape. A tape's own records nest less than ten deep and a host's calls
// a few deep; the bounds keep every walk over a tape, and the replay's calls
// through the plug-in, within the stack whatever the file holds.
constexpr std::size_t kTapeJsonDepthLimit = 64;
constexpr std::size_t kTapeCallDepthLimit = 100;

// Reads the tape in `in`, named `name` in errors. Requires the first line
// of format kTapeFormatName version kTapeVersion (formats/TapeFormat.h; a
// tape of version 1 is refused with a message that says so), calls numbered in order and ended
// innermost first, and the end record "complete" with the count of calls; a
// tape that ended at its size limit is refused, since what it left out
// cannot be played back. A call number, a count of calls and the version are
// whole numbers written without a fraction or an exponent; a record nested
// deeper than kTapeJsonDepthLimit and calls nested deeper than
// kTapeCallDepthLimit are refused. Throws TapeError.
Tape readTape(std::istream& in, std::string const& name);

#endif  // VORN_TOOLS_REPLAY_TAPE_H_
