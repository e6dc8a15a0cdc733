#ifndef VORN_TESTS_SUPPORT_FAKE_NODE_SOURCE_H_
#define VORN_TESTS_SUPPORT_FAKE_NODE_SOURCE_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/IUpdateable.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/IUpdateableObjectSource.h"
#include "host/NodeInfo.h"
#include "host/UpdateStatus.h"

// A node whose parents and update status a test sets, and which counts the
// calls it receives.
class FakeNode : public IUpdateable {
 public:
  UpdateStatus update() override {
    ++updates;
    return status;
  }
  std::vector<NodeInfo> findParents() const override {
    ++parentReads;
    return parents;
  }
  void collect(IUpdateableInfoCollector&) override {}
  std::string debugInfo() const override { return "fake"; }

  std::vector<NodeInfo> parents;
  UpdateStatus status{1, ""};
  int updates = 0;
  mutable int parentReads = 0;
};

// Serves the FakeNodes a test puts into it, and counts the lookups.
class FakeNodeSource : public IUpdateableObjectSource {
 public:
  // Adds (or finds) the node for `info`; the source owns it.
  FakeNode& node(NodeInfo const& info) {
    std::unique_ptr<FakeNode>& stored = nodes_[info];
    if (!stored)
      stored = std::make_unique<FakeNode>();
    return *stored;
  }

  void drop(NodeInfo const& info) { nodes_.erase(info); }

  IUpdateable* createUpdateableObject(NodeInfo const& info) override {
    ++lookups;
    auto const found = nodes_.find(info);
    return found == nodes_.end() ? nullptr : found->second.get();
  }

  int lookups = 0;

 private:
  std::map<NodeInfo, std::unique_ptr<FakeNode>> nodes_;
};

#endif  // VORN_TESTS_SUPPORT_FAKE_NODE_SOURCE_H_
