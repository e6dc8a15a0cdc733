#ifndef VORN_HOST_I_UPDATEABLE_INFO_COLLECTOR_H_
#define VORN_HOST_I_UPDATEABLE_INFO_COLLECTOR_H_

#include <string>

#include "host/HostExport.h"
#include "host/NodeInfo.h"

/// Gathers what nodes report about themselves for the dependency manager's
/// bookkeeping.
class VORN_HOST_EXPORT IUpdateableInfoCollector {
 public:
  virtual ~IUpdateableInfoCollector();

  /// Records `text` about the node `node`.
  virtual void addInfo(NodeInfo const& node, std::string const& text) = 0;

 protected:
  IUpdateableInfoCollector() = default;
  IUpdateableInfoCollector(IUpdateableInfoCollector const&) = default;
  IUpdateableInfoCollector& operator=(IUpdateableInfoCollector const&) = default;
};

#endif  // VORN_HOST_I_UPDATEABLE_INFO_COLLECTOR_H_
