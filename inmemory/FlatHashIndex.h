#ifndef VORN_INMEMORY_FLAT_HASH_INDEX_H_
#define VORN_INMEMORY_FLAT_HASH_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <vector>

/// An index of values by a 64-bit hash that the caller computes: one flat
/// array of (hash, value) slots with linear probing, so a lookup reads one
/// slot, or a few neighbouring ones, before it touches what a value stands
/// for, and an entry costs no allocation of its own. Several values may
/// share a hash; a lookup tells them apart with the caller's test.
///
/// A `Value` is a plain value that the index copies: a pointer to what the
/// caller owns, or a number such as an index into the caller's table.
/// `kFree` is a value that no entry holds; it marks a free slot.
///
/// The array keeps at most three quarters of its slots filled and doubles
/// when an insertion would pass that. A value's home slot comes from the high
/// bits of its hash times a 64-bit odd constant, which every bit of the hash
/// reaches, not from the hash's low bits: FNV-1a's low bits depend only on
/// the low bits of the text's bytes.
template <class Value, Value kFree>
class FlatHashIndex {
 public:
  /// The first value under `hash` for which `matches(value)` holds, or
  /// kFree.
  template <class Match>
  Value find(std::uint64_t hash, Match const& matches) const {
    if (slots_.empty())
      return kFree;
    for (std::size_t at = home(hash);; at = next(at)) {
      Slot const& slot = slots_[at];
      if (slot.value == kFree)
        return kFree;
      if (slot.hash == hash && matches(slot.value))
        return slot.value;
    }
  }

  /// Has the processor fetch the slot where a lookup of `hash` starts, so
  /// that a caller about to look up many hashes overlaps their cache misses
  /// by asking for those ahead. Changes nothing.
  void prefetch(std::uint64_t hash) const {
    if (!slots_.empty())
      __builtin_prefetch(&slots_[home(hash)]);
  }

  /// Whether a value is indexed under `hash`.
  bool contains(std::uint64_t hash) const {
    return find(hash, [](Value) { return true; }) != kFree;
  }

  /// Calls `visit(value)` with a reference to each value under `hash`, which
  /// `visit` may change to another value but kFree. The references stay
  /// valid until the index next changes.
  template <class Visit>
  void visit(std::uint64_t hash, Visit const& visit) {
    if (slots_.empty())
      return;
    for (std::size_t at = home(hash); slots_[at].value != kFree; at = next(at)) {
      if (slots_[at].hash == hash)
        visit(slots_[at].value);
    }
  }

  /// Makes room for `count` values in all, so that inserting up to that many
  /// throws nothing. Throws std::bad_alloc, and then leaves the index as it
  /// was.
  void reserve(std::size_t count) {
    std::size_t capacity = slots_.empty() ? kFirstCapacity : slots_.size();
    while (count > capacity / 4 * 3)
      capacity *= 2;
    if (capacity != slots_.size())
      rehash(capacity);
  }

  /// Adds `value` under `hash`. Throws std::bad_alloc when the index must
  /// grow and cannot, and then adds nothing.
  /// REQUIRES: `value` is not kFree.
  void insert(std::uint64_t hash, Value value) {
    reserve(size_ + 1);
    place(hash, value);
    ++size_;
  }

  /// Takes `value`, indexed under `hash`, out of the index; does nothing when
  /// it is not there. The values after it in its run move up, so that no
  /// lookup stops at the hole.
  void erase(std::uint64_t hash, Value value) noexcept {
    if (slots_.empty())
      return;
    std::size_t hole = home(hash);
    for (; slots_[hole].value != value; hole = next(hole)) {
      if (slots_[hole].value == kFree)
        return;
    }
    for (std::size_t at = next(hole); slots_[at].value != kFree; at = next(at)) {
      // A value may fill the hole when the hole lies on its way from its
      // home slot to where it is.
      if (distance(home(slots_[at].hash), at) >= distance(hole, at)) {
        slots_[hole] = slots_[at];
        hole = at;
      }
    }
    slots_[hole] = Slot{};
    --size_;
  }

  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    Value value = kFree;
  };

  static constexpr std::size_t kFirstCapacity = 16;
  static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ULL;  // 2^64 over the golden ratio

  std::size_t home(std::uint64_t hash) const {
    // shift_ is 64 only while there are no slots, when no lookup gets here;
    // every capacity is at least kFirstCapacity.
    // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
    return static_cast<std::size_t>((hash * kSpread) >> shift_);
  }
  std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }
  /// How many slots `to` lies after `from`, around the end.
  std::size_t distance(std::size_t from, std::size_t to) const {
    return (to - from) & (slots_.size() - 1);
  }

  /// Puts `value` in the first free slot from its home on.
  /// REQUIRES: a free slot.
  void place(std::uint64_t hash, Value value) noexcept {
    std::size_t at = home(hash);
    while (slots_[at].value != kFree)
      at = next(at);
    slots_[at] = Slot{hash, value};
  }

  /// Moves every value into a fresh array of `capacity` slots, a power of two.
  void rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    int bits = 0;
    while ((std::size_t{1} << bits) < capacity)
      ++bits;
    shift_ = 64 - bits;
    for (Slot const& slot : old) {
      if (slot.value != kFree)
        place(slot.hash, slot.value);
    }
  }

  std::vector<Slot> slots_;  // empty, or a power of two of them
  int shift_ = 64;
  std::size_t size_ = 0;
};

#endif  // VORN_INMEMORY_FLAT_HASH_INDEX_H_
