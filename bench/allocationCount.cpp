// Replaces the global allocation functions of the benchmark binary so that
// every allocation made through operator new is counted. The array and
// nothrow forms, which are not replaced here, forward to these.
#include "allocationCount.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t t_allocations = 0;

}  // namespace

std::size_t allocationCount() {
  return t_allocations;
}

void* operator new(std::size_t size) {
  ++t_allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
