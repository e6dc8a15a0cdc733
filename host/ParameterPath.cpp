#include "host/ParameterPath.h"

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

std::string ParameterPath::str() const {
  std::string text;
  text.reserve(object_.str().size() + 2 + name_.size());
  if (object_.getLevels().empty()) {
    text += kRootPathText;
  } else {
    text += object_.str();
  }
  text += '#';
  text += name_;
  return text;
}

std::uint64_t ParameterPath::getHash() const {
  if (!hashValid_) {
    cachedHash_ = fnv1a::append(fnv1a::appendByte(object_.getHash(), 0), name_);
    hashValid_ = true;
  }
  return cachedHash_;
}
