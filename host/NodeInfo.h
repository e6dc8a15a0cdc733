#ifndef VORN_HOST_NODE_INFO_H_
#define VORN_HOST_NODE_INFO_H_

#include <string>

#include "host/HostExport.h"

/// Names one dependency node by its type and its name. "CBCK" nodes are
/// callback nodes named by the callback; "EXRF" nodes are expression
/// parameters named by ParameterPath::str().
class VORN_HOST_EXPORT NodeInfo {
 public:
  NodeInfo(std::string const& type, std::string const& name) : type_(type), name_(name) {}

  /// The constructor's type and name. Defined in the host library, not
  /// inline, so that what a plug-in reads goes through the host. Throw
  /// std::bad_alloc.
  std::string type() const;
  std::string name() const;

  bool operator==(NodeInfo const& other) const {
    return type_ == other.type_ && name_ == other.name_;
  }
  bool operator!=(NodeInfo const& other) const { return !(*this == other); }
  /// Orders by type, then by name.
  bool operator<(NodeInfo const& other) const {
    return type_ != other.type_ ? type_ < other.type_ : name_ < other.name_;
  }

 private:
  std::string type_;
  std::string name_;
};

#endif  // VORN_HOST_NODE_INFO_H_
