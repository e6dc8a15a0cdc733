#ifndef VORN_CONFORMANCE_HOST_PROMISE_BREACH_H_
#define VORN_CONFORMANCE_HOST_PROMISE_BREACH_H_

#include <stdexcept>
#include <string>

// Thrown by the checking decorators when a host has broken one of its
// promises to the plug-in; what() names the promise and the call that broke
// it.
class HostPromiseBreach : public std::logic_error {
 public:
  explicit HostPromiseBreach(std::string const& what) : std::logic_error(what) {}
};

#endif  // VORN_CONFORMANCE_HOST_PROMISE_BREACH_H_
