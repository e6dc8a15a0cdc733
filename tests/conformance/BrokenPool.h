#ifndef VORN_TESTS_CONFORMANCE_BROKEN_POOL_H_
#define VORN_TESTS_CONFORMANCE_BROKEN_POOL_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conformance/HostBreak.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/ModelAspect.h"

// The host layer's callback pool with one of the breaks that concern the
// pool built in; with any other break it is the pool as it is.
class BrokenPool : public CallbackPool {
 public:
  explicit BrokenPool(HostBreak broken) : break_(broken) {}

  // Adds `callback` as the host does; with kReusesNames a name that was
  // taken goes to `callback`.
  void offer(std::shared_ptr<CallbackAgent> callback);

  std::shared_ptr<CallbackAgent> getCallback(std::string const& name) const override;
  std::vector<std::string> getCallbackNamesWithAspect(ModelAspect const& aspect) const override;
  std::vector<std::string> getNewCallbackNamesWithAspect(ModelAspect const& aspect) const override;

 private:
  HostBreak break_;
  std::vector<std::shared_ptr<CallbackAgent>> offered_;  // in order
  std::map<std::string, std::shared_ptr<CallbackAgent>> reused_;
};

#endif  // VORN_TESTS_CONFORMANCE_BROKEN_POOL_H_
