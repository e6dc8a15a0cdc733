#ifndef VORN_HOST_PARAMETER_PATH_H_
#define VORN_HOST_PARAMETER_PATH_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "host/HostExport.h"
#include "model/ObjectPath.h"

// Names one parameter of one model object. A plain value; the hash is
// computed on first use and cached, without locking.
class VORN_HOST_EXPORT ParameterPath {
 public:
  ParameterPath(ObjectPath const& object, std::string const& name);

  ParameterPath(ParameterPath const& other) = default;
  ParameterPath& operator=(ParameterPath const& other) = default;

  // Moves carry the object, the name and the cached hash along and leave
  // `other` the empty path, the root object's parameter with the empty name,
  // with no cached hash, so it still hashes like every path it equals.
  ParameterPath(ParameterPath&& other) noexcept;
  ParameterPath& operator=(ParameterPath&& other) noexcept;
  ~ParameterPath() = default;

  std::string const& getName() const { return name_; }
  ObjectPath const& getObjectPath() const { return object_; }

  // The name of the parameter's "EXRF" dependency node: the object's text
  // form ("/" for the root object), then "#", then the parameter name, as in
  // "/Plant:p1/Pump#speed".
  std::string str() const;

  bool operator==(ParameterPath const& other) const {
    return name_ == other.name_ && object_ == other.object_;
  }
  bool operator!=(ParameterPath const& other) const { return !(*this == other); }

  // FNV-1a continued from the object's hash over a 0 byte and the name's
  // bytes. Equal paths give equal values.
  std::uint64_t getHash() const;

 private:
  ObjectPath object_;
  std::string name_;
  mutable std::uint64_t cachedHash_ = 0;
  mutable bool hashValid_ = false;
};

template <>
struct std::hash<ParameterPath> {
  std::size_t operator()(ParameterPath const& path) const { return path.getHash(); }
};

#endif  // VORN_HOST_PARAMETER_PATH_H_
