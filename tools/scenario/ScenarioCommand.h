#ifndef VORN_TOOLS_SCENARIO_SCENARIO_COMMAND_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_COMMAND_H_

#include <ostream>

// The scenario runner's command line: reads the scenario file named in
// `argv`, runs it on the reference host and prints the trace, as text or
// with --json as one JSON document; --dot FILE writes the dependency graph
// after the last step; --help explains the options.
//
// Returns the exit status: 0 when the run succeeded; 2 for bad input (a bad
// command line, a scenario file that cannot be read or is not a valid
// scenario, a --dot file that cannot be written), with a message on `err`
// naming the file and the place, in which all text from outside (the command
// line, the scenario, the library's exception texts) goes through
// escapeForTerminal(); 1 when the host or the library failed. The
// trace reaches `out` and the --dot file is written only when the whole run
// succeeded; the --dot file is written to a temporary file first and then
// renamed, so an existing file is replaced whole or not at all.
int runScenarioCommand(int argc, char const* const* argv, std::ostream& out, std::ostream& err);

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_COMMAND_H_
