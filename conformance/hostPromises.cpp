/*
 * Tries a table of promises on a host; a check returns the empty text when its promise holds and
 * otherwise what the host did instead. checkHostPromise() forks a child in which checkHere() runs
 * one check, and reads the text back through a pipe, while the exit status tells a finished check
 * from a crash. Checks run through onOneHost() get one fresh adapter, and those on the model start
 * from makePlant(). The checks of the dependency manager register a ProbeSource, announce its node
 * and look at what the probe or the change's set shows afterwards.
 */
#include "conformance/hostPromises.h"

#include "conformance/addressSanitizer.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableObjectSource.h"
#include "host/ModelAspect.h"
#include "host/NodeInfo.h"
#include "host/NodeTypes.h"
#include "host/ParameterPath.h"
#include "host/UpdateStatus.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"
#include "model/ObjectPath.h"
#include "model/ParameterValue.h"
#include "model/StateApplyable.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

// What one visit of an object presented.
struct Visit {
  // A copy taken when apply() returned, so it stays as it was while `seen` may still grow.
  std::vector<Entry> entries;
  long visitorCopiesLeft = 0;  // copies of the visitor the host kept after apply() returned
  std::shared_ptr<std::vector<Entry>> seen;  // grows if the host presents entries later
};

// Visits the object at `path` the way the plug-in does, with selector N.
// Returns no entries when getObject() or getEntries() give an empty pointer,
// which their own checks report.
template <int N>
Visit visit(IModelData const& data, ObjectPath const& path) {
  Visit result;
  // Shared and captured by value below, because a visitor the host has kept may still be called
  // after this function returned; a reference to a local vector would dangle then.
  result.seen = std::make_shared<std::vector<Entry>>();
  std::shared_ptr<IModelObject> const object = data.getObject(path);
  if (!object)
    return result;
  std::shared_ptr<IModelEntries> const entries = object->getEntries();
  if (!entries)
    return result;
  auto const seen = result.seen;
  auto record = [seen](Entry const& entry) { seen->push_back(entry); };
  auto every = [](Entry const&) { return true; };
  Applyable<Entry> applyable(StateApplyable<decltype(record), N, decltype(every)>(record, every));
  // Taken before the move, since `applyable` gives its pointer away. This second pointer keeps the
  // visitor alive past apply() and lets its use count be read: a count of 3 afterwards means that
  // the host kept two copies.
  std::shared_ptr<Applyable<Entry>::IApplyable> const visitor = applyable.impl;
  entries->apply(std::move(applyable));
  result.entries = *seen;
  // `visitor` and `applyable`'s moved-from state hold no copy; anything
  // above one is the host's.
  result.visitorCopiesLeft = visitor.use_count() - 1;
  return result;
}

std::string quoted(ObjectPath const& path) {
  return "\"" + path.str() + "\"";
}

std::string pathsOf(std::vector<Entry> const& entries) {
  std::string text;
  for (Entry const& entry : entries)
    text += (text.empty() ? "" : ", ") + quoted(entry.path);
  return text.empty() ? "none" : text;
}

ObjectPath const kPlant("/Plant:p1");
ObjectPath const kPump("/Plant:p1/Pump:main");
ObjectPath const kSpare("/Plant:p1/Pump:spare");
ObjectPath const kValve("/Plant:p1/Pump:main/Valve:v1");
ObjectPath const kUnknown("/Plant:p1/Pump:nowhere");

// A plant with two pumps and a valve on the main pump; the main pump has a
// speed of 1 and an expression flow.
IModelData const& makePlant(HostAdapter& host) {
  // kPlant is not in the list, yet checkOwnEntry() expects it to present an entry without
  // parameters. A host passes only if its model also has the object above the listed ones.
  return host.makeModel(
      {{kPump,
        {{"speed", IntegerParameter(1)}, {"flow", IntegerParameter(Expression{"speed * 2"})}}},
       {kSpare, {}},
       {kValve, {{"open", LogicalParameter(true)}}}});
}

