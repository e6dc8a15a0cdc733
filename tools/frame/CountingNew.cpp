// The global operator new and delete of the tool executables: each counts
// the bytes it hands out and takes back (RunBudget.h), and refuses, before
// allocating, what would pass the run's memory budget. Linked into the
// executables only (an object library), never into a library, so that one
// program has one allocator.
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "tools/frame/RunBudget.h"

namespace {

// `memory`, just allocated (or null), counted; null when it is null.
void* counted(void* memory) noexcept {
  if (memory != nullptr)
    runBudgetDetail::count(static_cast<std::ptrdiff_t>(::malloc_usable_size(memory)));
  return memory;
}

void* allocate(std::size_t size, std::size_t alignment) noexcept {
  if (size == 0)
    size = 1;
  if (alignment <= alignof(std::max_align_t))
    return counted(std::malloc(size));
  // aligned_alloc wants a size that is a multiple of the alignment.
  std::size_t const rounded = (size + alignment - 1) / alignment * alignment;
  return counted(std::aligned_alloc(alignment, rounded));
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
  if (std::optional<BudgetExhausted> const refusal = runBudgetDetail::refuse(size))
    throw *refusal;
  if (void* memory = allocate(size, alignment))
    return memory;
  throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  if (runBudgetDetail::refuse(size))
    return nullptr;
  return allocate(size, alignment);
}

void release(void* memory) noexcept {
  if (memory == nullptr)
    return;
  runBudgetDetail::count(-static_cast<std::ptrdiff_t>(::malloc_usable_size(memory)));
  std::free(memory);
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
  return allocateOrThrow(size, kPlain);
}
void* operator new[](std::size_t size) {
  return allocateOrThrow(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  return allocateOrNull(size, kPlain);
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  return allocateOrNull(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
  return allocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
  return allocateOrNull(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept {
  release(memory);
}
void operator delete[](void* memory) noexcept {
  release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
  release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
  release(memory);
}
void operator delete(void* memory, std::nothrow_t const&) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::nothrow_t const&) noexcept {
  release(memory);
}
void operator delete(void* memory, std::align_val_t, std::nothrow_t const&) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::align_val_t, std::nothrow_t const&) noexcept {
  release(memory);
}
