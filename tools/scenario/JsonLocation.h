#ifndef VORN_TOOLS_SCENARIO_JSON_LOCATION_H_
#define VORN_TOOLS_SCENARIO_JSON_LOCATION_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The offset in `text` of the first character of the value that the JSON
// pointer with the reference tokens `tokens` (unescaped, outermost first)
// names. A member that appears twice in one object is found at its last
// occurrence, where the parser takes its value from. When a token names no
// member or element, the offset is that of the deepest value found.
//
// REQUIRES: `text` is valid JSON (as nlohmann::json::sax_parse accepts it).
// Scans without recursion, so any depth of nesting is fine. Throws
// std::bad_alloc when memory runs out.
std::size_t jsonValueOffset(std::string_view text, std::vector<std::string> const& tokens);

// The offset in `text` of the first '[' or '{' that opens an array or
// object nested deeper than `maxDepth` (the outermost value is at depth 1),
// or std::string::npos when there is none. Brackets in strings do not count.
//
// REQUIRES: `text` is valid JSON up to that bracket, or wholly when there is
// none. Never reads past the end of `text`.
std::size_t nestingOffset(std::string_view text, std::size_t maxDepth);

// "line L, column C" of the character at `offset` in `text`, both counted
// from 1; columns count bytes. The end of the text counts as one more
// character.
std::string lineAndColumn(std::string_view text, std::size_t offset);

#endif  // VORN_TOOLS_SCENARIO_JSON_LOCATION_H_
