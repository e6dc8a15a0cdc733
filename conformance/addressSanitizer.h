#ifndef VORN_CONFORMANCE_ADDRESS_SANITIZER_H_
#define VORN_CONFORMANCE_ADDRESS_SANITIZER_H_

// What AddressSanitizer tells the checks, when the process runs with its
// run-time (a program linked with -fsanitize=address); the checks
// themselves need not be built with it.

// Whether the process runs with AddressSanitizer's run-time.
bool addressSanitizerRuns();

// Whether AddressSanitizer marks the memory at `address` as not to be used:
// freed, for the start of an object the host has deleted. Without the
// run-time nothing tells freed memory from live, and this is false.
bool addressSanitizerMarksFreed(void const* address);

#endif  // VORN_CONFORMANCE_ADDRESS_SANITIZER_H_
