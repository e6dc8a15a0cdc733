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

// The promise that deleting an agent whose source is still registered
// breaks, as the breaches word it.
inline constexpr char kWithdrawBeforeDeleting[] =
    "the host withdraws an agent's source before it deletes the agent: ";

// The stand-in that a CheckingSource hands the host for one of the
// plug-in's nodes: it passes every operation on to the node, each as a call
// by the host (so a call that arrives while another runs is a breach), and
// notices when the host deletes it, which the host must never do. Once the
// node is gone with its agent, a call is a breach and does not reach it.
// When the monitor records, every call is recorded with its result.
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
  // Runs `body` as the host's call of `operation` (as a breach and a tape
  // name it): recorded with its result as `result` gives it; when the node
  // went with its agent, a breach and `none` instead.
  template <class Result, class Body, class Write>
  Result call(char const* shortName, char const* operation, Result none, Body const& body,
              Write const& result) const {
    std::string const described = describe(shortName);
    HostCallMonitor::RunningCall running(monitor_, HostCallMonitor::Caller::kHost, described,
                                         operation, arguments_);
    if (orphaned_) {
      monitor_.breach(kWithdrawBeforeDeleting + ("the host called " + described) +
                      " after deleting its agent");
      running.returned(result(none));
      return none;
    }
    return running.run(body, result);
  }

  std::string describe(char const* operation) const;

  IUpdateable& node_;
  std::string name_;       // the node's info, as text
  std::string arguments_;  // the node's info, as a tape's arguments
  CheckingSource& owner_;
  HostCallMonitor& monitor_;
  bool released_ = false;
  bool orphaned_ = false;
};

#endif  // VORN_CONFORMANCE_CHECKING_NODE_H_
