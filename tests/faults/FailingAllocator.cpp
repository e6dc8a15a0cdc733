/*
 * Replaces the global operator new and delete with forms over malloc and free that can fail one
 * chosen allocation. Every new form asks failsNow(), which works on plain globals that arm()
 * resets. disarm() leaves the counts and the failure flag readable until the next arm().
 */
#include "faults/FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

bool gArmed = false;
bool gFailed = false;
std::size_t gFailAt = 0;
std::size_t gCount = 0;
std::size_t gBytes = 0;

// Whether this allocation of `size` bytes is the one to fail; counts it
// while armed.
bool failsNow(std::size_t size) {
  if (!gArmed)
    return false;
  ++gCount;
  // With gFailAt 2, the first allocation makes gCount 1 and passes, the second fails. gCount is at
  // least 1 here, so 0 matches none.
  if (gCount != gFailAt) {
    gBytes += size;
    return false;
  }
  gArmed = false;
  gFailed = true;
  return true;
}

void* allocate(std::size_t size) {
  if (failsNow(size))
    throw std::bad_alloc();
  // malloc(0) may return null, which would look like exhausted memory, so one byte is requested
  // instead.
  if (void* memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size) noexcept {
  if (failsNow(size))
    return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace failingAllocator {

void arm(std::size_t failAt) {
  gFailAt = failAt;
  gCount = 0;
  gBytes = 0;
  gFailed = false;
  gArmed = true;
}

std::size_t disarm() {
  gArmed = false;
  return gCount;
}

bool inUse() {
  // This resets the counts and gFailed, so read failed() and allocatedBytes() before calling
  // inUse().
  arm(0);
  // Through a volatile pointer, so that the pair is not elided.
  char* volatile probe = new char;
  delete probe;
  return disarm() != 0;
}

bool failed() {
  return gFailed;
}

std::size_t allocatedBytes() {
  return gBytes;
}

}  // namespace failingAllocator

void* operator new(std::size_t size) {
  return allocate(size);
}

void* operator new[](std::size_t size) {
  return allocate(size);
}

void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  return allocateOrNull(size);
}

void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  return allocateOrNull(size);
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete[](void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::nothrow_t const&) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::nothrow_t const&) noexcept {
  std::free(memory);
}
