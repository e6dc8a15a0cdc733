#include "conformance/HostCallMonitor.h"

#include "conformance/HostPromiseBreach.h"

HostCallMonitor::RunningCall::RunningCall(HostCallMonitor& monitor, Caller caller,
                                          std::string const& call)
    : monitor_(monitor), outOfTurn_(!monitor_.enter(caller, call)) {}

HostCallMonitor::RunningCall::~RunningCall() {
  monitor_.leave();
}

void HostCallMonitor::breach(std::string const& breach) {
  if (firstBreach_.empty())
    firstBreach_ = breach;
}

void HostCallMonitor::throwIfBreached() const {
  if (breached())
    throw HostPromiseBreach(firstBreach_);
}

bool HostCallMonitor::enter(Caller caller, std::string const& call) {
  bool const inTurn = caller == Caller::kPlugin || running_.empty();
  if (!inTurn) {
    breach("calls come one at a time: the host called " + call + " while " + running_.back() +
           " was running");
  }
  running_.push_back(call);
  return inTurn;
}
