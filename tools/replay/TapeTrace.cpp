/*
 * Turns the flat records of a tape into trace steps and hands them on one at a time. build() goes
 * over the top-level calls: an execute call closes the step in hand and opens the next, and walk()
 * takes each call with its nested records in tape order. take() sorts what a call tells into the
 * step's own state, which startStep() clears, or into state kept across steps, such as the graph
 * and the parents last found. finishStep() joins both into the finished step. tapeNamesCallback()
 * needs no steps and scans the records directly.
 */
#include "tools/replay/TapeTrace.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "formats/TapeOperation.h"
#include "host/NodeTypes.h"
#include "tools/replay/tapeValues.h"
#include "tools/scenario/LogCapture.h"
#include "tools/scenario/TraceCauses.h"

char const kTapeTraceDescription[] =
    "The run of a host tape: what the host and the plug-in said to each other. The graph is the "
    "plug-in's nodes the host was given, below the parents they last found; the rest of the "
    "host's own graph, the nodes of its own it updated and the titles of its changes are not on "
    "a tape.";

namespace {

using json = nlohmann::json;

class TraceBuilder {
 public:
  TraceBuilder(Tape const& tape, std::string name,
               std::function<void(Trace::Step const&, DependencyGraph const&)> const& onStep)
      : tape_(tape), name_(std::move(name)), onStep_(onStep) {}

  void build() {
    // Calls ahead of the first execute belong to no step and are passed over, so nothing they tell
    // reaches the graph or the callbacks met.
    for (std::size_t index : tape_.top) {
      Tape::Event const& event = tape_.events[index];
      if (event.kind != Tape::Event::Kind::kCall)
        continue;
      if (event.operation == tapeOperationName(TapeOperation::kExecute))
        startStep();
      if (started_)
        walk(index);
    }
    // No further execute call comes to close the last step. With no execute on the tape this does
    // nothing.
    finishStep();
  }

 private:
  template <class Read>
  auto read(Read const& readValue, json const& value, Tape::Event const& at) const
      -> decltype(readValue(value)) {
    return readAt(readValue, value, name_, at);
  }

  // For a call, end is the index of the record whose arguments hold the result.
  json const& result(Tape::Event const& call) const { return tape_.events[call.end].arguments; }

  void startStep() {
    finishStep();
    started_ = true;
    step_ = Trace::Step();
    step_.title = "change " + std::to_string(++steps_);
    lines_.clear();
    announcements_.clear();
    pass_ = PropagatingDependencyManager::PassResult();
    pendingNow_.clear();
    changedNodes_.clear();
    // A copy, because findParents calls within the step overwrite parents_ while causesOf() still
    // needs the earlier links.
    parentsBefore_ = parents_;
  }

  void finishStep() {
    if (!started_)
      return;
    Trace::Step& step = step_;
    std::sort(step.changed.begin(), step.changed.end());
    step.updated = pass_.updated;
    step.causes = traceCauses(pass_, lines_, announcements_);
    for (std::string const& callback : met_) {
      if (pendingNow_.count(callback) != 0)
        step.pending.push_back(callback);
      auto const found = affected_.find(callback);
      if (found == affected_.end())
        continue;
      // The first lookup in affectedBefore_ yields an empty list, so a callback first handed an
      // empty list counts as unchanged. Handed {a} in step 1 and nothing in step 2, it is listed
      // in both, but as changed only in step 1. The entry is given a pointer to the list in
      // affected_, which a later step may rewrite.
      Trace::Affected entry{callback, &found->second, found->second != affectedBefore_[callback]};
      affectedBefore_[callback] = found->second;
      step.affected.push_back(std::move(entry));
    }
    onStep_(step, graph_);
  }

  void meet(std::string const& callback) {
    if (std::find(met_.begin(), met_.end(), callback) == met_.end())
      met_.push_back(callback);
  }

  // The call `index` and every record inside it, in order, walked with a
  // stack of its own.
  void walk(std::size_t index) {
    std::vector<std::size_t> open{index};
    while (!open.empty()) {
      Tape::Event const& record = tape_.events[open.back()];
      open.pop_back();
      if (record.kind == Tape::Event::Kind::kLog) {
        std::string const text = read(readText, record.arguments, record);
        step_.events.emplace_back(Trace::LogLine{text});
        // The count places the line among the announcements: a line logged after two of them
        // carries 2.
        lines_.push_back(LogCapture::Line{text, announcements_.size()});
        continue;
      }
      take(record);
      // Pushed in reverse so that the first inner record is popped first: for inside {5, 8} the
      // stack gets 8, then 5, and whatever lies inside 5 is walked before 8.
      open.insert(open.end(), record.inside.rbegin(), record.inside.rend());
    }
  }

