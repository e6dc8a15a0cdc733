#ifndef VORN_INMEMORY_CHUNKED_STORE_H_
#define VORN_INMEMORY_CHUNKED_STORE_H_

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

/// Values of type T in chunks of 64 slots that never move: a value costs no
/// allocation of its own, its address stays valid until it is removed, and
/// destroying the store frees one block per chunk. A removed value's slot is
/// taken by a later add(), so the store holds at most as many slots as it
/// ever held values at once.
template <class T>
class ChunkedStore {
 public:
  ChunkedStore() = default;
  ChunkedStore(ChunkedStore const&) = delete;
  ChunkedStore& operator=(ChunkedStore const&) = delete;

  /// Destroys every value the store still holds.
  ~ChunkedStore() {
    std::sort(free_.begin(), free_.end(), std::less<T*>());
    for (std::size_t index = 0; index < used_; ++index) {
      T* const value = static_cast<T*>(storage(index));
      if (!std::binary_search(free_.begin(), free_.end(), value, std::less<T*>()))
        std::launder(value)->~T();
    }
  }

  /// A value made of `arguments` by T's constructor. Throws std::bad_alloc
  /// and what the constructor throws, and then adds nothing.
  template <class... Arguments>
  T& add(Arguments&&... arguments) {
    if (!free_.empty()) {
      T& added = *new (static_cast<void*>(free_.back())) T(std::forward<Arguments>(arguments)...);
      free_.pop_back();
      return added;
    }
    if (used_ == chunks_.size() * kChunkSlots) {
      chunks_.reserve(chunks_.size() + 1);
      // Left uninitialised: each slot is written when a value is made in it.
      chunks_.push_back(std::unique_ptr<Slot[]>(new Slot[kChunkSlots]));
    }
    // remove() never allocates: the free list has room for every slot.
    if (free_.capacity() < used_ + 1)
      free_.reserve(std::max(2 * free_.capacity(), kChunkSlots));
    T& added = *new (storage(used_)) T(std::forward<Arguments>(arguments)...);
    ++used_;
    return added;
  }

  /// Destroys `value`, which add() made, and frees its slot.
  void remove(T& value) noexcept {
    value.~T();
    free_.push_back(&value);
  }

 private:
  static constexpr std::size_t kChunkSlots = 64;
  struct alignas(T) Slot {
    unsigned char bytes[sizeof(T)];
  };

  void* storage(std::size_t index) {
    return chunks_[index / kChunkSlots][index % kChunkSlots].bytes;
  }

  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::size_t used_ = 0;  // the slots in use or freed, the first of all chunks
  std::vector<T*> free_;  // the freed slots; capacity for every slot in use
};

#endif  // VORN_INMEMORY_CHUNKED_STORE_H_
