#ifndef VORN_TOOLS_FRAME_OUTPUT_ERROR_H_
#define VORN_TOOLS_FRAME_OUTPUT_ERROR_H_

#include <stdexcept>
#include <string>

// An output of the scenario runner could not be written. what() is the whole
// message: the output's name, then what failed and why, for instance
// "graph.dot: cannot write the file: No space left on device".
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(std::string const& message) : std::runtime_error(message) {}
};

// An output of the scenario runner names a file that the run reads or
// writes already, a usage error: what() is the whole message, the output's
// name, its option and the other use, for instance
// "mine.json: --dot: the same file as the scenario file".
class OutputConflict : public std::runtime_error {
 public:
  explicit OutputConflict(std::string const& message) : std::runtime_error(message) {}
};

#endif  // VORN_TOOLS_FRAME_OUTPUT_ERROR_H_
