#ifndef VORN_HOST_I_UPDATEABLE_OBJECT_SOURCE_H_
#define VORN_HOST_I_UPDATEABLE_OBJECT_SOURCE_H_

#include "host/HostExport.h"
#include "host/IUpdateable.h"
#include "host/NodeInfo.h"

/// Serves the dependency manager the nodes of the node types it was
/// registered for.
class VORN_HOST_EXPORT IUpdateableObjectSource {
 public:
  virtual ~IUpdateableObjectSource();

  /// The node for `info`, or null when the source holds none. The source keeps
  /// ownership; the caller must not delete the node.
  virtual IUpdateable* createUpdateableObject(NodeInfo const& info) = 0;

 protected:
  IUpdateableObjectSource() = default;
  IUpdateableObjectSource(IUpdateableObjectSource const&) = default;
  IUpdateableObjectSource& operator=(IUpdateableObjectSource const&) = default;
};

#endif  // VORN_HOST_I_UPDATEABLE_OBJECT_SOURCE_H_
