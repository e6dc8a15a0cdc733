/*
 * Parses path texts into levels and renders levels back into text and hash. The caches build on
 * each other: getHash() takes its bytes from str(), which joins the levels, so a valid hash goes
 * with a valid text. Moves transfer levels and caches together and reset the source through
 * clear(). Code that changes `levels` in any other way must also drop both flags, or str() and
 * getHash() would answer for the old levels.
 */
#include "model/ObjectPath.h"

#include <algorithm>

#include "model/fnv1a.h"
namespace {

std::vector<ObjectPath::Level> parseLevels(std::string const& text) {
  std::vector<ObjectPath::Level> levels;
  // For "/Plant:p1/Pump:a" parsing starts at 1; one separator follows, so two levels are reserved.
  std::size_t pos = (!text.empty() && text[0] == '/') ? 1 : 0;
  if (pos < text.size()) {
    // One level per piece: one more than the separators after `pos`, less
    // a separator at the very end. Reserving them grows the vector once.
    std::size_t const separators =
        static_cast<std::size_t>(std::count(text.begin() + pos, text.end(), '/'));
    levels.reserve(separators + (text.back() == '/' ? 0 : 1));
  }
  while (pos < text.size()) {
    std::size_t end = text.find('/', pos);
    if (end == std::string::npos)
      end = text.size();
    // The search stops at `end`, so a colon in a later piece is not taken for this one; with none
    // in the piece, `colon` equals `end`.
    std::size_t colon = static_cast<std::size_t>(
        std::find(text.begin() + pos, text.begin() + end, ':') - text.begin());
    if (colon < end) {
      // Later colons stay in `second`: "Pump:a:b" gives "Pump" and "a:b".
      levels.emplace_back(text.substr(pos, colon - pos), text.substr(colon + 1, end - colon - 1));
    } else {
      levels.emplace_back(text.substr(pos, end - pos), std::string());
    }
    // After the last piece without a trailing "/", `pos` is one past the size, which ends the
    // loop. Two adjacent separators give a level with two empty texts.
    pos = end + 1;
  }
  return levels;
}

}  // namespace

ObjectPath::ObjectPath(std::string const& text) : levels(parseLevels(text)) {}

ObjectPath::ObjectPath(std::vector<Level> pathLevels, std::string pathRootText)
    : levels(std::move(pathLevels)), rootText(std::move(pathRootText)) {}

ObjectPath::ObjectPath(ObjectPath&& other) noexcept
    : levels(std::move(other.levels)),
      rootText(std::move(other.rootText)),
      cachedText(std::move(other.cachedText)),
      cachedHash(other.cachedHash),
      textValid(other.textValid),
      hashValid(other.hashValid) {
  // The flags were copied, so without this the source would still vouch for a text that has been
  // moved out.
  other.clear();
}

ObjectPath& ObjectPath::operator=(ObjectPath&& other) noexcept {
  // On self-assignment the final clear() would wipe the path itself.
  if (this != &other) {
    levels = std::move(other.levels);
    rootText = std::move(other.rootText);
    cachedText = std::move(other.cachedText);
    cachedHash = other.cachedHash;
    textValid = other.textValid;
    hashValid = other.hashValid;
    other.clear();
  }
  return *this;
}

// The standard library leaves moved-from containers valid but unspecified,
// so the source is emptied here rather than relied upon to be empty.
void ObjectPath::clear() noexcept {
  levels.clear();
  rootText.clear();
  cachedText.clear();
  cachedHash = 0;
  textValid = false;
  hashValid = false;
}

std::string const& ObjectPath::str() const {
  if (!textValid) {
    std::size_t length = 0;
    // Counts exactly what the next loop appends: "/Pump:a" needs 1 + 4 + 1 + 1 = 7.
    for (Level const& level : levels)
      length += 1 + level.first.size() + (level.second.empty() ? 0 : 1 + level.second.size());
    std::string text;
    text.reserve(length);
    for (Level const& level : levels) {
      text += '/';
      text += level.first;
      if (!level.second.empty()) {
        text += ':';
        text += level.second;
      }
    }
    cachedText = std::move(text);
    textValid = true;
  }
  return cachedText;
}

std::uint64_t ObjectPath::getHash() const {
  if (!hashValid) {
    cachedHash = fnv1a::append(fnv1a::kOffsetBasis, str());
    hashValid = true;
  }
  return cachedHash;
}

std::string const& ObjectPath::type() const {
  return levels.empty() ? rootText : levels.back().first;
}
