#ifndef VORN_TOOLS_SCENARIO_TERMINAL_ESCAPE_H_
#define VORN_TOOLS_SCENARIO_TERMINAL_ESCAPE_H_

#include <string>
#include <string_view>

// `text`, which came from outside the runner (a file name from the command
// line, a name or text from a scenario, a JSON pointer built from them), made
// safe to print: the result holds no control character and is valid UTF-8,
// so it cannot end a message early or drive a terminal.
//
//   backslash                       -> \\ (so that every escape reads back)
//   newline, tab, carriage return   -> \n, \t, \r
//   other C0 control bytes, DEL     -> \xHH (two lower-case hex digits)
//   C1 controls U+0080..U+009F      -> \xc2\xHH (their two bytes)
//   a byte that is not part of valid UTF-8 (a stray continuation byte, a
//   truncated sequence, an overlong form, a surrogate, a code point above
//   U+10FFFF)                       -> \xHH, and reading goes on at the next byte
//
// Everything else, including valid non-ASCII UTF-8, passes unchanged.
std::string escapeForTerminal(std::string_view text);

#endif  // VORN_TOOLS_SCENARIO_TERMINAL_ESCAPE_H_
