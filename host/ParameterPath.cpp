#include "host/ParameterPath.h"

ParameterPath::ParameterPath(ObjectPath const& object, std::string const& name)
    : object_(object), name_(name) {}

std::string ParameterPath::str() const {
  std::string text;
  text.reserve(object_.str().size() + 2 + name_.size());
  if (object_.levels().empty()) {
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
