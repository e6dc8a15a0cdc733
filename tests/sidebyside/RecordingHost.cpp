#include "sidebyside/RecordingHost.h"

#include <cstdio>
#include <exception>
#include <set>
#include <streambuf>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "host/IModelEntries.h"
#include "host/IModelObject.h"
#include "host/IUpdateableInfoCollector.h"
#include "host/NodeInfo.h"
#include "inmemory/ScopedLoggerSettings.h"
#include "model/Applyable.h"
#include "model/ModelEntryT.h"

namespace {

using Entry = ModelEntryT<ParameterValue>;

std::string listText(std::vector<std::string> const& names) {
  std::string text = "[";
  for (std::string const& name : names)
    text += (text.size() > 1 ? "," : "") + name;
  return text + "]";
}

std::string parameterText(ParameterPath const& parameter) {
  return recordedPathText(parameter.getObjectPath()) + "#" + parameter.getName() + " (" +
         parameter.str() + ")";
}

}  // namespace

namespace {

// The text with its line ends and other control characters written as \n
// and \xHH, so that an event takes one line of a report.
std::string escaped(std::string const& text) {
  std::string out;
  for (char c : text) {
    auto const byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || byte == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Event const& event) {
  return out << event.op << " " << escaped(event.args) << " -> " << escaped(event.result);
}

std::string recordedPathText(ObjectPath const& path) {
  std::string text;
  for (ObjectPath::Level const& level : path.getLevels())
    text += "/" + level.first + ":" + level.second;
  return text + "{" + path.getRootText() + "}";
}

std::string aspectText(ModelAspect const& aspect) {
  if (aspect.isAll())
    return "whole model";
  return aspect.isTyped() ? "type '" + aspect.type() + "'" : "nothing";
}

std::string const& typeText(ObjectPath const& path) {
  return path.getLevels().empty() ? path.getRootText() : path.getLevels().back().first;
}

// The model data of one change, kept alive and current for the nodes made
// during it; its number tells in the record which change's data a node
// reads. A live object for every path: one naming no object presents an
// empty entry of the path asked for.
class RecordingHost::Data : public IModelData {
 public:
  Data(RecordingHost& host, std::size_t number) : host_(host), number_(number) {}
  std::shared_ptr<IModelObject> getObject(ObjectPath const& path) const override;

 private:
  RecordingHost& host_;
  std::size_t number_;
};

// An object and its entries. Selector 0 presents the object's own entry
// (twice when the scenario says so), selector 3 the objects below it,
// direct or all, each twice when the scenario says so; other selectors
// nothing.
class RecordingHost::Object : public IModelObject,
                              public IModelEntries,
                              public std::enable_shared_from_this<Object> {
 public:
  Object(RecordingHost& host, int index, ObjectPath path)
      : host_(host), index_(index), path_(std::move(path)) {}

  std::shared_ptr<IModelEntries> getEntries() override {
    host_.enter(HostOp::kGetEntries, recordedPathText(path_));
    return shared_from_this();
  }

  void apply(Applyable<Entry> applyable) override {
    host_.enter(HostOp::kApply,
                recordedPathText(path_) + " selector " + std::to_string(applyable.selector));
    if (applyable.selector == 0)
      presentOwn(applyable);
    if (applyable.selector == 3 && index_ >= 0)
      presentBelow(applyable);
  }

 private:
  void present(Applyable<Entry> const& applyable, Entry const& entry) {
    std::size_t const event = host_.note("visit", recordedPathText(entry.path));
    host_.answer(event, applyable.impl->apply(entry) ? "true" : "false");
  }

  void presentOwn(Applyable<Entry> const& applyable) {
    if (index_ < 0) {
      present(applyable, Entry{path_, {}});
      return;
    }
    HostObject const& object = host_.objects_[index_];
    present(applyable, Entry{host_.hostPath(index_), object.parameters});
    if (object.presentedTwice)
      present(applyable, Entry{host_.hostPath(index_), object.secondParameters});
  }

  bool below(int object) const {
    for (int above = host_.objects_[object].parent; above >= 0;
         above = host_.deepBelow_ ? host_.objects_[above].parent : -1) {
      if (above == index_)
        return true;
    }
    return false;
  }

  void presentBelow(Applyable<Entry> const& applyable) {
    for (std::size_t i = 0; i < host_.objects_.size(); ++i) {
      int const object = static_cast<int>(i);
      if (!below(object))
        continue;
      Entry const entry{host_.hostPath(object), host_.objects_[i].parameters};
      present(applyable, entry);
      if (host_.objects_[i].listedTwice)
        present(applyable, entry);
    }
  }

  RecordingHost& host_;
  int index_;  // -1 when the path names no object
  ObjectPath path_;
};

std::shared_ptr<IModelObject> RecordingHost::Data::getObject(ObjectPath const& path) const {
  host_.enter(HostOp::kGetObject,
              recordedPathText(path) + " in the data of change " + std::to_string(number_));
  int index = -1;
  for (std::size_t i = 0; i < host_.objects_.size(); ++i) {
    if (host_.objects_[i].levels == path.getLevels())
      index = static_cast<int>(i);
  }
  return std::make_shared<Object>(host_, index, path);
}

// The change: its set may be emptied or refilled by the manager at the
// change's first announcement, as a host may do once it has handed the
// set out.
class RecordingHost::Change : public IModelChange {
 public:
  Change(RecordingHost& host, int rewrite) : host_(host), rewrite_(rewrite) {}

  std::unordered_set<ParameterPath> const& changedParameters() const override {
    host_.enter(HostOp::kChangedParameters, "");
    return changed;
  }

  void rewrite() {
    if (rewrite_ == 0)
      return;
    changed.clear();
    for (int i = 0; rewrite_ == 2 && i < 40; ++i)
      changed.insert(ParameterPath(ObjectPath({{"Other", std::to_string(i)}}, "Other"), "p"));
    rewrite_ = 0;
  }

  std::unordered_set<ParameterPath> changed;

 private:
  RecordingHost& host_;
  int rewrite_;
};

// The host's pool, recording the calls the agent and the nodes make. A
// forgotten callback stays listed, but getCallback() answers null for it.
class RecordingHost::Pool : public CallbackPool {
 public:
  explicit Pool(RecordingHost& host) : host_(host) {}

  std::shared_ptr<CallbackAgent> getCallback(std::string const& name) const override {
    std::size_t const event = host_.enter(HostOp::kGetCallback, name);
    std::shared_ptr<CallbackAgent> callback =
        forgotten_.count(name) != 0 ? nullptr : CallbackPool::getCallback(name);
    host_.answer(event, callback ? "the callback" : "null");
    return callback;
  }

  std::vector<std::string> getCallbackNamesWithAspect(ModelAspect const& aspect) const override {
    std::size_t const event = host_.enter(HostOp::kGetCallbackNamesWithAspect, aspectText(aspect));
    std::vector<std::string> names = CallbackPool::getCallbackNamesWithAspect(aspect);
    host_.answer(event, listText(names));
    return names;
  }

  std::vector<std::string> getNewCallbackNamesWithAspect(ModelAspect const& aspect) const override {
    std::size_t const event =
        host_.enter(HostOp::kGetNewCallbackNamesWithAspect, aspectText(aspect));
    std::vector<std::string> names = CallbackPool::getNewCallbackNamesWithAspect(aspect);
    host_.answer(event, listText(names));
    return names;
  }

  void clearNewCallbackNames() override {
    host_.enter(HostOp::kClearNewCallbackNames, "");
    CallbackPool::clearNewCallbackNames();
  }

  void forget(std::string const& name) { forgotten_.insert(name); }

 private:
  RecordingHost& host_;
  std::set<std::string> forgotten_;
};

class RecordingHost::Callback : public CallbackAgent {
 public:
  Callback(RecordingHost& host, HostCallback const& callback)
      : CallbackAgent(callback.name, callback.patterns, callback.types), host_(host) {}

  CallbackAspect callbackAspect() const override {
    host_.enter(HostOp::kCallbackAspect, name());
    return CallbackAgent::callbackAspect();
  }

  void setPending() override {
    host_.enter(HostOp::kSetPending, name());
    CallbackAgent::setPending();
  }

  void replaceAffectedExprParams(std::vector<ParameterPath> const& params) override {
    std::string args = name() + " [";
    for (ParameterPath const& param : params)
      args += " " + parameterText(param);
    host_.enter(HostOp::kReplaceAffectedExprParams, args + " ]");
    CallbackAgent::replaceAffectedExprParams(params);
  }

  void print(std::ostream& out) const override {
    host_.enter(HostOp::kPrint, name());
    CallbackAgent::print(out);
  }

 private:
  RecordingHost& host_;
};

class RecordingHost::Manager : public DependencyManager {
 public:
  explicit Manager(RecordingHost& host) : host_(host) {}

  void registerObjectSource(std::string const& nodeType, IUpdateableObjectSource& source) override {
    host_.enter(HostOp::kRegisterObjectSource, nodeType);
    DependencyManager::registerObjectSource(nodeType, source);
  }

  void nodeChanged(bool existing, NodeInfo const& info) override {
    host_.enter(HostOp::kNodeChanged,
                std::string(existing ? "existing " : "new ") + info.type() + " " + info.name());
    DependencyManager::nodeChanged(existing, info);
    if (host_.change_ != nullptr)
      host_.change_->rewrite();
  }

 private:
  RecordingHost& host_;
};

// The writable model, which the agent must not use.
class RecordingHost::Model : public IModel {
 public:
  explicit Model(RecordingHost& host) : host_(host) {}

  void setParameter(ParameterPath const& parameter, ParameterValue const&) override {
    host_.note("IModel::setParameter", parameterText(parameter));
  }
  void removeParameter(ParameterPath const& parameter) override {
    host_.note("IModel::removeParameter", parameterText(parameter));
  }

 private:
  RecordingHost& host_;
};

// What a node reports about itself; the agent's nodes report nothing.
class RecordingHost::Collector : public IUpdateableInfoCollector {
 public:
  explicit Collector(RecordingHost& host) : host_(host) {}

  void addInfo(NodeInfo const& node, std::string const& text) override {
    host_.note("addInfo", node.type() + " " + node.name() + " " + text);
  }

 private:
  RecordingHost& host_;
};

// The logger's sink: each text written, a whole line, is one event.
class RecordingHost::LogBuffer : public std::streambuf {
 public:
  explicit LogBuffer(RecordingHost& host) : host_(host) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      host_.note("log", std::string(1, traits_type::to_char_type(c)));
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(char const* s, std::streamsize count) override {
    host_.note("log", std::string(s, static_cast<std::size_t>(count)));
    return count;
  }

 private:
  RecordingHost& host_;
};

RecordingHost::RecordingHost(Scenario const& scenario)
    : objects_(scenario.objects),
      deepBelow_(scenario.deepBelow),
      registrationThrows_(scenario.registrationThrows),
      registrationFault_(scenario.registrationFault),
      pool_(std::make_unique<Pool>(*this)),
      manager_(std::make_unique<Manager>(*this)),
      model_(std::make_unique<Model>(*this)),
      logBuffer_(std::make_unique<LogBuffer>(*this)),
      logSink_(std::make_unique<std::ostream>(logBuffer_.get())) {}

RecordingHost::~RecordingHost() {
  if (agent_ && source_)
    manager_->unregisterObjectSource("CBCK", *source_);
}

void RecordingHost::makeAgent(MakeAgent const& make) {
  if (registrationThrows_)
    plan_.arm(HostOp::kRegisterObjectSource, 1, registrationFault_);
  callAgent("createAgent", [&] {
    agent_.reset(make(rules_, *manager_, *pool_));
    source_ = dynamic_cast<IUpdateableObjectSource*>(agent_.get());
    return std::string(source_ != nullptr ? "an agent and node source" : "no source");
  });
  plan_.disarm();
}

std::size_t RecordingHost::enter(HostOp op, std::string args) {
  std::size_t const event = note(hostOpName(op), std::move(args));
  try {
    plan_.enter(op, events_[event].args);
  } catch (std::exception const& e) {
    answer(event, std::string("throws ") + typeid(e).name());
    throw;
  }
  return event;
}

std::size_t RecordingHost::note(std::string op, std::string args, std::string result) {
  events_.push_back(Event{std::move(op), std::move(args), std::move(result)});
  return events_.size() - 1;
}

void RecordingHost::callAgent(std::string what, std::function<std::string()> const& call) {
  std::size_t const event = note("host calls", std::move(what));
  try {
    answer(event, call());
  } catch (std::exception const& e) {
    answer(event, std::string("throws ") + typeid(e).name() + ": " + e.what());
  }
}

std::string RecordingHost::nodeName(IUpdateable const* node) {
  if (node == nullptr)
    return "null";
  return "node " + std::to_string(nodes_.emplace(node, static_cast<int>(nodes_.size())).first->second);
}

ObjectPath RecordingHost::hostPath(int object) const {
  return ObjectPath(objects_[object].levels, objects_[object].rootText);
}

void RecordingHost::run(Step const& step) {
  ScopedLoggerSettings const logging(step.logger.initialized, step.logger.verbosity, *logSink_);
  if (step.faultAt != 0 && step.faultByOp)
    plan_.arm(step.faultOp, step.faultAt, step.fault);
  else if (step.faultAt != 0)
    plan_.arm(step.faultAt, step.fault);
  switch (step.kind) {
    case Step::Kind::kChange:
      change(step);
      break;
    case Step::Kind::kAddCallback: {
      auto const callback = std::make_shared<Callback>(*this, step.callback);
      callbacks_[step.callback.name] = callback;
      pool_->addCallback(callback);
      break;
    }
    case Step::Kind::kRemoveCallback:
      pool_->removeCallback(step.name);
      break;
    case Step::Kind::kForgetCallback:
      pool_->forget(step.name);
      break;
    case Step::Kind::kSetParameter:
      objects_[step.object].parameters[step.name] = step.value;
      break;
    case Step::Kind::kRemoveParameter:
      objects_[step.object].parameters.erase(step.name);
      break;
    case Step::Kind::kLookUp:
      callAgent("createUpdateableObject " + step.type + " " + step.name,
                [&] { return nodeName(source_->createUpdateableObject(NodeInfo(step.type, step.name))); });
      break;
    case Step::Kind::kDrive:
      drive(step.name);
      break;
  }
  plan_.disarm();
}

void RecordingHost::change(Step const& step) {
  data_.push_back(std::make_unique<Data>(*this, data_.size()));
  Change change(*this, step.rewrite);
  for (auto const& changed : step.changed)
    change.changed.insert(ParameterPath(changed.first, changed.second));
  change_ = &change;
  callAgent("execute", [&] {
    agent_->execute(*data_.back(), *model_, change);
    return std::string("returns");
  });
  change_ = nullptr;
}

void RecordingHost::drive(std::string const& name) {
  IUpdateable* node = nullptr;
  callAgent("createUpdateableObject CBCK " + name, [&] {
    node = source_->createUpdateableObject(NodeInfo("CBCK", name));
    return nodeName(node);
  });
  if (node == nullptr)
    return;
  callAgent("findParents", [&] {
    std::string parents;
    for (NodeInfo const& parent : node->findParents())
      parents += " " + parent.type() + " " + parent.name();
    return "[" + parents + " ]";
  });
  callAgent("update", [&] {
    UpdateStatus const status = node->update();
    return std::to_string(status.code) + " '" + status.message + "'";
  });
  callAgent("debugInfo", [&] { return node->debugInfo(); });
  callAgent("collect", [&] {
    Collector collector(*this);
    node->collect(collector);
    return std::string();
  });
}

void RecordingHost::probe() {
  for (auto const& callback : callbacks_) {
    callAgent("createUpdateableObject CBCK " + callback.first, [&] {
      return nodeName(source_->createUpdateableObject(NodeInfo("CBCK", callback.first)));
    });
    std::string state = "pending " + std::to_string(callback.second->pendingMarks()) + " affected";
    for (ParameterPath const& param : callback.second->affectedExprParams())
      state += " " + parameterText(param);
    note("callback state", callback.first, state);
  }
  ModelAspect everything;
  everything.setAll();
  note("pool's new callbacks", "", listText(pool_->CallbackPool::getNewCallbackNamesWithAspect(everything)));
}
