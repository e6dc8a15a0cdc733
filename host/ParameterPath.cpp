#include "host/ParameterPath.h"

#include <cstddef>
#include <string>
#include <utility>

#include "model/fnv1a.h"
ParameterPath::ParameterPath(ObjectPath const& object, std::string const& name)
    : object_(object), name_(name) {}

// The object's own move leaves it the root path; the name is emptied here
// rather than left in the standard library's unspecified moved-from state.
ParameterPath::ParameterPath(ParameterPath&& other) noexcept
    : object_(std::move(other.object_)),
      name_(std::move(other.name_)),
      cachedHash_(other.cachedHash_),
      hashValid_(other.hashValid_) {
  other.name_.clear();
  other.cachedHash_ = 0;
  other.hashValid_ = false;
}

ParameterPath& ParameterPath::operator=(ParameterPath&& other) noexcept {
  if (this != &other) {
    object_ = std::move(other.object_);
    name_ = std::move(other.name_);
    cachedHash_ = other.cachedHash_;
    hashValid_ = other.hashValid_;
    other.name_.clear();
    other.cachedHash_ = 0;
    other.hashValid_ = false;
  }
  return *this;
}

namespace {

bool needsEscape(char c) {
  return c == '#' || c == '/' || c == ':' || c == '%';
}

// The length of `piece` once escaped.
std::size_t escapedSize(std::string const& piece) {
  std::size_t size = piece.size();
  for (char const c : piece)
    size += needsEscape(c) ? 2 : 0;
  return size;
}

// Appends `piece` with each character that separates the parts of a node
// name, and the escape character itself, written as "%" and two hex digits.
void appendEscaped(std::string& text, std::string const& piece) {
  static char const kHexDigits[] = "0123456789ABCDEF";
  for (char const c : piece) {
    if (needsEscape(c)) {
      text += '%';
      text += kHexDigits[static_cast<unsigned char>(c) >> 4];
      text += kHexDigits[static_cast<unsigned char>(c) & 0xF];
    } else {
      text += c;
    }
  }
}

}  // namespace

// A level whose texts are both empty still writes its ":", so that a path of
// one such level does not spell the root's "/". The text is built in one
// allocation.
std::string ParameterPath::str() const {
  return str(object_, name_);
}

std::string ParameterPath::str(ObjectPath const& object, std::string const& name) {
  std::size_t size = 2 + escapedSize(name);
  std::size_t unescaped = 2 + name.size();
  for (ObjectPath::Level const& level : object.getLevels()) {
    size += 2 + escapedSize(level.first) + escapedSize(level.second);
    unescaped += 2 + level.first.size() + level.second.size();
  }
  // Most names hold no character to escape; their pieces go in whole.
  bool const escapes = size != unescaped;
  auto const append = [escapes](std::string& text, std::string const& piece) {
    if (escapes)
      appendEscaped(text, piece);
    else
      text += piece;
  };
  std::string text;
  text.reserve(size);
  if (object.getLevels().empty())
    text += kRootPathText;
  for (ObjectPath::Level const& level : object.getLevels()) {
    text += '/';
    append(text, level.first);
    if (!level.second.empty() || level.first.empty()) {
      text += ':';
      append(text, level.second);
    }
  }
  text += '#';
  append(text, name);
  return text;
}

std::uint64_t ParameterPath::getHash() const {
  if (!hashValid_) {
    cachedHash_ = fnv1a::append(fnv1a::appendByte(object_.getHash(), 0), name_);
    hashValid_ = true;
  }
  return cachedHash_;
}
