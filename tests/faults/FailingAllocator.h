#ifndef VORN_TESTS_FAULTS_FAILING_ALLOCATOR_H_
#define VORN_TESTS_FAULTS_FAILING_ALLOCATOR_H_

#include <cstddef>

// Control of the test binary's replaced global operator new and new[]: once
// armed with `failAt` = k, the k-th allocation from then on throws
// std::bad_alloc (the nothrow forms answer null) and the allocator disarms
// itself, so that the code's own recovery may allocate again. Every other
// allocation goes to malloc. Not thread-safe: arm only around the one call
// under test, since GoogleTest allocates too.
namespace failingAllocator {

// Counts allocations from now on and fails the `failAt`-th; 0 fails none.
void arm(std::size_t failAt);

// Stops counting. Returns how many allocations were made while armed, the
// failed one included.
std::size_t disarm();

// Whether an allocation failed since the last arm().
bool failed();

// The bytes asked for while armed since the last arm(), the failed
// allocation excluded.
std::size_t allocatedBytes();

// Whether this allocator serves the binary's allocations: false when a tool
// that replaces operator new itself (valgrind) runs the binary, and then a
// test that counts or fails allocations has nothing to observe.
bool inUse();

}  // namespace failingAllocator

#endif  // VORN_TESTS_FAULTS_FAILING_ALLOCATOR_H_