std::string checkOwnEntry(HostAdapter& host) {
  IModelData const& data = makePlant(host);
  struct Case {
    ObjectPath path;
    std::vector<std::string> parameters;
  };
  // The names are compared in the order in which the entry's parameters iterate, so the expected
  // lists are alphabetical: flow comes before speed, although makePlant() gives speed first.
  for (Case const& c : {Case{kPump, {"flow", "speed"}}, Case{kSpare, {}}, Case{kValve, {"open"}},
                        Case{kPlant, {}}}) {
    Visit const result = visit<kOwnEntrySelector>(data, c.path);
    // The size is tested first, because front() on an empty vector is undefined.
    if (result.entries.size() != 1 || result.entries.front().path != c.path) {
      return "selector 0 on " + quoted(c.path) + " presented " + pathsOf(result.entries);
    }
    std::vector<std::string> names;
    for (auto const& parameter : result.entries.front().parameters)
      names.push_back(parameter.first);
    if (names != c.parameters) {
      return "selector 0 on " + quoted(c.path) + " presented an entry with " +
             std::to_string(names.size()) + " parameters instead of its " +
             std::to_string(c.parameters.size());
    }
  }
  return "";
}

std::string checkAppliedBeforeReturn(HostAdapter& host) {
  IModelData const& data = makePlant(host);
  Visit const first = visit<kOwnEntrySelector>(data, kPump);
  Visit const below = visit<kEntriesBelowSelector>(data, kPlant);
  // Further visits give a host that applies kept visitors later its chance.
  visit<kOwnEntrySelector>(data, kSpare);
  visit<kEntriesBelowSelector>(data, kPump);
  // Only the first two visits are judged, and only now, after the later visits have run: a late
  // call of their visitor shows in `seen`.
  for (Visit const* v : {&first, &below}) {
    if (v->visitorCopiesLeft != 0) {
      return "IModelEntries::apply returned and the host kept " +
             std::to_string(v->visitorCopiesLeft) + " copies of the visitor";
    }
    // `entries` is an earlier copy of `seen`, which only grows, so the difference cannot go below
    // zero. Three entries seen against two copied means that one came late.
    if (v->seen->size() != v->entries.size()) {
      return "the host presented " + std::to_string(v->seen->size() - v->entries.size()) +
             " entries after IModelEntries::apply had returned";
    }
  }
  return "";
}

std::string checkEntriesBelow(HostAdapter& host) {
  IModelData const& data = makePlant(host);
  Visit const plant = visit<kEntriesBelowSelector>(data, kPlant);
  // First half of the promise: both pumps must be among the entries below the plant. Their order
  // and any further entries do not matter here.
  for (ObjectPath const& child : {kPump, kSpare}) {
    bool const found = std::any_of(plant.entries.begin(), plant.entries.end(),
                                   [&](Entry const& entry) { return entry.path == child; });
    if (!found) {
      return "selector 3 on " + quoted(kPlant) + " presented " + pathsOf(plant.entries) +
             ", without " + quoted(child);
    }
  }
  // Whether deeper objects come too is the host's choice; only those below.
  auto const below = [](ObjectPath const& path, ObjectPath const& object) {
    auto const& levels = path.getLevels();
    auto const& above = object.getLevels();
    // The path must be strictly longer, so an object is not below itself: kSpare against kSpare
    // fails on the size alone. Testing the size first also keeps std::equal from reading past the
    // end of a shorter path.
    return levels.size() > above.size() && std::equal(above.begin(), above.end(), levels.begin());
  };
  // In makePlant()'s model nothing lies below kSpare or kValve, so any entry presented for them is
  // a breach. kPlant catches a host that presents the object itself along with those below it.
  for (ObjectPath const& object : {kPlant, kSpare, kValve}) {
    Visit const result = visit<kEntriesBelowSelector>(data, object);
    for (Entry const& entry : result.entries) {
      if (!below(entry.path, object)) {
        return "selector 3 on " + quoted(object) + " presented " + quoted(entry.path) +
               ", which is not below it";
      }
    }
  }
  return "";
}

std::string checkGetObject(HostAdapter& host) {
  IModelData const& data = makePlant(host);
  // A listed object, the path "/" and an object the model does not have: the pointer must be set
  // for all three, whether or not there is anything behind it.
  for (ObjectPath const& path : {kPump, ObjectPath("/"), kUnknown}) {
    if (!data.getObject(path))
      return "getObject(" + quoted(path) + ") returned an empty pointer";
  }
  return "";
}

std::string checkGetEntries(HostAdapter& host) {
  IModelData const& data = makePlant(host);
  for (ObjectPath const& path : {kPump, ObjectPath("/"), kUnknown}) {
    std::shared_ptr<IModelObject> const object = data.getObject(path);
    // An empty object is the getObject check's to report.
    if (object && !object->getEntries())
      return "getEntries() of " + quoted(path) + " returned an empty pointer";
  }
  return "";
}

