#ifndef VORN_TOOLS_SCENARIO_SCENARIO_ERROR_H_
#define VORN_TOOLS_SCENARIO_SCENARIO_ERROR_H_

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

// A scenario that cannot be used: a file that cannot be read, malformed
// JSON, or a document that is not a valid scenario. message() is
// "FILE: PLACE: PROBLEM", or "FILE: PROBLEM" when there is no place. PLACE
// is "line L, column C" for malformed JSON, and otherwise the line and column
// where the offending element starts followed by its JSON pointer, such as
// "line 9, column 20: /steps/0/set/1/kind" (the line and column alone for
// the whole document).
//
// FILE and PLACE come from outside and go into the message through
// escapeForTerminal(); PROBLEM goes in as it is, so whoever builds it
// escapes the outside text it quotes. The message is therefore printable
// whole: it holds no NUL byte, and what() is the same text.
class ScenarioError : public std::exception {
 public:
  ScenarioError(std::string const& file, std::string const& place, std::string const& problem);

  // The file and the place as given, unescaped.
  std::string const& file() const { return file_; }
  std::string const& place() const { return place_; }

  std::string const& message() const { return message_; }
  char const* what() const noexcept override { return message_.c_str(); }

 private:
  std::string file_;
  std::string place_;
  std::string message_;
};

// The most bytes of one outside text (a name, a number, a token) that a
// message quotes.
inline constexpr std::size_t kExcerptBytes = 40;

// `text` as a message quotes it: whole when it has at most kExcerptBytes
// bytes, otherwise the whole characters of its first kExcerptBytes bytes
// followed by "... (N bytes)", so that a long token cannot make a long
// message. Not escaped: it goes through escapeForTerminal() with the rest of
// the outside text.
std::string excerpt(std::string_view text);

#endif  // VORN_TOOLS_SCENARIO_SCENARIO_ERROR_H_
