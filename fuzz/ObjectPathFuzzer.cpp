// Fuzzes ObjectPath with arbitrary text. The input is up to three texts
// separated by 0 bytes: a path text, a second path text, and the levels of a
// path built level by level (levels separated by 0x01 bytes, each level's
// `first` and `second` by its first 0x02 byte). Every path is checked against
// an independent reading of the path rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "model/ObjectPath.h"

namespace {

using Levels = std::vector<ObjectPath::Level>;

std::vector<std::string> split(std::string const& text, char separator) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == separator)
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

std::pair<std::string, std::string> splitAtFirst(std::string const& piece, char separator) {
  std::size_t const at = piece.find(separator);
  if (at == std::string::npos)
    return {piece, std::string()};
  return {piece.substr(0, at), piece.substr(at + 1)};
}

// The levels of a path text: one leading "/" is dropped; nothing left means
// no levels; otherwise one trailing "/" is dropped, the rest is split at
// every "/" and each piece at its first ":".
Levels levelsOfText(std::string const& text) {
  std::string rest = !text.empty() && text[0] == '/' ? text.substr(1) : text;
  Levels levels;
  if (rest.empty())
    return levels;
  if (rest.back() == '/')
    rest.pop_back();
  for (std::string const& piece : split(rest, '/'))
    levels.push_back(splitAtFirst(piece, ':'));
  return levels;
}

std::string textOfLevels(Levels const& levels) {
  std::string text;
  for (ObjectPath::Level const& level : levels)
    text += "/" + level.first + (level.second.empty() ? "" : ":" + level.second);
  return text;
}

std::uint64_t fnv1a(std::string const& text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  }
  return hash;
}

// Whether parsing the text form gives back the same levels: no `first`
// holds ":" or "/", no `second` holds "/", and the last level is not empty
// in both texts (its text form would end in a "/", which adds no level).
bool reparses(Levels const& levels) {
  for (ObjectPath::Level const& level : levels) {
    if (level.first.find_first_of(":/") != std::string::npos ||
        level.second.find('/') != std::string::npos)
      return false;
  }
  return levels.empty() || !(levels.back().first.empty() && levels.back().second.empty());
}

// The rules every path obeys, whatever made it.
void checkPath(ObjectPath const& path, Levels const& levels, std::string const& rootText) {
  fuzzCheck(path.getLevels() == levels, "levels");
  fuzzCheck(path.getRootText() == rootText, "rootText");
  std::string const& text = path.str();
  fuzzCheck(text == textOfLevels(levels), "text form");
  fuzzCheck(&path.str() == &text, "str() answers from its cache");
  fuzzCheck(path.getHash() == fnv1a(text), "hash is FNV-1a of the text form");
  fuzzCheck(path.getHash() == path.getHash(), "hash is stable");
  fuzzCheck(path.type() == (levels.empty() ? rootText : levels.back().first), "type text");
  fuzzCheck(path == path && !(path != path), "equality is reflexive");

  ObjectPath const reparsed(text);
  fuzzCheck((reparsed == path) == reparses(levels), "reparsing the text form");
  fuzzCheck(reparsed.str() == text || !reparses(levels), "a reparsed path renders alike");
}

// Equality compares the levels only, and equal paths render and hash alike.
void checkPair(ObjectPath const& a, ObjectPath const& b) {
  bool const equal = a.getLevels() == b.getLevels();
  fuzzCheck((a == b) == equal && (b == a) == equal, "equality compares the levels");
  fuzzCheck((a != b) == !equal, "inequality is the negation");
  if (equal)
    fuzzCheck(a.str() == b.str() && a.getHash() == b.getHash(), "equal paths hash alike");
  if (a.str() == b.str())
    fuzzCheck(a.getHash() == b.getHash(), "equal texts hash alike");
}

// Copies, moves and assignments carry the levels and the cached values:
// they answer as the original, also when the original had computed its
// caches and when the target had computed its own before. A moved-from path
// is the root path and hashes like it.
void checkCopies(ObjectPath const& path) {
  ObjectPath const before(path);
  checkPair(before, path);
  std::string const text = path.str();
  std::uint64_t const hash = path.getHash();

  ObjectPath copy(path);
  fuzzCheck(copy.str() == text && copy.getHash() == hash && copy == path, "copy");
  ObjectPath const moved(std::move(copy));
  fuzzCheck(moved.str() == text && moved.getHash() == hash && moved == path, "move");
  ObjectPath const root("/");
  fuzzCheck(copy == root && copy.getHash() == root.getHash() && copy.type().empty(),
            "a moved-from path is the root path");

  ObjectPath assigned("/Cached:yes/Other");
  assigned.getHash();
  assigned = path;
  fuzzCheck(assigned.str() == text && assigned.getHash() == hash && assigned == path,
            "copy assignment replaces the cached values");
  ObjectPath moveAssigned("/Cached:yes");
  moveAssigned.getHash();
  ObjectPath source(path);
  moveAssigned = std::move(source);
  fuzzCheck(moveAssigned.str() == text && moveAssigned.getHash() == hash && moveAssigned == path,
            "move assignment replaces the cached values");
  fuzzCheck(moveAssigned.type() == path.type(), "an assigned path reports the type");
  fuzzCheck(source == root && source.getHash() == root.getHash() && source.type().empty(),
            "a path moved from by assignment is the root path");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::vector<std::string> const parts =
      split(std::string(reinterpret_cast<char const*>(data), size), '\0');
  std::string const& firstText = parts[0];
  std::string const secondText = parts.size() > 1 ? parts[1] : std::string();

  ObjectPath const first(firstText);
  checkPath(first, levelsOfText(firstText), "");
  ObjectPath const second(secondText);
  checkPath(second, levelsOfText(secondText), "");
  checkPair(first, second);
  checkCopies(first);

  if (parts.size() > 2) {
    Levels levels;
    for (std::string const& level : split(parts[2], '\x01'))
      levels.push_back(splitAtFirst(level, '\x02'));
    if (parts[2].empty())
      levels.clear();
    ObjectPath const built(levels, secondText);
    checkPath(built, levels, secondText);
    checkPair(built, first);
    checkPair(built, ObjectPath(levels, firstText));
    checkCopies(built);
  }
  return 0;
}
