#include "conformance/HostCallMonitor.h"

#include "conformance/HostPromiseBreach.h"

HostCallMonitor::RunningCall::RunningCall(HostCallMonitor& monitor, Caller caller,
                                          std::string const& call)
    : monitor_(monitor) {
  monitor_.enter(caller, call);
}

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

void HostCallMonitor::enter(Caller caller, std::string const& call) {
  if (caller == Caller::kHost && !running_.empty()) {
    breach("calls come one at a time: the host called " + call + " while " + running_.back() +
           " was running");
  }
  running_.push_back(call);
}