std::string checkModelDataCurrent(HostAdapter& host) {
  IModelData const& data = makePlant(host);
  ParameterPath const speed(kPump, "speed");
  struct Step {
    ParameterValue value;
    char const* what;
  };
  // A host that keeps what it once presented gets to fill its cache before the edits, so that old
  // values would show up in the visits below. Without these visits the first read would come after
  // the first edit.
  visit<kOwnEntrySelector>(data, kPump);
  visit<kEntriesBelowSelector>(data, kPlant);
  // The first step changes the number from 1 to 2, the second replaces it by an expression, so
  // that a change of the value's kind must come through as well. This check compares the values as
  // they stand and evaluates nothing.
  for (Step const& step : {Step{IntegerParameter(2), "2"},
                           Step{IntegerParameter(Expression{"flow / 2"}), "an expression"}}) {
    host.editModel(speed, step.value);
    // The pump's entries as both selectors present them, so that this
    // check leans on neither selector's own promise.
    std::vector<Entry> entries = visit<kOwnEntrySelector>(data, kPump).entries;
    for (Entry const& entry : visit<kEntriesBelowSelector>(data, kPlant).entries)
      entries.push_back(entry);
    int pumps = 0;
    bool stale = false;
    for (Entry const& entry : entries) {
      if (entry.path != kPump)
        continue;
      ++pumps;
      auto const value = entry.parameters.find("speed");
      // One outdated entry is enough, whatever the others hold. A pump entry without a speed
      // counts as outdated too, and find() is compared with end() before it is dereferenced.
      stale = stale || value == entry.parameters.end() || !(value->second == step.value);
    }
    // No pump entry from either selector is a failure as well, since then nothing shows that the
    // edit arrived.
    if (pumps == 0 || stale) {
      return std::string("after speed of ") + quoted(kPump) + " was set to " + step.what +
             ", the model data handed over before still presented the value from before";
    }
  }
  return "";
}

std::string checkChangedParameters(HostAdapter& host) {
  makePlant(host);
  std::unordered_set<ParameterPath> const firstSet{ParameterPath(kPump, "speed"),
                                                   ParameterPath(kPump, "flow")};
  std::unique_ptr<IModelChange> const change = host.makeChange(firstSet);
  std::unordered_set<ParameterPath> const& first = change->changedParameters();
  if (first != firstSet)
    return "changedParameters() did not give the parameters of the change";
  // What happens to the host during an agent's call: more changes, edits.
  std::unique_ptr<IModelChange> const other = host.makeChange({ParameterPath(kValve, "open")});
  host.editModel(ParameterPath(kPump, "speed"), IntegerParameter(3));
  static_cast<void>(other->changedParameters());
  // This compares addresses, not contents. The plug-in may hold on to the reference for the whole
  // call, so an equal set in another place is not enough.
  if (&change->changedParameters() != &first)
    return "a second call of changedParameters() gave another set than the first";
  // The address can stay the same while the contents change, so the set is compared again with
  // what the change was made from.
  if (first != firstSet) {
    return "the set changedParameters() gave changed once the host made another change and "
           "edited the model";
  }
  return "";
}

std::shared_ptr<CallbackAgent> callback(std::string const& name) {
  return std::make_shared<CallbackAgent>(name, std::vector<ObjectPath>{ObjectPath("/Plant:*")},
                                         std::vector<std::string>{"Pump"});
}

std::string checkGetCallback(HostAdapter& host) {
  std::shared_ptr<CallbackAgent> const known = callback("onPumps");
  CallbackPool const& pool = host.makePool({known, callback("logPumps")});
  std::shared_ptr<CallbackAgent> given = pool.getCallback("onPumps");
  if (!given)
    return "getCallback(\"onPumps\") gave no callback";
  // The plug-in's nodes refer to the callback after they let go of the
  // pointer: the pool must keep it alive, so a copy made for the call fails.
  std::weak_ptr<CallbackAgent> const kept = given;
  // Compared while `given` still holds its pointer, but reported only after the lifetime test,
  // which gives a pool that makes copies the more precise message. `known` keeps the original
  // alive here, so `kept` can expire only if the pool gave some other object.
  bool const theOneAdded = given == known;
  given.reset();
  if (kept.expired()) {
    return "the callback getCallback(\"onPumps\") gave was freed as soon as its pointer was "
           "released: the pool gave a copy of its own for the call instead of keeping the "
           "callback alive";
  }
  if (!theOneAdded)
    return "getCallback(\"onPumps\") did not give the callback called onPumps";
  if (pool.getCallback("onPumps") != known)
    return "a second getCallback(\"onPumps\") gave another callback than the first";
  // "onpumps" differs from the name in the pool only by its case, so a pool that ignores case
  // fails here.
  for (char const* name : {"nowhere", "", "onpumps"}) {
    try {
      // An exception that is not a std::runtime_error leaves the check, and checkHere() reports it
      // as thrown by the host.
      if (std::shared_ptr<CallbackAgent> const other = pool.getCallback(name))
        return std::string("getCallback(\"") + name + "\") gave the callback " + other->name();
    } catch (std::runtime_error const&) {
      // Tolerated in place of an empty pointer.
    }
  }
  return "";
}

