#include "tools/scenario/ScenarioRunner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/NodeTypes.h"
#include "inmemory/ReferenceHost.h"
#include "inmemory/ScopedLoggerSettings.h"
#include "tools/frame/RunBudget.h"
#include "tools/scenario/LogCapture.h"
#include "tools/scenario/ScenarioError.h"
#include "tools/scenario/TraceCauses.h"

namespace {

std::shared_ptr<CallbackAgent> makeCallback(Scenario::Callback const& callback) {
  return std::make_shared<CallbackAgent>(callback.name, callback.patterns, callback.types);
}

// The log lines and the announcements of one change in the order they
// happened: a line stamped N came after the first N announcements.
std::vector<Trace::Event> merge(std::vector<LogCapture::Line> const& lines,
                                std::vector<DependencyManager::Announcement> const& announcements) {
  std::vector<Trace::Event> events;
  std::size_t next = 0;
  for (LogCapture::Line const& line : lines) {
    while (next < line.stamp && next < announcements.size())
      events.emplace_back(announcements[next++]);
    events.emplace_back(Trace::LogLine{line.text});
  }
  while (next < announcements.size())
    events.emplace_back(announcements[next++]);
  return events;
}

// The indices of `objects` in the order a walk of the model's tree meets
// them, each object's children in the order the file first names them.
// Loaded in this order, every object gets its children in the file's order,
// as loading in the file's order gives them, and siblings with their
// parameters are laid out together, as a walk over the model reads them.
std::vector<std::size_t> treeOrder(std::vector<Scenario::Object> const& objects) {
  // An object of the tree by the number of the object above it and its own
  // level; numbers go up in the order objects are first named.
  struct Key {
    std::uint32_t parent;
    ObjectPath::Level const* level;
    bool operator==(Key const& other) const {
      return parent == other.parent && *level == *other.level;
    }
  };
  struct KeyHash {
    std::size_t operator()(Key const& key) const {
      std::hash<std::string_view> const text;
      return (text(key.level->first) * 31 + text(key.level->second)) * 31 + key.parent;
    }
  };
  std::unordered_map<Key, std::uint32_t, KeyHash> numbers;
  std::vector<std::uint32_t> numbered;  // each object's numbers, level by level
  std::vector<std::size_t> starts;
  starts.reserve(objects.size() + 1);
  for (Scenario::Object const& object : objects) {
    starts.push_back(numbered.size());
    std::uint32_t parent = 0;  // the root's
    for (ObjectPath::Level const& level : object.path.getLevels()) {
      auto const next = static_cast<std::uint32_t>(numbers.size() + 1);
      parent = numbers.try_emplace(Key{parent, &level}, next).first->second;
      numbered.push_back(parent);
    }
  }
  starts.push_back(numbered.size());
  std::vector<std::size_t> order(objects.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::lexicographical_compare(numbered.begin() + starts[a], numbered.begin() + starts[a + 1],
                                        numbered.begin() + starts[b],
                                        numbered.begin() + starts[b + 1]);
  });
  return order;
}

// The library writes all its log lines at this level.
constexpr int kLibraryLogLevel = 5;

// A list of parameters in a word: its length and a hash of its paths in
// order. Two lists that differ give different fingerprints but for a hash
// collision, which the run accepts for not keeping a copy of every list.
struct ListFingerprint {
  std::size_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(ListFingerprint const& other) const {
    return size == other.size && hash == other.hash;
  }
};

// `hash` and `value` mixed by splitmix64's finaliser: every value counts,
// and so does their order.
std::uint64_t mixed(std::uint64_t hash, std::uint64_t value) {
  std::uint64_t x = (hash ^ value) + 0x9e3779b97f4a7c15u;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
  return x ^ (x >> 31);
}

// Hashes the texts of each path's levels and name, with the number of its
// levels, rather than ParameterPath::getHash(), which builds the path's
// text first.
ListFingerprint fingerprint(std::vector<ParameterPath> const& parameters) {
  std::hash<std::string_view> const text;
  ListFingerprint result{parameters.size(), 0};
  for (ParameterPath const& parameter : parameters) {
    std::vector<ObjectPath::Level> const& levels = parameter.getObjectPath().getLevels();
    for (ObjectPath::Level const& level : levels)
      result.hash = mixed(mixed(result.hash, text(level.first)), text(level.second));
    result.hash = mixed(mixed(result.hash, levels.size()), text(parameter.getName()));
  }
  return result;
}

