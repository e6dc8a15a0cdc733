#include "tools/scenario/JsonLocation.h"

#include <nlohmann/json.hpp>

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Scans valid JSON text; every position is an offset into it.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::size_t skipSpace(std::size_t at) const {
    while (at < text_.size() && isSpace(text_[at]))
      ++at;
    return at;
  }

  // Past the string that starts at `at`.
  std::size_t skipString(std::size_t at) const {
    for (++at; text_[at] != '"'; ++at) {
      if (text_[at] == '\\')
        ++at;
    }
    return at + 1;
  }

  // Past the value that starts at `at`. Brackets are counted rather than
  // recursed into.
  std::size_t skipValue(std::size_t at) const {
    if (text_[at] == '"')
      return skipString(at);
    if (text_[at] != '{' && text_[at] != '[') {
      // A number or a literal: it ends where a separator or space begins.
      while (at < text_.size() && !isSpace(text_[at]) && text_[at] != ',' && text_[at] != '}' &&
             text_[at] != ']')
        ++at;
      return at;
    }
    std::size_t depth = 0;
    do {
      char const c = text_[at];
      if (c == '"') {
        at = skipString(at);
        continue;
      }
      if (c == '{' || c == '[')
        ++depth;
      else if (c == '}' || c == ']')
        --depth;
      ++at;
    } while (depth > 0);
    return at;
  }

  // Whether the string from `begin` to `end` (its quotes included) stands
  // for `name`; only a string with escapes is decoded.
  bool keyIs(std::size_t begin, std::size_t end, std::string const& name) const {
    std::string_view const raw = text_.substr(begin, end - begin);
    if (raw.find('\\') == std::string_view::npos)
      return raw.substr(1, raw.size() - 2) == name;
    return nlohmann::json::parse(raw).get_ref<std::string const&>() == name;
  }

  // The value of member `name` of the object at `at`, its last occurrence;
  // std::string::npos when there is none.
  std::size_t member(std::size_t at, std::string const& name) const {
    std::size_t found = std::string::npos;
    at = skipSpace(at + 1);
    while (text_[at] == '"') {
      std::size_t const keyEnd = skipString(at);
      bool const match = keyIs(at, keyEnd, name);
      at = skipSpace(skipSpace(keyEnd) + 1);
      if (match)
        found = at;
      at = skipSpace(skipValue(at));
      if (text_[at] != ',')
        break;
      at = skipSpace(at + 1);
    }
    return found;
  }

  // Element `token` (a decimal index) of the array at `at`;
  // std::string::npos when there is none.
  std::size_t element(std::size_t at, std::string const& token) const {
    if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos)
      return std::string::npos;
    at = skipSpace(at + 1);
    if (text_[at] == ']')
      return std::string::npos;
    for (std::size_t i = std::stoull(token); i > 0; --i) {
      at = skipSpace(skipValue(at));
      if (text_[at] != ',')
        return std::string::npos;
      at = skipSpace(at + 1);
    }
    return at;
  }

  // The character at `offset`, or NUL past the end.
  char at(std::size_t offset) const { return offset < text_.size() ? text_[offset] : '\0'; }

 private:
  std::string_view text_;
};

}  // namespace

std::size_t jsonValueOffset(std::string_view text, std::vector<std::string> const& tokens) {
  Scanner const scanner(text);
  std::size_t at = scanner.skipSpace(0);
  for (std::string const& token : tokens) {
    std::size_t next = std::string::npos;
    if (scanner.at(at) == '{')
      next = scanner.member(at, token);
    else if (scanner.at(at) == '[')
      next = scanner.element(at, token);
    if (next == std::string::npos)
      break;
    at = next;
  }
  return at;
}

std::size_t nestingOffset(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char const c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth)
        return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

std::string lineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