std::string checkNewAfterClear(HostAdapter& host) {
  CallbackPool& pool = host.makePool({callback("onPumps"), callback("logPumps")});
  pool.clearNewCallbackNames();
  ModelAspect all;
  all.setAll();
  // Asks for the whole model, for the type that both callbacks name and for a type that neither
  // names; all three lists must be empty.
  for (ModelAspect const& aspect : {all, ModelAspect("Pump"), ModelAspect("Tank")}) {
    std::vector<std::string> const names = pool.getNewCallbackNamesWithAspect(aspect);
    if (!names.empty()) {
      return "right after clearNewCallbackNames(), getNewCallbackNamesWithAspect(" +
             std::string(aspect.isAll() ? "the whole model" : aspect.type()) + ") listed \"" +
             names.front() + "\"";
    }
  }
  return "";
}

std::string checkNamesNotReused(HostAdapter& host) {
  // Held until the check returns, since the promise applies only while the removed callback is
  // alive. A pool may use the name again after that.
  std::shared_ptr<CallbackAgent> const first = callback("onPumps");
  CallbackPool& pool = host.makePool({first});
  pool.getCallback("onPumps");
  pool.clearNewCallbackNames();
  host.removeCallback("onPumps");
  std::shared_ptr<CallbackAgent> const second = callback("onPumps");
  // Only addCallback() is inside the try. A throw there is a refusal and passes, while a throw
  // from removeCallback() above goes on to checkHere() and fails the check.
  try {
    host.addCallback(second);
  } catch (std::exception const&) {
    // The host refuses the name: the promise holds.
    return "";
  }
  std::string const took = "after onPumps was removed, a new callback took its name: ";
  std::shared_ptr<CallbackAgent> const now = pool.getCallback("onPumps");
  // An empty pointer and the removed callback are both accepted; only another object under the old
  // name is a breach.
  if (now && now != first)
    return took + "getCallback(\"onPumps\") gave the new one";
  ModelAspect all;
  all.setAll();
  for (std::vector<std::string> const& names :
       {pool.getCallbackNamesWithAspect(all), pool.getNewCallbackNamesWithAspect(all)}) {
    // A host that took the second callback without complaint passes only if the name appears in
    // neither list.
    if (std::find(names.begin(), names.end(), "onPumps") != names.end())
      return took + "the pool lists it";
  }
  return "";
}

// A node source of the checks' own, which watches how the host's manager
// uses it: which calls come while another call runs or on another thread,
// which come after the source was withdrawn, and whether a node it owns is
// deleted by someone else.
class ProbeSource : public IUpdateableObjectSource {
 public:
  // The probe's node; it tells the source when it is deleted.
  class Node : public IUpdateable {
   public:
    explicit Node(ProbeSource& source) : source_(source) {}
    ~Node() override { source_.deleted(*this); }
    UpdateStatus update() override {
      source_.called("update()");
      return UpdateStatus{kUpdateSucceeded, ""};
    }
    std::vector<NodeInfo> findParents() const override {
      source_.called("findParents()");
      return {};
    }
    void collect(IUpdateableInfoCollector&) override { source_.called("collect()"); }
    std::string debugInfo() const override {
      source_.called("debugInfo()");
      return "probe";
    }

   private:
    ProbeSource& source_;
  };

  // The node only stores the reference and calls nothing on the source, whose other members are
  // not initialised yet at this point.
  ProbeSource() : node_(new Node(*this)) {}

