#ifndef VORN_HOST_PARAMETER_PATH_H_
#define VORN_HOST_PARAMETER_PATH_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "host/HostExport.h"
#include "model/ObjectPath.h"

/// Names one parameter of one model object. A plain value; the hash is
/// computed on first use and cached, without locking.
class VORN_HOST_EXPORT ParameterPath {
 public:
  ParameterPath(ObjectPath const& object, std::string const& name);

  ParameterPath(ParameterPath const& other) = default;
  ParameterPath& operator=(ParameterPath const& other) = default;

  /// Moves carry the object, the name and the cached hash along and leave
  /// `other` the empty path, the root object's parameter with the empty name,
  /// with no cached hash, so it still hashes like every path it equals.
  ParameterPath(ParameterPath&& other) noexcept;
  ParameterPath& operator=(ParameterPath&& other) noexcept;
  ~ParameterPath() = default;

  std::string const& getName() const { return name_; }
  ObjectPath const& getObjectPath() const { return object_; }

  /// The name of the parameter's "EXRF" dependency node. Each level gives "/",
  /// its `first`, then ":" and its `second` when `second` is not empty or
  /// `first` is; the root object gives "/" alone. Then come "#" and the
  /// parameter name. In the texts and the name, each "#", "/", ":" and "%" is
  /// written as "%" and its two upper-case hex digits ("%23", "%2F", "%3A",
  /// "%25"), so the name can be read back into the path it came from: two
  /// paths get the same name only when they are equal. Names without those
  /// characters read as the object's text form and the name:
  ///   object "/Plant:p1/Pump", name "speed"  ->  "/Plant:p1/Pump#speed"
  ///   the root object, name "mode"           ->  "/#mode"
  ///   object "//" or ":" (one level ("", "")) ->  "/:#mode"
  ///   object "/P:a/Q", name "x#y"            ->  "/P:a/Q#x%23y"
  ///   object "/P:a/Q#x", name "y"            ->  "/P:a/Q%23x#y"
  ///   one level ("A:x", ""), name "n"        ->  "/A%3Ax#n"
  ///   one level ("A", "x:y"), name "50%"     ->  "/A:x%3Ay#50%25"
  /// Throws std::bad_alloc.
  std::string str() const;
  /// The name str() gives the parameter `name` of `object`, for a caller
  /// that holds the two apart. Throws std::bad_alloc.
  static std::string str(ObjectPath const& object, std::string const& name);

  bool operator==(ParameterPath const& other) const {
    return name_ == other.name_ && object_ == other.object_;
  }
  bool operator!=(ParameterPath const& other) const { return !(*this == other); }

  /// FNV-1a continued from the object's hash over a 0 byte and the name's
  /// bytes. Equal paths give equal values.
  std::uint64_t getHash() const;

 private:
  ObjectPath object_;
  std::string name_;
  mutable std::uint64_t cachedHash_ = 0;
  mutable bool hashValid_ = false;
};

// Left out of the API reference: Doxygen 1.9 cannot place a specialisation
// declared with a qualified name here and fails the reference build.
/// \cond
template <>
struct std::hash<ParameterPath> {
  std::size_t operator()(ParameterPath const& path) const { return path.getHash(); }
};
/// \endcond

#endif  // VORN_HOST_PARAMETER_PATH_H_
