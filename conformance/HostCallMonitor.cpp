/*
 * Keeps a stack of the counted calls that are running and, with a recorder attached, reports how
 * each call starts and ends. A RunningCall pushes its call when made and pops the top of the stack
 * when destroyed, so calls have to end innermost first. Outcomes are reported under the number
 * given at the start.
 */
#include "conformance/HostCallMonitor.h"

#include <algorithm>

#include "conformance/HostPromiseBreach.h"

HostCallMonitor::RunningCall::RunningCall(HostCallMonitor& monitor, Caller caller,
                                          std::string const& call, char const* operation,
                                          std::string const& arguments, bool counted)
    : monitor_(monitor),
      counted_(counted),
      outOfTurn_(counted && !monitor_.enter(caller, call)),
      number_(0) {
  if (!monitor_.recorder_)
    return;
  try {
    monitor_.recorder_->called(monitor_.calls_ + 1, caller, operation, arguments);
  } catch (...) {
    // No destructor runs for an object whose constructor throws, so what enter() pushed is popped
    // here.
    if (counted_)
      monitor_.leave();
    throw;
  }
  // Counted only after called() has returned, so a throw leaves no gap in the numbers.
  number_ = ++monitor_.calls_;
}

HostCallMonitor::RunningCall::~RunningCall() {
  if (counted_)
    monitor_.leave();
}

void HostCallMonitor::RunningCall::returned(std::string const& result) {
  if (number_ != 0)
    monitor_.recorder_->returned(number_, result);
}

void HostCallMonitor::RunningCall::threw(char const* what) {
  if (number_ != 0)
    monitor_.recorder_->threw(number_, what);
}

void HostCallMonitor::breach(std::string const& breach) {
  if (options_.check && firstBreach_.empty())
    firstBreach_ = breach;
}

void HostCallMonitor::notice(std::string const& notice) {
  if (options_.check && std::find(notices_.begin(), notices_.end(), notice) == notices_.end())
    notices_.push_back(notice);
}

void HostCallMonitor::throwIfBreached() const {
  if (breached())
    throw HostPromiseBreach(firstBreach_);
}

bool HostCallMonitor::enter(Caller caller, std::string const& call) {
  bool const inTurn = !options_.check || caller == Caller::kPlugin || running_.empty();
  if (!inTurn) {
    breach("calls come one at a time: the host called " + call + " while " + running_.back() +
           " was running");
  }
  // Pushed even when out of turn, because leave() pops once for every counted call.
  running_.push_back(call);
  return inTurn;
}
