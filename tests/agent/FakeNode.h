#ifndef VORN_TESTS_AGENT_FAKE_NODE_H_
#define VORN_TESTS_AGENT_FAKE_NODE_H_

#include <string>
#include <vector>

#include "host/IUpdateable.h"

// A dependency node without behaviour; tests tell nodes apart by address.
class FakeNode : public IUpdateable {
 public:
  UpdateStatus update() override { return UpdateStatus{1, std::string()}; }
  std::vector<NodeInfo> findParents() const override { return {}; }
  void collect(IUpdateableInfoCollector&) override {}
  std::string debugInfo() const override { return "FakeNode"; }
};

#endif  // VORN_TESTS_AGENT_FAKE_NODE_H_
