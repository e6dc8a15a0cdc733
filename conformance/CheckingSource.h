#ifndef VORN_CONFORMANCE_CHECKING_SOURCE_H_
#define VORN_CONFORMANCE_CHECKING_SOURCE_H_

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "conformance/CheckingNode.h"
#include "conformance/HostCallMonitor.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"

// The stand-in that a CheckingDependencyManager registers with the host's
// manager for one of the plug-in's node sources. createUpdateableObject()
// is a call by the host; the nodes it gives are CheckingNodes, one per node
// of the source, owned by this stand-in. Once withdrawn, a request for a
// node is a breach and gives no node, since the plug-in's source may be gone;
// once the source is gone, so is a request for a node or a call of a node
// given before.
class CheckingSource : public IUpdateableObjectSource {
 public:
  // REQUIRES: `source` outlives this stand-in until withdraw() or gone(),
  // and `monitor` outlives it.
  CheckingSource(IUpdateableObjectSource& source, std::string nodeType, HostCallMonitor& monitor)
      : source_(source), nodeType_(std::move(nodeType)), monitor_(monitor) {}

  // Deletes the CheckingNodes that the host did not delete.
  ~CheckingSource() override;

  CheckingSource(CheckingSource const&) = delete;
  CheckingSource& operator=(CheckingSource const&) = delete;

  IUpdateable* createUpdateableObject(NodeInfo const& info) override;

  IUpdateableObjectSource const& source() const { return source_; }
  std::string const& nodeType() const { return nodeType_; }

  // The host has withdrawn the source from its manager.
  void withdraw() { withdrawn_ = true; }
  bool withdrawn() const { return withdrawn_; }

  // The source is being deleted while the host's manager may still use it.
  void gone();

  // Drops `node`, which is being deleted, without deleting it.
  void forget(CheckingNode& node);

 private:
  IUpdateableObjectSource& source_;
  std::string nodeType_;
  HostCallMonitor& monitor_;
  bool withdrawn_ = false;
  bool gone_ = false;
  std::map<IUpdateable*, std::unique_ptr<CheckingNode>> nodes_;  // by the plug-in's node
};

#endif  // VORN_CONFORMANCE_CHECKING_SOURCE_H_
