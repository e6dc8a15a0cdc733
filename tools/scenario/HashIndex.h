#ifndef VORN_TOOLS_SCENARIO_HASH_INDEX_H_
#define VORN_TOOLS_SCENARIO_HASH_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <vector>

// Entries of 64-bit hashes, each with a number (such as the index of what
// was hashed in the caller's table), in one flat array probed linearly: no
// allocation per entry and no pointer to follow, so that a table of a few
// million entries costs a few arrays and a lookup a cache miss or two.
// Several entries may share a hash; the caller tells them apart by their
// numbers.
class HashIndex {
 public:
  static constexpr std::size_t kNone = SIZE_MAX;

  // The number of an entry of `hash` for which `same(number)` is true;
  // kNone when there is none.
  template <class Same>
  std::size_t find(std::uint64_t hash, Same same) const {
    if (slots_.empty())
      return kNone;
    std::size_t const mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].number != kNone; at = (at + 1) & mask) {
      if (slots_[at].hash == hash && same(slots_[at].number))
        return slots_[at].number;
    }
    return kNone;
  }

  // Calls `visit(number)` for each entry of `hash` with a reference to its
  // number, which `visit` may change, but not to kNone. The references stay
  // valid until an entry is added.
  template <class Visit>
  void visit(std::uint64_t hash, Visit visit) {
    if (slots_.empty())
      return;
    std::size_t const mask = slots_.size() - 1;
    for (std::size_t at = hash & mask; slots_[at].number != kNone; at = (at + 1) & mask) {
      if (slots_[at].hash == hash)
        visit(slots_[at].number);
    }
  }

  bool contains(std::uint64_t hash) const {
    return find(hash, [](std::size_t) { return true; }) != kNone;
  }

  // Adds an entry of `hash` numbered `number`.
  // REQUIRES: `number` < kNone.
  void add(std::uint64_t hash, std::size_t number) {
    // At most half full, so that a probe ends soon.
    if (2 * (size_ + 1) > slots_.size())
      grow();
    place(hash, number);
    ++size_;
  }

  // Adds an entry of `hash` numbered 0 unless one of `hash` is there; whether
  // it added one.
  bool insert(std::uint64_t hash) {
    if (contains(hash))
      return false;
    add(hash, 0);
    return true;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::size_t number = kNone;  // kNone for a free slot
  };

  void place(std::uint64_t hash, std::size_t number) {
    std::size_t const mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].number != kNone)
      at = (at + 1) & mask;
    slots_[at] = {hash, number};
  }

  void grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
    old.swap(slots_);
    for (Slot const& slot : old) {
      if (slot.number != kNone)
        place(slot.hash, slot.number);
    }
  }

  std::vector<Slot> slots_;  // a power of two long, or empty
  std::size_t size_ = 0;     // entries
};

#endif  // VORN_TOOLS_SCENARIO_HASH_INDEX_H_