  ~ProbeSource() override {
    // Set before the delete, because the node's destructor calls deleted(), which would otherwise
    // blame the host for it.
    releasing_ = true;
    // A node the host has already deleted must not be deleted a second time.
    if (deletedByHost_.empty())
      delete node_;
  }

  // Lends out the one node, which the source goes on owning, and gives a null pointer for any
  // other info.
  IUpdateable* createUpdateableObject(NodeInfo const& info) override {
    called("createUpdateableObject");
    fetched_ = true;
    return info == kInfo ? node_ : nullptr;
  }

  void called(char const* call) {
    std::string const called = std::string("the manager called ") + call;
    // Only the first case of each kind is kept. The announcement is tested before the thread, so a
    // call that breaks both rules is reported as coming during the announcement.
    if (withdrawn_ && afterWithdrawal_.empty())
      afterWithdrawal_ = called + " after the source was withdrawn";
    if (busy_ && outOfTurn_.empty())
      outOfTurn_ = called + " while the plug-in was announcing a node to it";
    if (std::this_thread::get_id() != thread_ && outOfTurn_.empty())
      outOfTurn_ = called + " from another thread";
  }

  void deleted(Node&) {
    if (!releasing_ && deletedByHost_.empty())
      deletedByHost_ = "the manager deleted the node that createUpdateableObject gave it";
  }

  static NodeInfo const kInfo;

  Node* node_;
  bool busy_ = false;  // announcing: no call may come
  bool withdrawn_ = false;
  bool fetched_ = false;
  std::string deletedByHost_;  // empty while the node was not deleted by the host
  bool releasing_ = false;
  // The thread that makes the probe, which is also the one that runs the check.
  std::thread::id thread_ = std::this_thread::get_id();
  std::string outOfTurn_;        // the first call while another ran
  std::string afterWithdrawal_;  // the first call after withdrawal
};

NodeInfo const ProbeSource::kInfo(kCallbackNodeType, "probe");

// Registers a probe, announces its node as the plug-in's agent does and lets
// the manager run; `withdraw` then withdraws it and runs the manager again.
// Returns a breach when the manager never fetched the node, since the probe
// then saw nothing to check.
std::string exerciseManager(HostAdapter& host, ProbeSource& probe, bool withdraw) {
  DependencyManager& manager = host.makeManager();
  manager.registerObjectSource(kCallbackNodeType, probe);
  // The first round announces the node with false, the second with true, each followed by a run of
  // the manager. A manager that puts its calls off until runManager() finds busy_ false again; one
  // that calls back inside nodeChanged() is recorded as out of turn.
  for (int run = 0; run < 2; ++run) {
    probe.busy_ = true;
    manager.nodeChanged(run != 0, ProbeSource::kInfo);
    probe.busy_ = false;
    host.runManager({});
  }
  if (withdraw) {
    manager.unregisterObjectSource(kCallbackNodeType, probe);
    // Set only after unregisterObjectSource() has returned, so calls the manager makes while it
    // lets go of the source are not held against it. The announcement and the run that follow give
    // a manager that still holds the source a reason to use it.
    probe.withdrawn_ = true;
    manager.nodeChanged(true, ProbeSource::kInfo);
    host.runManager({});
  }
  return probe.fetched_ ? ""
                        : "the manager never fetched the node announced to it, so nothing could "
                          "be checked";
}

// Runs exerciseManager() on a fresh adapter and returns `breach` of the
// probe. The probe outlives the adapter, so that the manager going with it
// is watched too.
std::string checkManager(HostPromise::MakeAdapter const& makeAdapter, bool withdraw,
                         std::string ProbeSource::*breach) {
  ProbeSource probe;
  {
    std::unique_ptr<HostAdapter> const host = makeAdapter();
    std::string unexercised = exerciseManager(*host, probe, withdraw);
    if (!unexercised.empty())
      return unexercised;
  }
  // `breach` picks the one record that belongs to the promise under test. Other breaches the probe
  // saw are not reported here: a call out of turn does not fail the check for deleted nodes.
  return probe.*breach;
}

std::string checkNodesNotDeleted(HostPromise::MakeAdapter const& makeAdapter) {
  return checkManager(makeAdapter, false, &ProbeSource::deletedByHost_);
}

std::string checkWithdrawnSource(HostPromise::MakeAdapter const& makeAdapter) {
  // Only this check withdraws the source. Without that, withdrawn_ stays false and
  // afterWithdrawal_ can never be filled.
  return checkManager(makeAdapter, true, &ProbeSource::afterWithdrawal_);
}