  // What the call `call` tells, records inside it aside.
  void take(Tape::Event const& call) {
    Trace::Step& step = step_;
    json const& arguments = call.arguments;
    // Once a step has changed parameters, further changedParameters results in it are ignored; an
    // empty first result leaves room for a later one.
    if (call.operation == tapeOperationName(TapeOperation::kChangedParameters) && step.changed.empty()) {
      for (json const& parameter : result(call)) {
        std::string const changed = read(readParameter, parameter, call).str();
        step.changed.push_back(changed);
        changedNodes_.insert(changed);
      }
    } else if (call.operation == tapeOperationName(TapeOperation::kNodeChanged)) {
      DependencyManager::Announcement announced{
          arguments.value("existing", false),
          read(readNode, arguments.value("node", json()), call)};
      step.events.emplace_back(announced);
      announcements_.push_back(std::move(announced));
    } else if (call.operation == tapeOperationName(TapeOperation::kUpdate)) {
      NodeInfo const node = read(readNode, arguments.value("node", json()), call);
      pass_.updated.push_back(node);
      // updated and causes run in parallel, one entry in each per update. walk() takes a call
      // before the records inside it, so announcements made during this update are not among its
      // causes.
      pass_.causes.push_back(causesOf(node));
    } else if (call.operation == tapeOperationName(TapeOperation::kFindParents)) {
      NodeInfo const node = read(readNode, arguments.value("node", json()), call);
      std::vector<std::string>& parents = parents_[node.name()];
      parents.clear();
      std::vector<NodeInfo> found;
      for (json const& parent : result(call)) {
        found.push_back(read(readNode, parent, call));
        parents.push_back(found.back().name());
      }
      graph_.link(node, found);
    } else if (call.operation == tapeOperationName(TapeOperation::kCreateUpdateableObject) &&
               result(call) == true) {
      graph_.add(read(readNode, arguments.value("node", json()), call));
    } else if (call.operation == tapeOperationName(TapeOperation::kSetPending)) {
      std::string const callback = arguments.value("callback", "");
      meet(callback);
      pendingNow_.insert(callback);
    } else if (call.operation == tapeOperationName(TapeOperation::kReplaceAffectedExprParams)) {
      std::string const callback = arguments.value("callback", "");
      meet(callback);
      std::vector<ParameterPath>& list = affected_[callback];
      // An empty hand-over still leaves an entry in affected_, so the callback stays listed with
      // no parameters.
      list.clear();
      for (json const& parameter : arguments.value("parameters", json::array()))
        list.push_back(read(readParameter, parameter, call));
    } else if (call.operation == tapeOperationName(TapeOperation::kGetCallback) &&
               !result(call).is_null()) {
      // A lookup answered with null does not count as meeting the callback.
      meet(arguments.value("name", ""));
    }
  }

  // The causes of an update of `node` now: its announcements in this step,
  // and the changed nodes among the parents it had found before the step,
  // which is what the host's graph held when the change came.
  PropagatingDependencyManager::Causes causesOf(NodeInfo const& node) const {
    PropagatingDependencyManager::Causes causes;
    for (std::size_t i = 0; i < announcements_.size(); ++i) {
      if (announcements_[i].info == node)
        causes.announcements.push_back({i, announcements_[i].existing});
    }
    auto const found = parentsBefore_.find(node.name());
    if (found != parentsBefore_.end()) {
      for (std::string const& parent : found->second) {
        // Compared by name alone: a parent counts when its name equals the text of a changed
        // parameter.
        if (changedNodes_.count(parent) != 0)
          causes.changedAbove.emplace_back(kExpressionNodeType, parent);
      }
    }
    return causes;
  }

  Tape const& tape_;
  std::string name_;
  std::function<void(Trace::Step const&, DependencyGraph const&)> const& onStep_;
  std::size_t steps_ = 0;
  bool started_ = false;  // the first step began
  DependencyGraph graph_;
  // The step being built.
  Trace::Step step_;
  std::vector<LogCapture::Line> lines_;
  std::vector<DependencyManager::Announcement> announcements_;
  PropagatingDependencyManager::PassResult pass_;
  std::set<std::string> pendingNow_;
  std::set<std::string> changedNodes_;
  std::map<std::string, std::vector<std::string>> parentsBefore_;  // parents_ at the step's start
  // Across steps.
  std::vector<std::string> met_;                              // callbacks, in the order first met
  std::map<std::string, std::vector<std::string>> parents_;   // by callback node name
  std::map<std::string, std::vector<ParameterPath>> affected_;  // as last handed over
  std::map<std::string, std::vector<ParameterPath>> affectedBefore_;  // after the previous step
};

}  // namespace

void traceOfTape(Tape const& tape, std::string const& name,
                 std::function<void(Trace::Step const&, DependencyGraph const&)> const& onStep) {
  TraceBuilder(tape, name, onStep).build();
}

namespace {

// Whether `value` is a text of the tape that reads as `name`.
bool isText(json const& value, std::string const& name) {
  try {
    // A member that is absent arrives here as null. A text that readText() rejects as an invalid
    // argument counts as no match instead of ending the search.
    return !value.is_null() && readText(value) == name;
  } catch (std::invalid_argument const&) {
    return false;
  }
}

}  // namespace

bool tapeNamesCallback(Tape const& tape, std::string const& name) {
  for (Tape::Event const& event : tape.events) {
    if (event.kind != Tape::Event::Kind::kCall || !event.arguments.is_object())
      continue;
    json const& arguments = event.arguments;
    json const node = arguments.value("node", json());
    // The name and callback members match whatever the call is; a node matches only with the
    // callback type, since a node of another type could bear the same name.
    if (isText(arguments.value("name", json()), name) ||
        isText(arguments.value("callback", json()), name) ||
        (node.is_object() && node.value("type", json()) == kCallbackNodeType &&
         isText(node.value("name", json()), name)))
      return true;
  }
  return false;
}
