#ifndef VORN_BENCH_COUNTING_LISTENER_H_
#define VORN_BENCH_COUNTING_LISTENER_H_

#include <cstddef>

#include "host/INodeListener.h"
#include "host/NodeInfo.h"

// A node listener that only counts what it hears, so that announcing costs
// the listener call and nothing that grows with the number of calls.
class CountingListener final : public INodeListener {
 public:
  void nodeChanged(bool existing, NodeInfo const&) override {
    ++announcements_;
    if (existing)
      ++existing_;
  }

  std::size_t announcements() const { return announcements_; }
  std::size_t existing() const { return existing_; }

 private:
  std::size_t announcements_ = 0;
  std::size_t existing_ = 0;
};

#endif  // VORN_BENCH_COUNTING_LISTENER_H_
