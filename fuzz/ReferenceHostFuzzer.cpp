// Fuzzes the reference host, the in-memory host with the real agent, with
// scenarios decoded from bytes: callbacks added and removed, parameters set
// (to expressions and plain values, an expression reading another parameter
// or not) and removed, objects added and removed, and model changes, each
// followed by its propagation pass. The objects include two whose texts and
// parameter names join alike. After each change the pass's promises are
// checked against the graph before and after it:
//  - every node is updated at most once;
//  - a node is updated, and a callback becomes pending, only when its node
//    was announced in the change or hangs below the "EXRF" node of a changed
//    parameter;
//  - every callback the agent announced that the pool still lists is
//    updated and pending;
//  - no two parameters share an "EXRF" node name.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "FuzzCheck.h"
#include "host/CallbackAgent.h"
#include "host/NodeInfo.h"
#include "host/ParameterPath.h"
#include "inmemory/DependencyGraph.h"
#include "inmemory/PropagatingDependencyManager.h"
#include "inmemory/ReferenceHost.h"
#include "model/Expression.h"
#include "model/IntegerParameter.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "model/RealParameter.h"
#include "model/hasExpression.h"

namespace {

constexpr int kMaxOperations = 64;

std::vector<std::string> const kObjects = {
    "/P:a/Q", "/P:a/Q#x", "/Plant:p1/Pump:a", "/Plant:p1/Valve:v", "/Plant:p2/Pump:b", "/"};
std::vector<std::string> const kParameterNames = {"x#y", "y", "speed", "flow"};

struct CallbackTemplate {
  char const* name;
  std::vector<char const*> patterns;
  std::vector<std::string> types;
};

std::vector<CallbackTemplate> const kCallbacks = {
    {"onQ", {"/*:P/*:Q"}, {"Q"}},
    {"onQx", {"/*:P/*:Q#x"}, {"Q#x"}},
    {"onPumps", {"/*:Plant/*:Pump"}, {"Pump"}},
    {"onPlant", {"/*:Plant/*:Pump", "/*:Plant/*:Valve"}, {"Valve"}},
    {"onAll", {"/*:P/*:Q", "/*:Plant/*:Valve"}, {"Q", "Valve", "Pump"}},
};

ParameterValue valueFor(std::uint8_t choice) {
  switch (choice % 4) {
    case 0:
      return RealParameter(1.5);
    case 1:
      return RealParameter(Expression{"2 * x"});
    case 2:
      return IntegerParameter(Expression{"n"});
    default:
      return IntegerParameter(3);
  }
}

std::set<NodeInfo> toSet(std::vector<NodeInfo> const& nodes) {
  return std::set<NodeInfo>(nodes.begin(), nodes.end());
}

// Every node below one of `changed` in `graph`.
std::set<NodeInfo> below(DependencyGraph const& graph, std::vector<NodeInfo> const& changed) {
  std::set<NodeInfo> result;
  for (NodeInfo const& info : changed) {
    for (NodeInfo const& node : graph.below(info))
      result.insert(node);
  }
  return result;
}

class Scenario {
 public:
  explicit Scenario(FuzzedDataProvider& input) : input_(input) {}

  void run() {
    for (int i = 0; i < kMaxOperations && input_.remaining_bytes() > 0; ++i) {
      switch (input_.ConsumeIntegralInRange<int>(0, 6)) {
        case 0:
          addCallback();
          break;
        case 1:
          removeCallback();
          break;
        case 2:
          setParameter();
          break;
        case 3:
          removeParameter();
          break;
        case 4:
          removeObject();
          break;
        case 5:
          host_.addObject(ObjectPath(kObjects[object()]));
          break;
        default:
          applyChange();
          break;
      }
    }
    applyChange();
  }

 private:
  void addCallback() {
    CallbackTemplate const& shape =
        kCallbacks[input_.ConsumeIntegralInRange<std::size_t>(0, kCallbacks.size() - 1)];
    if (!added_.insert(shape.name).second)
      return;
    std::vector<ObjectPath> patterns;
    for (char const* pattern : shape.patterns)
      patterns.emplace_back(pattern);
    host_.addCallback(std::make_shared<CallbackAgent>(shape.name, patterns, shape.types));
    live_.insert(shape.name);
  }

