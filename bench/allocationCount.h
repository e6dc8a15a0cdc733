#ifndef VORN_BENCH_ALLOCATION_COUNT_H_
#define VORN_BENCH_ALLOCATION_COUNT_H_

#include <cstddef>

// The number of heap allocations that the calling thread has made through the
// global operator new since the thread started, the array and nothrow forms
// included (they forward to it); over-aligned allocations are not counted.
// The benchmark binary replaces the global operator new and delete to keep
// this count; nothing else about allocation changes.
std::size_t allocationCount();

#endif  // VORN_BENCH_ALLOCATION_COUNT_H_
