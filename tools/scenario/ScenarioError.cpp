#include "tools/scenario/ScenarioError.h"

#include "tools/scenario/TerminalEscape.h"

namespace {

std::string describe(std::string const& file, std::string const& place,
                     std::string const& problem) {
  std::string const where = escapeForTerminal(file) + ": ";
  return place.empty() ? where + problem : where + escapeForTerminal(place) + ": " + problem;
}

}  // namespace

ScenarioError::ScenarioError(std::string const& file, std::string const& place,
                             std::string const& problem)
    : file_(file), place_(place), message_(describe(file, place, problem)) {}

std::string excerpt(std::string_view text) {
  if (text.size() <= kExcerptBytes)
    return std::string(text);
  // Cut before a character whose bytes would not all fit: back over the
  // continuation bytes (10xxxxxx) to the start of the character cut.
  std::size_t cut = kExcerptBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}
