#include "tools/replay/TapeReplay.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "conformance/CheckingAgent.h"
#include "conformance/CheckingDependencyManager.h"
#include "conformance/CheckingModelData.h"
#include "conformance/CheckingPool.h"
#include "conformance/HostCallMonitor.h"
#include "conformance/TapeWriter.h"
#include "formats/JsonShapes.h"
#include "formats/TapeArguments.h"
#include "formats/TapeOperation.h"
#include "host/CallbackAgent.h"
#include "host/CallbackPool.h"
#include "host/DependencyManager.h"
#include "host/IModel.h"
#include "host/IModelChange.h"
#include "host/IModelData.h"
#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "host/IUpdateable.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/ModelAspect.h"
#include "host/NodeTypes.h"
#include "inmemory/BasicRules.h"
#include "inmemory/ScopedLoggerSettings.h"
#include "tools/replay/tapeValues.h"

namespace {

using json = nlohmann::json;
using Entry = ModelEntryT<ParameterValue>;

// The tape as the host's side of the replay: what each call of the plug-in
// is answered with. `perform` makes one of the host's calls again.
class Answers {
 public:
  Answers(Tape const& tape, std::string name) : tape_(tape), name_(std::move(name)) {
    for (std::size_t index = 0; index < tape.events.size(); ++index) {
      Tape::Event const& event = tape.events[index];
      if (event.kind == Tape::Event::Kind::kCall && !event.byHost)
        recorded_[question(event.operation, event.arguments)].push_back(index);
    }
  }

  // The call recorded for the next call of `operation` with `arguments`,
  // or null; its result is result(). Makes the host's calls recorded inside
  // it again first (but for the entries of a visit, which the visit
  // presents), and throws what the call threw.
  Tape::Event const* answer(char const* operation, json const& arguments) {
    std::string const asked = question(operation, arguments);
    std::vector<std::size_t> const& calls = recorded_[asked];
    std::size_t& count = asked_[asked];
    if (count == calls.size())
      return nullptr;
    Tape::Event const& call = tape_.events[calls[count++]];
    for (std::size_t index : call.inside) {
      Tape::Event const& inside = tape_.events[index];
      if (inside.kind == Tape::Event::Kind::kCall && inside.byHost &&
          inside.operation != tapeOperationName(TapeOperation::kApplyableApply))
        perform(inside);
    }
    Tape::Event const& end = tape_.events[call.end];
    if (end.kind == Tape::Event::Kind::kThrew)
      throw std::runtime_error(read(readText, end.arguments, end));
    return &call;
  }

  json const& result(Tape::Event const& call) const { return tape_.events[call.end].arguments; }

  // Makes the host's call `call` again. An exception from the plug-in, which
  // the replay's own tape shows, ends only this call.
  void perform(Tape::Event const& call) {
    try {
      host_(call);
    } catch (TapeError const&) {
      throw;
    } catch (std::bad_alloc const&) {
      throw;
    } catch (...) {
      // Recorded through the decorators.
    }
  }

  template <class Read>
  auto read(Read const& readValue, json const& value, Tape::Event const& at) const
      -> decltype(readValue(value)) {
    return readAt(readValue, value, name_, at);
  }

  Tape const& tape() const { return tape_; }

  std::function<void(Tape::Event const&)> host_;

 private:
  static std::string question(std::string const& operation, json const& arguments) {
    return operation + " " + arguments.dump();
  }

