#ifndef VORN_HOST_I_UPDATEABLE_H_
#define VORN_HOST_I_UPDATEABLE_H_

#include <string>
#include <vector>

#include "host/HostExport.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/NodeInfo.h"
#include "host/UpdateStatus.h"

/// A node of the dependency graph.
class VORN_HOST_EXPORT IUpdateable {
 public:
  virtual ~IUpdateable();

  /// Brings the node up to date after one of its parents changed.
  virtual UpdateStatus update() = 0;

  /// The nodes this node depends on.
  virtual std::vector<NodeInfo> findParents() const = 0;

  /// Reports the node's bookkeeping to `collector`.
  virtual void collect(IUpdateableInfoCollector& collector) = 0;

  /// A description for diagnostics.
  virtual std::string debugInfo() const = 0;

 protected:
  IUpdateable() = default;
  IUpdateable(IUpdateable const&) = default;
  IUpdateable& operator=(IUpdateable const&) = default;
};

#endif  // VORN_HOST_I_UPDATEABLE_H_
