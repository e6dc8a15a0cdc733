#include "model/ObjectPath.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::vector<ObjectPath::Level> parseLevels(std::string const& text) {
  std::vector<ObjectPath::Level> levels;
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
    std::size_t colon = static_cast<std::size_t>(
        std::find(text.begin() + pos, text.begin() + end, ':') - text.begin());
    if (colon < end) {
      levels.emplace_back(text.substr(pos, colon - pos), text.substr(colon + 1, end - colon - 1));
    } else {
      levels.emplace_back(text.substr(pos, end - pos), std::string());
    }
    pos = end + 1;
  }
  return levels;
}

}  // namespace

ObjectPath::ObjectPath(std::string const& text) : levels_(parseLevels(text)) {}

ObjectPath::ObjectPath(std::vector<Level> levels, std::string rootText)
    : levels_(std::move(levels)), rootText_(std::move(rootText)) {}

std::string const& ObjectPath::str() const {
  if (!textValid_) {
    std::size_t length = 0;
    for (Level const& level : levels_)
      length += 1 + level.first.size() + (level.second.empty() ? 0 : 1 + level.second.size());
    std::string text;
    text.reserve(length);
    for (Level const& level : levels_) {
      text += '/';
      text += level.first;
      if (!level.second.empty()) {
        text += ':';
        text += level.second;
      }
    }
    cachedText_ = std::move(text);
    textValid_ = true;
  }
  return cachedText_;
}

std::uint64_t ObjectPath::getHash() const {
  if (!hashValid_) {
    std::uint64_t hash = kFnvOffsetBasis;
    for (char c : str()) {
      hash ^= static_cast<unsigned char>(c);
      hash *= kFnvPrime;
    }
    cachedHash_ = hash;
    hashValid_ = true;
  }
  return cachedHash_;
}

std::string const& ObjectPath::type() const {
  return levels_.empty() ? rootText_ : levels_.back().first;
}
