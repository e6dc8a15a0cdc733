#include "host/ParameterPath.h"

#include <utility>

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

std::string ParameterPath::str() const {
  std::string text;
  text.reserve(object_.str().size() + 2 + name_.size());
  if (object_.getLevels().empty()) {
    text += '/';
  } else {
    text += object_.str();
  }
  text += '#';
  text += name_;
  return text;
}

std::uint64_t ParameterPath::getHash() const {
  if (!hashValid_) {
    constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;
    std::uint64_t hash = object_.getHash() * kFnvPrime;  // the 0 separator byte
    for (char c : name_) {
      hash ^= static_cast<unsigned char>(c);
      hash *= kFnvPrime;
    }
    cachedHash_ = hash;
    hashValid_ = true;
  }
  return cachedHash_;
}