std::string checkOneCallAtATime(HostPromise::MakeAdapter const& makeAdapter) {
  return checkManager(makeAdapter, false, &ProbeSource::outOfTurn_);
}

// A change's set while the plug-in announces nodes to the manager, as it
// does in the middle of the change's call: the manager's nodeChanged() must
// leave the set alone.
std::string checkChangedParametersWhileAnnouncing(HostPromise::MakeAdapter const& makeAdapter) {
  // Declared before the host, so it is destroyed after it: the source is never withdrawn here, and
  // the manager may still refer to it while the adapter goes.
  ProbeSource probe;
  std::unique_ptr<HostAdapter> const host = makeAdapter();
  makePlant(*host);
  DependencyManager& manager = host->makeManager();
  manager.registerObjectSource(kCallbackNodeType, probe);
  std::unordered_set<ParameterPath> const parameters{ParameterPath(kPump, "flow")};
  std::unique_ptr<IModelChange> const change = host->makeChange(parameters);
  std::unordered_set<ParameterPath> const& first = change->changedParameters();
  probe.busy_ = true;
  // Both forms of the announcement are tried, with false and with true, while `first` refers to
  // the set of a change that is still in use.
  manager.nodeChanged(false, ProbeSource::kInfo);
  manager.nodeChanged(true, ProbeSource::kInfo);
  probe.busy_ = false;
  if (&change->changedParameters() != &first)
    return "once nodes were announced (nodeChanged), changedParameters() gave another set";
  if (first != parameters) {
    return "the set changedParameters() gave changed while nodes were announced to the manager "
           "(nodeChanged)";
  }
  return "";
}

// Runs `check` on one fresh adapter.
template <std::string (*check)(HostAdapter&)>
std::string onOneHost(HostPromise::MakeAdapter const& makeAdapter) {
  // With the check as a template argument, onOneHost<check> is a plain function that fits
  // HostPromise::check. The adapter lives until the check has returned, so the model data, pools
  // and managers the check holds by reference have their owner throughout.
  std::unique_ptr<HostAdapter> const host = makeAdapter();
  return check(*host);
}

}  // namespace

std::vector<HostPromise> const& hostPromises() {
  // Built at the first call and kept until the program ends, so the reference stays good. The
  // names end up as GoogleTest parameter names and therefore have to be unique and made of
  // letters, digits and underscores.
  static std::vector<HostPromise> const promises{
      {"OwnEntrySelectorPresentsOnlyTheOwnEntry",
       "selector 0 presents exactly one entry, the object's own, with its parameters",
       onOneHost<checkOwnEntry>},
      {"EntriesAreAppliedBeforeApplyReturns",
       "every IApplyable::apply happens before IModelEntries::apply returns, and the host keeps "
       "no copy of the visitor",
       onOneHost<checkAppliedBeforeReturn>},
      {"EntriesBelowSelectorPresentsTheObjectsBelow",
       "selector 3 presents the entries of the objects below the object, and only those",
       onOneHost<checkEntriesBelow>},
      {"GetObjectNeverReturnsAnEmptyPointer",
       "getObject never returns an empty pointer, also for an object that does not exist",
       onOneHost<checkGetObject>},
      {"GetEntriesNeverReturnsAnEmptyPointer", "getEntries never returns an empty pointer",
       onOneHost<checkGetEntries>},
      {"ModelDataStaysCurrent",
       "the model data handed to an agent stays alive and current: later edits show through it",
       onOneHost<checkModelDataCurrent>},
      {"ChangedParametersHoldForTheWholeCall",
       "changedParameters() gives the change's parameters, the same set for the whole call",
       onOneHost<checkChangedParameters>},
      {"ChangedParametersHoldWhileNodesAreAnnounced",
       "changedParameters() stays the same set, unchanged, while the plug-in announces nodes to "
       "the manager during the call",
       checkChangedParametersWhileAnnouncing},
      {"GetCallbackGivesTheNamedCallbackOrNone",
       "getCallback gives the callback of that name, the same one at every call and kept alive "
       "by the pool, and an empty pointer for an unknown name",
       onOneHost<checkGetCallback>},
      {"NoCallbackIsNewAfterClear",
       "getNewCallbackNamesWithAspect right after clearNewCallbackNames() is empty",
       onOneHost<checkNewAfterClear>},
      {"PoolNeverReusesACallbackName",
       "a pool never reuses a callback's name while the agent lives",
       onOneHost<checkNamesNotReused>},
      {"ManagerNeverDeletesANode",
       "the dependency manager never deletes a node pointer it got from createUpdateableObject",
       checkNodesNotDeleted},
      {"ManagerStopsUsingAWithdrawnSource",
       "the dependency manager stops using a source after unregisterObjectSource",
       checkWithdrawnSource},
      {"ManagerCallsOneAtATime",
       "calls come one at a time: never while the plug-in is announcing a node, never from "
       "another thread",
       checkOneCallAtATime},
  };
  return promises;
}

