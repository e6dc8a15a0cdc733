#ifndef VORN_CONFORMANCE_CHECKING_NODE_H_
#define VORN_CONFORMANCE_CHECKING_NODE_H_

#include <string>
#include <vector>

#include "conformance/HostCallMonitor.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/NodeInfo.h"
#include "host/UpdateStatus.h"

class CheckingSource;

// The stand-in that a CheckingSource hands the host for one of the
// plug-in's nodes: it passes every operation on to the node, each as a call
// by the host (so a call that arrives while another runs is a breach), and
// notices when the host deletes it, which the host must never do. Once the
// node is gone with its agent, a call is a breach and does not reach it.
class CheckingNode : public IUpdateable {
 public:
  // REQUIRES: `node` outlives this stand-in until orphan(); `owner` and
  // `monitor` outlive it, unless the host breaks its promise and deletes it.
  CheckingNode(IUpdateable& node, NodeInfo const& info, CheckingSource& owner,
               HostCallMonitor& monitor);

  // Records a breach unless the owner is deleting the stand-in.
  ~CheckingNode() override;

  UpdateStatus update() override;
  std::vector<NodeInfo> findParents() const override;
  void collect(IUpdateableInfoCollector& collector) override;
  std::string debugInfo() const override;

  // The owner is about to delete the stand-in.
  void release() { released_ = true; }

  // The node is being deleted with its agent.
  void orphan() { orphaned_ = true; }

 private:
  // True, and a breach recorded, when `call` comes after the node went.
  bool gone(std::string const& call) const;

  std::string describe(char const* operation) const;

  IUpdateable& node_;
  std::string name_;  // the node's info, as text
  CheckingSource& owner_;
  HostCallMonitor& monitor_;
  bool released_ = false;
  bool orphaned_ = false;
};

#endif  // VORN_CONFORMANCE_CHECKING_NODE_H_
