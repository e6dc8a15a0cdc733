#include "conformance/addressSanitizer.h"

// AddressSanitizer's interface function, declared weak so that it is null
// in a process without the run-time. Its reserved name is the run-time's.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" int __asan_address_is_poisoned(void const volatile* address) __attribute__((weak));

bool addressSanitizerRuns() {
  return __asan_address_is_poisoned != nullptr;
}

bool addressSanitizerMarksFreed(void const* address) {
  return addressSanitizerRuns() && __asan_address_is_poisoned(address) != 0;
}
