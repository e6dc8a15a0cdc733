#ifndef VORN_CONFORMANCE_WATCHED_CALLBACK_H_
#define VORN_CONFORMANCE_WATCHED_CALLBACK_H_

#include <memory>
#include <ostream>
#include <vector>

#include "conformance/HostCallMonitor.h"
#include "host/CallbackAgent.h"
#include "host/ParameterPath.h"

// The stand-in that a recording CheckingPool hands the plug-in for one of
// the host's callbacks: it passes the four operations the plug-in calls on
// to the host's callback and records each, so that a tape holds the pending
// marks and the affected parameters the plug-in set. Its own name, patterns
// and types are the callback's when it was made; its own pending mark and
// list are never used.
class WatchedCallback : public CallbackAgent {
 public:
  // REQUIRES: `monitor` outlives this stand-in and records.
  WatchedCallback(std::shared_ptr<CallbackAgent> callback, HostCallMonitor& monitor);

  CallbackAspect callbackAspect() const override;
  void setPending() override;
  void replaceAffectedExprParams(std::vector<ParameterPath> const& params) override;
  void print(std::ostream& out) const override;

 private:
  // {"callback": NAME}, with `more` members after it.
  std::string arguments(std::string const& more = "") const;

  std::shared_ptr<CallbackAgent> callback_;
  HostCallMonitor& monitor_;
};

#endif  // VORN_CONFORMANCE_WATCHED_CALLBACK_H_