  void removeCallback() {
    if (live_.empty())
      return;
    auto chosen = live_.begin();
    std::advance(chosen, input_.ConsumeIntegralInRange<std::size_t>(0, live_.size() - 1));
    host_.removeCallback(*chosen);
    live_.erase(chosen);
  }

  std::size_t object() {
    return input_.ConsumeIntegralInRange<std::size_t>(0, kObjects.size() - 1);
  }

  // The parameter numbered `index`: objects times names.
  static ParameterPath parameterNumbered(std::size_t index) {
    return ParameterPath(ObjectPath(kObjects[index / kParameterNames.size()]),
                         kParameterNames[index % kParameterNames.size()]);
  }

  std::size_t parameterIndex() {
    return input_.ConsumeIntegralInRange<std::size_t>(
        0, kObjects.size() * kParameterNames.size() - 1);
  }

  ParameterPath parameter() { return parameterNumbered(parameterIndex()); }

  // An expression reads at most one parameter of a lower number, so that
  // reads form no cycle, as the host requires.
  void setParameter() {
    std::size_t const index = parameterIndex();
    ParameterPath const path = parameterNumbered(index);
    ParameterValue const value = valueFor(input_.ConsumeIntegral<std::uint8_t>());
    std::vector<ParameterPath> reads;
    std::size_t const read = input_.ConsumeIntegralInRange<std::size_t>(0, index);
    if (read < index && hasExpression(value))
      reads.push_back(parameterNumbered(read));
    host_.setParameter(path, value, reads);
    changed_.insert(path);
  }

  void removeObject() {
    std::size_t const chosen = object();
    if (kObjects[chosen] == std::string("/"))
      return;
    for (ParameterPath const& parameter : host_.removeObject(ObjectPath(kObjects[chosen])).parameters)
      changed_.insert(parameter);
  }

  void removeParameter() {
    ParameterPath const path = parameter();
    host_.removeParameter(path);
    changed_.insert(path);
  }

  void applyChange() {
    std::vector<NodeInfo> changedNodes;
    std::set<std::string> names;
    for (ParameterPath const& path : changed_) {
      changedNodes.emplace_back("EXRF", path.str());
      names.insert(path.str());
    }
    fuzzCheck(names.size() == changed_.size(), "two parameters share an EXRF node name");
    changed_.clear();
    DependencyGraph const before = host_.propagatingManager()->graph();
    host_.resetPending();
    ReferenceHost::ChangeResult const result = host_.applyChange();
    DependencyGraph const& after = host_.propagatingManager()->graph();

    std::set<NodeInfo> allowed = below(before, changedNodes);
    for (NodeInfo const& node : below(after, changedNodes))
      allowed.insert(node);
    std::set<NodeInfo> announcedLive;
    for (auto const& announcement : result.announcements) {
      allowed.insert(announcement.info);
      if (live_.count(announcement.info.name()) != 0)
        announcedLive.insert(announcement.info);
    }
    std::set<NodeInfo> const updated = toSet(result.pass.updated);
    fuzzCheck(updated.size() == result.pass.updated.size(), "a node updated twice in one pass");
    for (NodeInfo const& node : updated)
      fuzzCheck(allowed.count(node) != 0, "a node updated that was neither announced nor below");
    for (NodeInfo const& node : announcedLive)
      fuzzCheck(updated.count(node) != 0, "an announced callback's node not updated");

    std::set<std::string> pending;
    for (std::string const& name : host_.pendingCallbacks())
      pending.insert(name);
    for (std::string const& name : pending) {
      fuzzCheck(allowed.count(NodeInfo("CBCK", name)) != 0,
                "a callback pending that was neither announced nor below a changed parameter");
    }
    for (NodeInfo const& node : announcedLive)
      fuzzCheck(pending.count(node.name()) != 0, "an announced callback not pending");
  }

  FuzzedDataProvider& input_;
  ReferenceHost host_;
  std::set<std::string> added_;  // ever added: a name stays taken
  std::set<std::string> live_;
  std::unordered_set<ParameterPath> changed_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Scenario scenario(input);
  scenario.run();
  return 0;
}