// What a run remembers of a callback's affected parameters after a step:
// how often its list had been replaced then, and the list's fingerprint. A
// scenario never gives a name to a second callback.
struct KnownAffected {
  std::size_t replacements = 0;
  ListFingerprint list;  // the empty list's until the callback is first seen
};

// Each callback's affected parameters, pointing at the callback's own list,
// marked changed where they differ from those `known` tells of, which then
// tells of them. A list not replaced since is the same list.
std::vector<Trace::Affected> affectedParameters(CallbackPool const& pool,
                                                std::map<std::string, KnownAffected>& known) {
  std::vector<Trace::Affected> affected;
  for (std::string const& name : pool.getCallbackNames()) {
    CallbackAgent const& callback = *pool.getCallback(name);
    Trace::Affected entry{name, &callback.affectedExprParams(), false};
    auto const [before, added] = known.try_emplace(name);
    if (added || before->second.replacements != callback.affectedReplacements()) {
      ListFingerprint const now = fingerprint(*entry.parameters);
      entry.changed = !(now == before->second.list);
      before->second = {callback.affectedReplacements(), now};
    }
    affected.push_back(std::move(entry));
  }
  return affected;
}

std::vector<std::string> sortedNames(std::vector<ParameterPath> const& parameters) {
  std::vector<std::string> names;
  names.reserve(parameters.size());
  for (ParameterPath const& parameter : parameters)
    names.push_back(parameter.str());
  std::sort(names.begin(), names.end());
  return names;
}

// Applies the edits of `step` in their order, and notes in `traced` the
// objects and callbacks that came and went, and in `goneObjects` the
// objects removed that the agent may remember: those that held parameters.
void applyEdits(Scenario::Step const& step, ReferenceHost& host, Trace::Step& traced,
                std::unordered_set<std::string>& goneObjects) {
  for (ObjectPath const& path : step.removeObjects) {
    InMemoryModel::Removed const removed = host.removeObject(path);
    traced.objectsRemoved.push_back({path.str(), removed.objects > 0 ? removed.objects - 1 : 0});
    for (ParameterPath const& parameter : removed.parameters)
      goneObjects.insert(parameter.getObjectPath().str());
  }
  for (Scenario::Object const& object : step.addObjects) {
    std::size_t const added = host.addObject(object.path);
    traced.objectsAdded.push_back({object.path.str(), added == 0 ? 0 : added - 1});
    for (Scenario::NamedValue const& parameter : object.parameters)
      host.setParameter(ParameterPath(object.path, parameter.name), parameter.value,
                        parameter.reads);
  }
  for (std::string const& name : step.removeCallbacks) {
    host.removeCallback(name);
    traced.callbacksRemoved.push_back(name);
  }
  for (Scenario::Callback const& callback : step.addCallbacks) {
    host.addCallback(makeCallback(callback));
    traced.callbacksAdded.push_back(callback.name);
  }
  for (Scenario::Parameter const& parameter : step.set)
    host.setParameter(parameter.path, parameter.value, parameter.reads);
  for (ParameterPath const& parameter : step.remove)
    host.removeParameter(parameter);
}

// Marks the announcements of `causes` made for an object that a step
// removed and the model does not hold again: `goneObjects` names those
// that may be.
void markRemovedObjects(std::vector<Trace::Causes>& causes,
                        std::unordered_set<std::string> const& goneObjects,
                        InMemoryModel const& model) {
  if (goneObjects.empty())
    return;
  for (Trace::Causes& cause : causes) {
    for (Trace::Announced& entry : cause.announced) {
      entry.objectRemoved = goneObjects.count(entry.object) != 0 &&
                            !model.hasObject(ObjectPath(entry.object));
    }
  }
}

// The nodes between `from` and `to` along the shortest chain of edges in
// `graph`, from `from` down; empty when `from` is a parent of `to` or
// cannot be reached.
std::vector<std::string> chainBetween(DependencyGraph const& graph, NodeInfo const& from,
                                      NodeInfo const& to) {
  std::map<NodeInfo, NodeInfo> childOf{{to, to}};
  std::vector<NodeInfo> level{to};
  while (!level.empty() && childOf.count(from) == 0) {
    std::vector<NodeInfo> next;
    for (NodeInfo const& node : level) {
      for (NodeInfo const& parent : graph.parents(node)) {
        if (childOf.emplace(parent, node).second)
          next.push_back(parent);
      }
    }
    level = std::move(next);
  }
  std::vector<std::string> chain;
  auto const found = childOf.find(from);
  if (found == childOf.end())
    return chain;
  for (NodeInfo at = found->second; !(at == to); at = childOf.at(at))
    chain.push_back(at.name());
  return chain;
}

