#ifndef VORN_CONFORMANCE_HOST_PROMISES_H_
#define VORN_CONFORMANCE_HOST_PROMISES_H_

#include <string>
#include <vector>

#include "conformance/HostPromise.h"

// The promises that every host makes to the plug-in, each once, with names
// unique among them.
std::vector<HostPromise> const& hostPromises();

// Checks `promise` on a fresh adapter from `makeAdapter`: the empty text when
// it holds, otherwise a text that names the promise and says what the host
// did instead. An exception from the host counts as a breach, described by
// its what().
std::string checkHostPromise(HostPromise const& promise,
                             HostPromise::MakeAdapter const& makeAdapter);

#endif  // VORN_CONFORMANCE_HOST_PROMISES_H_