  Tape const& tape_;
  std::string name_;
  std::map<std::string, std::vector<std::size_t>> recorded_;
  std::map<std::string, std::size_t> asked_;
};

// One object of the model, and its entries, as the tape saw them.
class ReplayObject : public IModelObject,
                     public IModelEntries,
                     public std::enable_shared_from_this<ReplayObject> {
 public:
  ReplayObject(Answers& answers, ObjectPath path) : answers_(answers), path_(std::move(path)) {}

  // Entries even where the tape recorded none: the plug-in would use an
  // empty pointer, and the replay's tape shows the difference.
  std::shared_ptr<IModelEntries> getEntries() override {
    answers_.answer(tapeOperationName(TapeOperation::kGetEntries), pathArguments(path_));
    return shared_from_this();
  }

  void apply(Applyable<Entry> applyable) override {
    json const arguments = applyArguments(path_, applyable.selector);
    Tape::Event const* call = answers_.answer(tapeOperationName(TapeOperation::kApply), arguments);
    if (!call)
      return;
    for (std::size_t index : call->inside) {
      Tape::Event const& inside = answers_.tape().events[index];
      if (inside.kind == Tape::Event::Kind::kCall && inside.operation == tapeOperationName(TapeOperation::kApplyableApply)) {
        Entry const entry =
            answers_.read(readEntry, inside.arguments.value("entry", json()), inside);
        applyable.impl->apply(entry);
      }
    }
  }

 private:
  Answers& answers_;
  ObjectPath path_;
};

class ReplayModelData : public IModelData {
 public:
  explicit ReplayModelData(Answers& answers) : answers_(answers) {}

  // An object even where the tape recorded none, as getEntries() does.
  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override {
    answers_.answer(tapeOperationName(TapeOperation::kGetObject), pathArguments(path));
    return std::make_shared<ReplayObject>(answers_, path);
  }

 private:
  Answers& answers_;
};

// The model handed to execute(), which the plug-in never calls.
class ReplayModel : public IModel {
 public:
  void setParameter(ParameterPath const&, ParameterValue const&) override {}
  void removeParameter(ParameterPath const&) override {}
};

class ReplayChange : public IModelChange {
 public:
  explicit ReplayChange(Answers& answers) : answers_(answers) {}

  std::unordered_set<ParameterPath> const& changedParameters() const override {
    Tape::Event const* call = answers_.answer(tapeOperationName(TapeOperation::kChangedParameters), json::object());
    parameters_.emplace_back();
    if (call) {
      for (json const& parameter : answers_.result(*call))
        parameters_.back().insert(answers_.read(readParameter, parameter, *call));
    }
    return parameters_.back();
  }

 private:
  Answers& answers_;
  // Every answer given, each alive for the whole call.
  mutable std::deque<std::unordered_set<ParameterPath>> parameters_;
};

class ReplayPool : public CallbackPool {
 public:
  explicit ReplayPool(Answers& answers) : answers_(answers) {}

  std::shared_ptr<CallbackAgent> getCallback(std::string const& name) const override {
    Tape::Event const* call =
        answers_.answer(tapeOperationName(TapeOperation::kGetCallback), nameArguments(name));
    if (!call || answers_.result(*call).is_null())
      return nullptr;
    std::shared_ptr<CallbackAgent>& callback = callbacks_[name];
    if (!callback) {
      CallbackRecord given = answers_.read(readCallback, answers_.result(*call), *call);
      callback =
          std::make_shared<CallbackAgent>(name, std::move(given.patterns), std::move(given.types));
    }
    return callback;
  }

  std::vector<std::string> getCallbackNamesWithAspect(ModelAspect const& aspect) const override {
    return names(tapeOperationName(TapeOperation::kGetCallbackNamesWithAspect), aspect);
  }

  std::vector<std::string> getNewCallbackNamesWithAspect(ModelAspect const& aspect) const override {
    return names(tapeOperationName(TapeOperation::kGetNewCallbackNamesWithAspect), aspect);
  }

  void clearNewCallbackNames() override {
    answers_.answer(tapeOperationName(TapeOperation::kClearNewCallbackNames), json::object());
  }

 private:
  std::vector<std::string> names(char const* operation, ModelAspect const& aspect) const {
    Tape::Event const* call = answers_.answer(operation, aspectArguments(aspect));
    if (!call)
      return {};
    return answers_.read(readTexts, answers_.result(*call), *call);
  }

  Answers& answers_;
  // One callback for each name, the same for every answer.
  mutable std::map<std::string, std::shared_ptr<CallbackAgent>> callbacks_;
};

class ReplayManager : public DependencyManager {
 public:
  explicit ReplayManager(Answers& answers) : answers_(answers) {}

  void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source) override {
    DependencyManager::registerObjectSource(nodeType, source);
    answers_.answer(tapeOperationName(TapeOperation::kRegisterObjectSource), nodeTypeArguments(nodeType));
  }

