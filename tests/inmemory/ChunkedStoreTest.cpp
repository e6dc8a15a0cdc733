#include "inmemory/ChunkedStore.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Counts the values alive; throws from its constructor when asked to.
struct Counted {
  Counted(int* alive, bool fail) : alive_(alive) {
    if (fail)
      throw std::runtime_error("refused");
    ++*alive_;
  }
  Counted(Counted const&) = delete;
  Counted& operator=(Counted const&) = delete;
  ~Counted() { --*alive_; }
  int* alive_;
};

// Over several chunks: removed slots are taken again before new ones, values
// keep their addresses, and the store destroys exactly what it still holds.
TEST(ChunkedStoreTest, ReusesRemovedSlotsAndDestroysWhatItHolds) {
  int alive = 0;
  {
    ChunkedStore<Counted> store;
    std::vector<Counted*> values;
    for (int i = 0; i < 200; ++i)
      values.push_back(&store.add(&alive, false));
    EXPECT_EQ(alive, 200);
    std::set<Counted*> removed;
    for (int i = 0; i < 200; i += 3) {
      store.remove(*values[i]);
      removed.insert(values[i]);
    }
    EXPECT_EQ(alive, 200 - static_cast<int>(removed.size()));
    for (std::size_t i = 0; i < removed.size(); ++i)
      EXPECT_EQ(removed.count(&store.add(&alive, false)), 1u) << i;
    EXPECT_EQ(alive, 200);
    store.remove(*values[1]);
    store.remove(*values[2]);
  }
  EXPECT_EQ(alive, 0);
}

// A constructor that throws leaves the slot free: the next value takes it,
// and nothing is destroyed that was not made.
TEST(ChunkedStoreTest, FailedConstructionAddsNothing) {
  int alive = 0;
  {
    ChunkedStore<Counted> store;
    EXPECT_THROW(store.add(&alive, true), std::runtime_error);
    Counted& first = store.add(&alive, false);
    store.remove(first);
    EXPECT_THROW(store.add(&alive, true), std::runtime_error);
    EXPECT_EQ(&store.add(&alive, false), &first);
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
