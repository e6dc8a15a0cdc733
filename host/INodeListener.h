#ifndef VORN_HOST_I_NODE_LISTENER_H_
#define VORN_HOST_I_NODE_LISTENER_H_

#include "host/HostExport.h"
#include "host/NodeInfo.h"

/// Told when a node source has built a node.
class VORN_HOST_EXPORT INodeListener {
 public:
  virtual ~INodeListener();

  /// A source has built a fresh node for `info`. `existing` is false when the
  /// source has just stored it, true when the source goes on serving the node
  /// it stored for `info` before.
  virtual void nodeChanged(bool existing, NodeInfo const& info) = 0;

 protected:
  INodeListener() = default;
  INodeListener(INodeListener const&) = default;
  INodeListener& operator=(INodeListener const&) = default;
};

#endif  // VORN_HOST_I_NODE_LISTENER_H_
