#ifndef VORN_BENCH_COUNTING_DEPENDENCY_MANAGER_H_
#define VORN_BENCH_COUNTING_DEPENDENCY_MANAGER_H_

#include <cstddef>

#include "host/DependencyManager.h"
#include "host/NodeInfo.h"

// A dependency manager that only counts what it hears, so that announcing
// costs the listener call and nothing that grows with the number of calls.
class CountingDependencyManager final : public DependencyManager {
 public:
  void nodeChanged(bool existing, NodeInfo const&) override {
    ++announcements_;
    if (existing)
      ++existing_;
  }

  std::size_t announcementCount() const { return announcements_; }
  std::size_t existingCount() const { return existing_; }

 private:
  std::size_t announcements_ = 0;
  std::size_t existing_ = 0;
};

#endif  // VORN_BENCH_COUNTING_DEPENDENCY_MANAGER_H_
