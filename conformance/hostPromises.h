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
//
// The check runs in a child process (fork()), so that a host that crashes
// it, as one that frees model data it promised to keep does, breaks this
// promise only: the text then says how the child ended and how to see
// where (under AddressSanitizer, its report; otherwise, to rerun with the
// kit built with it). What the adapters do stays in the child. Throws
// std::system_error when no child can be made.
std::string checkHostPromise(HostPromise const& promise,
                             HostPromise::MakeAdapter const& makeAdapter);

#endif  // VORN_CONFORMANCE_HOST_PROMISES_H_