// Fills in the chains through which each node of `updated` hangs below its
// changed parents (Trace::Causes::through).
void addChains(std::vector<Trace::Causes>& causes, std::vector<NodeInfo> const& updated,
               DependencyGraph const& graph) {
  for (std::size_t i = 0; i < causes.size() && i < updated.size(); ++i) {
    for (std::string const& parent : causes[i].changedParents)
      causes[i].through.push_back(
          chainBetween(graph, NodeInfo(kExpressionNodeType, parent), updated[i]));
  }
}

// Whether an expression of `scenario` reads a parameter.
bool readsParameters(Scenario const& scenario) {
  auto reads = [](auto const& parameters) {
    return std::any_of(parameters.begin(), parameters.end(),
                       [](auto const& parameter) { return !parameter.reads.empty(); });
  };
  for (Scenario::Object const& object : scenario.objects) {
    if (reads(object.parameters))
      return true;
  }
  for (Scenario::Step const& step : scenario.steps) {
    if (reads(step.set))
      return true;
    for (Scenario::Object const& object : step.addObjects) {
      if (reads(object.parameters))
        return true;
    }
  }
  return false;
}

// The edge limit that the host's manager reached, as a ScenarioError
// naming the step.
ScenarioError edgeLimitError(PropagatingDependencyManager::EdgeLimitReached const& reached,
                             std::string const& fileName, std::size_t step) {
  return ScenarioError(fileName, "step " + std::to_string(step),
                       "the dependency graph would have more than the limit of " +
                           std::to_string(reached.limit()) + " edges (--max-edges)");
}

}  // namespace

void runScenario(Scenario scenario, int verbosity,
                 std::function<void(Trace::Step const&, DependencyGraph const&)> const& onStep,
                 std::function<void(DependencyGraph const&)> const& onEnd, bool checkHost,
                 ScenarioLimits const& limits, std::string const& fileName,
                 HostCallRecorder* recorder, std::ostream* recorderLog) {
  ReferenceHost::Options options;
  options.checkHost = checkHost;
  options.recorder = recorder;
  options.maxEdges = limits.edges;
  ReferenceHost host(options);
  LogCapture capture([&host] { return host.dependencyManager().announcements().size(); },
                     recorderLog);
  std::ostream sink(&capture);
  // The log is always captured in full: the causes are placed by it.
  ScopedLoggerSettings const settings(true, kLibraryLogLevel, sink);
  std::vector<LogCapture::Line> const noLines;
  std::map<std::string, KnownAffected> affected;
  std::unordered_set<std::string> goneObjects;

  for (std::size_t const index : treeOrder(scenario.objects)) {
    Scenario::Object const& object = scenario.objects[index];
    host.addObject(object.path);
    for (Scenario::NamedValue const& parameter : object.parameters)
      host.loadParameter(object.path, parameter.name, parameter.value, parameter.reads);
  }
  // The model holds the objects now; their copies go before the steps need
  // the memory.
  std::vector<Scenario::Object>().swap(scenario.objects);
  for (Scenario::Callback const& callback : scenario.callbacks)
    host.addCallback(makeCallback(callback));

  bool const chains = readsParameters(scenario);
  std::size_t number = 0;
  for (Scenario::Step const& step : scenario.steps) {
    ++number;
    checkBudget();
    Trace::Step traced;
    applyEdits(step, host, traced, goneObjects);
    capture.clear();
    ReferenceHost::ChangeResult result;
    try {
      result = host.applyChange();
    } catch (PropagatingDependencyManager::EdgeLimitReached const& reached) {
      throw edgeLimitError(reached, fileName, number);
    }
    DependencyGraph const& graph = host.propagatingManager()->graph();
    traced.title = step.title;
    traced.events =
        merge(verbosity >= kLibraryLogLevel ? capture.lines() : noLines, result.announcements);
    traced.changed = sortedNames(result.changed);
    traced.updated = result.pass.updated;
    traced.causes = traceCauses(result.pass, capture.lines(), result.announcements);
    markRemovedObjects(traced.causes, goneObjects, host.model());
    if (chains)
      addChains(traced.causes, traced.updated, graph);
    traced.failures = result.pass.failures;
    traced.pending = host.pendingCallbacks();
    host.resetPending();
    traced.affected = affectedParameters(host.pool(), affected);
    checkBudget();
    onStep(traced, graph);
  }
  onEnd(host.propagatingManager()->graph());
}