  void nodeChanged(bool existing, NodeInfo const& info) override {
    answers_.answer(tapeOperationName(TapeOperation::kNodeChanged),
                    nodeChangedArguments(existing, info));
  }

 private:
  Answers& answers_;
};

class NoCollector : public IUpdateableInfoCollector {
 public:
  void addInfo(NodeInfo const&, std::string const&) override {}
};

// The host made of the tape, wired to the plug-in through the decorators,
// which record the replay.
class ReplayHost {
 public:
  ReplayHost(Tape const& tape, std::string const& name, HostCallRecorder& recorder,
             MakeAgent const& makeAgent)
      : answers_(tape, name),
        data_(answers_),
        pool_(answers_),
        manager_(answers_),
        monitor_(HostCallMonitor::Options{false, &recorder}),
        pluginManager_(manager_, monitor_),
        pluginPool_(pool_, monitor_),
        pluginData_(data_, monitor_) {
    answers_.host_ = [this](Tape::Event const& call) { perform(call); };
    std::unique_ptr<IModelAgent> agent = makeAgent(rules_, pluginManager_, pluginPool_);
    if (!agent)
      throw std::runtime_error("the plug-in's factory makes no \"CallbackDependency\" agent");
    agent_ = std::make_unique<CheckingAgent>(std::move(agent), pluginManager_, monitor_);
  }

  ~ReplayHost() {
    pluginManager_.withdrawObjectSource(kCallbackNodeType,
                                        dynamic_cast<IUpdateableObjectSource&>(agent_->agent()));
  }

  // Makes every host call of the tape outside any call again, in order.
  void run() {
    for (std::size_t index : answers_.tape().top) {
      Tape::Event const& event = answers_.tape().events[index];
      if (event.kind == Tape::Event::Kind::kCall && event.byHost)
        answers_.perform(event);
    }
  }

 private:
  void perform(Tape::Event const& call) {
    if (call.operation == tapeOperationName(TapeOperation::kExecute)) {
      ReplayChange const change(answers_);
      agent_->execute(pluginData_, model_, change);
      return;
    }
    NodeInfo const info = answers_.read(readNode, call.arguments.value("node", json()), call);
    if (call.operation == tapeOperationName(TapeOperation::kCreateUpdateableObject)) {
      for (IUpdateableObjectSource* source : manager_.sources(info.type())) {
        if (IUpdateable* node = source->createUpdateableObject(info)) {
          nodes_[{info.type(), info.name()}] = node;
          return;
        }
      }
      return;
    }
    auto const found = nodes_.find({info.type(), info.name()});
    if (found == nodes_.end())
      return;
    IUpdateable& node = *found->second;
    if (call.operation == tapeOperationName(TapeOperation::kUpdate))
      node.update();
    else if (call.operation == tapeOperationName(TapeOperation::kFindParents))
      node.findParents();
    else if (call.operation == tapeOperationName(TapeOperation::kCollect))
      node.collect(collector_);
    else if (call.operation == tapeOperationName(TapeOperation::kDebugInfo))
      node.debugInfo();
  }

  Answers answers_;
  ReplayModelData data_;
  ReplayModel model_;
  ReplayPool pool_;
  ReplayManager manager_;
  BasicRules rules_;
  HostCallMonitor monitor_;
  CheckingDependencyManager pluginManager_;
  CheckingPool pluginPool_;
  CheckingModelData pluginData_;
  std::unique_ptr<CheckingAgent> agent_;
  std::map<std::pair<std::string, std::string>, IUpdateable*> nodes_;
  NoCollector collector_;
};

}  // namespace

std::string replayTape(Tape const& tape, std::string const& name, MakeAgent const& makeAgent) {
  std::ostringstream out;
  // The replay's tape is held in memory; it is as large as the tape played.
  TapeWriter writer(out, std::numeric_limits<std::size_t>::max());
  {
    // The plug-in logs as it did when the tape was recorded: at level 5, or
    // not at all.
    ScopedLoggerSettings const logging(tape.logged, tape.logged ? 5 : 0, writer.logSink());
    ReplayHost host(tape, name, writer, makeAgent);
    host.run();
  }
  writer.finish();
  return out.str();
}