namespace {

// `promise` checked in this process.
std::string checkHere(HostPromise const& promise, HostPromise::MakeAdapter const& makeAdapter) {
  // Nothing thrown may leave this function: in the child it would unwind out of
  // checkHostPromise(), and a second copy of the test program would run on beside the first.
  try {
    return promise.check(makeAdapter);
  } catch (std::exception const& error) {
    return std::string("the host threw: ") + error.what();
  } catch (...) {
    return "the host threw an exception of no class derived from std::exception";
  }
}

// Reads errno, so it has to be called straight after the call that failed, before anything else
// can overwrite it.
std::system_error systemError(char const* what) {
  return std::system_error(errno, std::generic_category(), what);
}

// How the child process that checked a promise ended, when it did not end
// normally, and what to do about it.
std::string howItEnded(int status) {
  // WTERMSIG holds only for a child that a signal ended and WEXITSTATUS only for one that exited,
  // hence the test first. An _exit(2) in the child, for example, reads "exit status 2".
  std::string const ended =
      WIFSIGNALED(status)
          ? std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                strsignal(WTERMSIG(status)) + ")"
          : "exit status " + std::to_string(WEXITSTATUS(status));
  std::string const advice =
      addressSanitizerRuns()
          ? "AddressSanitizer's report above says which call used what memory, and where it was "
            "freed"
          : "the host likely used memory it had freed (model data freed before the nodes read it, "
            "say); rerun this test with the kit built with AddressSanitizer "
            "(Vorn::HostConformanceASan) to see where";
  return "the check did not finish: the process running it ended with " + ended + "; " + advice;
}

}  // namespace

std::string checkHostPromise(HostPromise const& promise,
                             HostPromise::MakeAdapter const& makeAdapter) {
  int ends[2];
  if (pipe(ends) != 0)
    throw systemError("pipe for a promise's check");
  // What this process has buffered must not come out of the child as well.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  pid_t const child = fork();
  if (child < 0) {
    // Made before the two close() calls, which may change errno.
    std::system_error const error = systemError("fork for a promise's check");
    close(ends[0]);
    close(ends[1]);
    throw error;
  }
  if (child == 0) {
    close(ends[0]);
    std::string const breach = checkHere(promise, makeAdapter);
    // write() may take only part of the text: of 5000 bytes it might take 4096, and the next round
    // sends the other 904. An interrupted call adds 0 and is tried again.
    for (std::size_t written = 0; written < breach.size();) {
      ssize_t const n = write(ends[1], breach.data() + written, breach.size() - written);
      if (n < 0 && errno != EINTR)
        _exit(2);
      written += n < 0 ? 0 : static_cast<std::size_t>(n);
    }
    std::cout.flush();
    std::fflush(nullptr);
    // Skips static destructors and exit handlers, which belong to the parent's test run. It
    // flushes no streams either, which is why that is done by hand just before.
    _exit(0);
  }
  // read() reports the end only once every write end is closed. With this one left open, the loop
  // below would wait for ever after the child has gone.
  close(ends[1]);
  std::string breach;
  char buffer[4096];
  // The pipe is emptied before waitpid(). The other way round, a child with more text than the
  // pipe holds would block in write() while this process waits for it to end.
  for (;;) {
    ssize_t const n = read(ends[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    breach.append(buffer, static_cast<std::size_t>(n));
  }
  close(ends[0]);
  int status = 0;
  // A signal may interrupt the wait, which is then repeated; the child has to be collected for its
  // status to be known.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      throw systemError("waitpid for a promise's check");
  }
  // A child that crashed or failed to send its text may have left nothing or only a part in the
  // pipe, so its end replaces whatever was read. An empty text alone would otherwise pass for a
  // kept promise.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    breach = howItEnded(status);
  return breach.empty() ? breach : "host promise broken: " + promise.statement + "; " + breach;
}
