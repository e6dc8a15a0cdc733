#ifndef VORN_CONFORMANCE_HOST_PROMISE_H_
#define VORN_CONFORMANCE_HOST_PROMISE_H_

#include <functional>
#include <memory>
#include <string>

#include "conformance/HostAdapter.h"

// One promise a host makes to the plug-in, with the check that tries it on
// a host.
struct HostPromise {
  // Makes a fresh adapter of the host under test.
  using MakeAdapter = std::function<std::unique_ptr<HostAdapter>()>;

  // A name in the form of a test name: what the host does.
  std::string name;
  // The promise in words.
  std::string statement;
  // Tries the promise on adapters from `makeAdapter`: the empty text when it
  // holds, otherwise what the host did instead. Exceptions from the host
  // pass.
  std::function<std::string(MakeAdapter const& makeAdapter)> check;
};

#endif  // VORN_CONFORMANCE_HOST_PROMISE_H_
