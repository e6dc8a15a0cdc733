#include "tools/replay/TapeCompare.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "formats/JsonShapes.h"
#include "formats/TapeOperation.h"
#include "tools/scenario/TerminalEscape.h"

namespace {

using json = nlohmann::json;

// One record as compared, and where it is.
struct Record {
  std::string text;
  std::size_t call = 0;   // the record's call, or for a log line the last call before it
  std::size_t order = 0;  // where the record is on the tape: its index among the records
  std::size_t step = 0;   // see TapeDifference
  std::size_t stepCall = 0;
  std::string round;
  std::string object;
};

// One announcement of a loop: its records (the call with its flag, what the
// host did inside it and how it ended) and the object of its iteration.
struct Announcement {
  std::vector<Record> records;
  std::string object;
};

// A record of the flattened tape. The item that stands for one node's
// announcements over a loop holds them, each with its flag, in order; the
// records inside an announcement hold none, so the types do not nest.
struct Item : Record {
  Item(Record record) : Record(std::move(record)) {}
  std::vector<Announcement> flags;
};

using Items = std::vector<Item>;

char const* const kExecute = tapeOperationName(TapeOperation::kExecute);
char const* const kNodeChanged = tapeOperationName(TapeOperation::kNodeChanged);

std::string callText(Tape::Event const& call, json const& arguments) {
  return std::string(call.byHost ? "host" : "plugin") + " calls " + json(call.operation).dump() +
         " " + arguments.dump();
}

std::string text(Tape::Event const& event) {
  switch (event.kind) {
    case Tape::Event::Kind::kCall:
      return callText(event, event.arguments);
    case Tape::Event::Kind::kReturned:
      return "call returns " + event.arguments.dump();
    case Tape::Event::Kind::kThrew:
      return "call throws " + event.arguments.dump();
    case Tape::Event::Kind::kLog:
      return "log " + event.arguments.dump();
  }
  return "";
}

// A loop of the plug-in's over a set: the operation that begins each
// iteration, the operations that go on it, and what the report calls it.
struct Loop {
  char const* start;
  std::vector<std::string> body;
  char const* name;
};

Loop const kLoops[] = {
    {tapeOperationName(TapeOperation::kGetObject),
     {tapeOperationName(TapeOperation::kGetEntries), tapeOperationName(TapeOperation::kApply)},
     "the visits of the changed parameters"},
    {tapeOperationName(TapeOperation::kGetCallbackNamesWithAspect),
     {tapeOperationName(TapeOperation::kGetCallback), kNodeChanged},
     "the round of the existing callbacks"},
    {tapeOperationName(TapeOperation::kGetNewCallbackNamesWithAspect),
     {tapeOperationName(TapeOperation::kGetCallback), kNodeChanged},
     "the round of the new callbacks"},
};

Loop const* loopBegunBy(Tape::Event const& event) {
  if (event.kind != Tape::Event::Kind::kCall || event.byHost)
    return nullptr;
  for (Loop const& loop : kLoops) {
    if (event.operation == loop.start)
      return &loop;
  }
  return nullptr;
}

// The text of `value` for a person: a text of the tape as it reads,
// anything else as JSON.
std::string shown(json const& value) {
  try {
    return readText(value);
  } catch (std::invalid_argument const&) {
    return value.dump();
  }
}

class Flattener {
 public:
  explicit Flattener(Tape const& tape) : tape_(tape) {}

  // Every record of the tape, each loop's iterations in one order whatever
  // order they came in.
  Items flatten() {
    for (std::size_t index : tape_.top) {
      Tape::Event const& record = event(index);
      if (record.kind == Tape::Event::Kind::kCall && record.operation == kExecute) {
        execute(index);
        continue;
      }
      std::size_t const first = items_.size();
      subtree(index, items_);
      // A host's call outside execute: the report names it, and its node.
      if (record.kind == Tape::Event::Kind::kCall && record.byHost) {
        std::string within = "the host's " + record.operation;
        json const node = record.arguments.value("node", json());
        if (node.is_object())
          within += " of " + shown(node.value("type", json())) + " " + shown(node.value("name", json()));
        for (std::size_t at = first; at < items_.size(); ++at)
          items_[at].round = within;
      }
    }
    return std::move(items_);
  }

 private:
  Tape::Event const& event(std::size_t index) const { return tape_.events[index]; }

  // The record `index` of the tape as `text`.
  Record item(std::string text, std::size_t index) const {
    Record made;
    made.text = std::move(text);
    made.call = event(index).call;
    made.order = index;
    made.step = step_;
    made.stepCall = stepCall_;
    return made;
  }

  // The record that ends the call `index`, the members of a set sorted.
  Record end(std::size_t index) const {
    Tape::Event const& call = event(index);
    Tape::Event ended = event(call.end);
    if (call.operation == tapeOperationName(TapeOperation::kChangedParameters) &&
        ended.arguments.is_array())
      std::sort(ended.arguments.begin(), ended.arguments.end());
    return item(text(ended), call.end);
  }

  // The record `index`, all inside it in order and its end, onto `out`;
  // walked with a stack of its own, however deep the calls nest.
  template <class Records>
  void subtree(std::size_t index, Records& out) const {
    struct Open {
      std::size_t index;
      std::size_t next;
    };
    out.push_back(item(text(event(index)), index));
    std::vector<Open> open{{index, 0}};
    while (!open.empty()) {
      Open& top = open.back();
      Tape::Event const& record = event(top.index);
      if (record.kind != Tape::Event::Kind::kCall) {
        open.pop_back();
      } else if (top.next < record.inside.size()) {
        std::size_t const inside = record.inside[top.next++];
        out.push_back(item(text(event(inside)), inside));
        open.push_back({inside, 0});
      } else {
        out.push_back(end(top.index));
        open.pop_back();
      }
    }
  }

  // The host's execute `index`: what the plug-in did inside it, its loops
  // in one order.
  void execute(std::size_t index) {
    Tape::Event const& call = event(index);
    ++step_;
    stepCall_ = call.call;
    items_.push_back(item(text(call), index));
    std::vector<std::size_t> const& inside = call.inside;
    for (std::size_t at = 0; at < inside.size();) {
      Loop const* loop = loopAt(inside, at);
      if (!loop)
        subtree(inside[at++], items_);
      else
        at = iterate(*loop, inside, at);
    }
    items_.push_back(end(index));
  }

  // The loop whose iteration begins at `at` (with its call, or a log line
  // just before it), or null.
  Loop const* loopAt(std::vector<std::size_t> const& siblings, std::size_t at) const {
    if (event(siblings[at]).kind == Tape::Event::Kind::kLog && at + 1 < siblings.size())
      ++at;
    return loopBegunBy(event(siblings[at]));
  }

  // The iterations of `loop` from `at` on; returns where they end.
  std::size_t iterate(Loop const& loop, std::vector<std::size_t> const& siblings, std::size_t at) {
    std::vector<Items> iterations;
    std::map<std::string, std::vector<Announcement>> flags;  // by node
    while (at < siblings.size() && loopAt(siblings, at) == &loop) {
      Items iteration;
      std::string object;
      if (event(siblings[at]).kind == Tape::Event::Kind::kLog) {
        std::string const line = shown(event(siblings[at]).arguments);
        std::string::size_type const colon = line.find(": ");
        object = colon == std::string::npos ? line : line.substr(colon + 2);
        subtree(siblings[at++], iteration);
      }
      Tape::Event const& start = event(siblings[at]);
      if (object.empty()) {
        object = start.arguments.contains("aspect")
                     ? "an object of type " + shown(start.arguments["aspect"])
                     : shown(start.arguments.value("path", json()));
      }
      subtree(siblings[at++], iteration);
      while (at < siblings.size() && event(siblings[at]).kind == Tape::Event::Kind::kCall &&
             std::count(loop.body.begin(), loop.body.end(), event(siblings[at]).operation) != 0) {
        Tape::Event const& call = event(siblings[at]);
        if (call.operation != kNodeChanged || !call.arguments.contains("existing")) {
          subtree(siblings[at++], iteration);
          continue;
        }
        // The flag, and what the host does inside the call, which may
        // depend on it, go with the node's announcements; the iteration
        // keeps the call without them.
        Announcement announced{{}, object};
        subtree(siblings[at++], announced.records);
        json without = call.arguments;
        without.erase("existing");
        iteration.push_back(item(callText(call, without), siblings[at - 1]));
        flags[call.arguments.value("node", json()).dump()].push_back(std::move(announced));
      }
      for (Item& made : iteration) {
        made.round = loop.name;
        made.object = object;
      }
      iterations.push_back(std::move(iteration));
    }
    auto const byText = [](Items const& a, Items const& b) {
      return std::lexicographical_compare(
          a.begin(), a.end(), b.begin(), b.end(),
          [](Item const& x, Item const& y) { return x.text < y.text; });
    };
    std::sort(iterations.begin(), iterations.end(), byText);
    for (Items& iteration : iterations)
      std::move(iteration.begin(), iteration.end(), std::back_inserter(items_));
    for (auto& [node, announced] : flags) {
      std::string sequence;
      for (Announcement const& one : announced) {
        for (Record const& record : one.records)
          sequence += "\n" + record.text;
      }
      // One text a node, beside the sequence above, which costs more.
      // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
      Item made = item("the announcements of " + node + " over the loop:" + sequence,
                       announced.front().records.front().order);
      made.round = loop.name;
      made.flags = std::move(announced);
      items_.push_back(std::move(made));
    }
    return at;
  }

  Tape const& tape_;
  Items items_;
  std::size_t step_ = 0;
  std::size_t stepCall_ = 0;
};

// The call of the record at `at`, or past the end, of the last record.
template <class Records>
std::size_t callAt(Records const& items, std::size_t at) {
  if (at < items.size())
    return items[at].call;
  return items.empty() ? 0 : items.back().call;
}

bool same(Items const& want, std::size_t i, Items const& got, std::size_t j) {
  return i < want.size() && j < got.size() && want[i].text == got[j].text;
}

// Whether the two sides agree again at `i` and `j`: both at their ends, or
// two records alike in a row (or the last records of both alike).
bool agreeAgain(Items const& want, std::size_t i, Items const& got, std::size_t j) {
  if (i == want.size() && j == got.size())
    return true;
  return same(want, i, got, j) &&
         ((i + 1 == want.size() && j + 1 == got.size()) || same(want, i + 1, got, j + 1));
}

// How far a difference may reach on either side before the comparison
// counts the records one by one.
constexpr std::size_t kResyncReach = 16;

// The difference that begins at `i` and `j`, and where it is on the tape
// (past its end when `want` has ended).
std::pair<TapeDifference, std::size_t> differenceAt(Items const& want, std::size_t i,
                                                    Items const& got, std::size_t j) {
  TapeDifference difference;
  std::size_t order = i < want.size() ? want[i].order : std::numeric_limits<std::size_t>::max();
  difference.expectedCall = callAt(want, i);
  difference.actualCall = callAt(got, j);
  difference.expected = i < want.size() ? want[i].text : "nothing";
  difference.actual = j < got.size() ? got[j].text : "nothing";
  Record const* where = i < want.size() ? &want[i] : j < got.size() ? &got[j] : nullptr;
  if (where) {
    difference.step = where->step;
    difference.stepCall = where->stepCall;
    difference.round = where->round;
    difference.object = where->object;
  }
  // One node's announcements: the first record that differs.
  if (i < want.size() && j < got.size() && !want[i].flags.empty() && !got[j].flags.empty()) {
    std::vector<Record> a;
    std::vector<Record> b;
    for (Announcement const& one : want[i].flags) {
      for (Record record : one.records) {
        record.object = one.object;
        a.push_back(std::move(record));
      }
    }
    for (Announcement const& one : got[j].flags)
      b.insert(b.end(), one.records.begin(), one.records.end());
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k].text == b[k].text)
      ++k;
    difference.expectedCall = callAt(a, k);
    difference.actualCall = callAt(b, k);
    difference.expected = k < a.size() ? a[k].text : "nothing";
    difference.actual = k < b.size() ? b[k].text : "nothing";
    difference.object = a.empty() ? "" : a[std::min(k, a.size() - 1)].object;
    if (k < a.size())
      order = a[k].order;
  }
  return {difference, order};
}

// The records of `want` just before the difference `difference` found at
// `i`: for one node's announcements, before the one that differs.
std::vector<std::string> contextOf(Items const& want, std::size_t i,
                                   TapeDifference const& difference) {
  if (i < want.size() && !want[i].flags.empty()) {
    for (std::size_t at = 0; at < want.size(); ++at) {
      if (want[at].call == difference.expectedCall && want[at].flags.empty() &&
          want[at].text.find(kNodeChanged) != std::string::npos) {
        i = at;
        break;
      }
    }
  }
  std::vector<std::string> context;
  std::size_t const shownBefore = 3;
  for (std::size_t at = i > shownBefore ? i - shownBefore : 0; at < std::min(i, want.size()); ++at)
    context.push_back("call " + std::to_string(want[at].call) + ": " + want[at].text);
  return context;
}

}  // namespace

std::optional<TapeDifference> compareTapes(Tape const& expected, Tape const& actual) {
  Items const want = Flattener(expected).flatten();
  Items const got = Flattener(actual).flatten();
  std::optional<TapeDifference> first;
  std::size_t firstAt = 0;
  std::size_t firstOrder = 0;
  std::size_t differences = 0;
  for (std::size_t i = 0, j = 0; i < want.size() || j < got.size();) {
    if (same(want, i, got, j)) {
      ++i;
      ++j;
      continue;
    }
    // Where the two sides agree again after the fewest records on the longer
    // side, and among those the most alike in length: a record replaced
    // before one left out.
    std::size_t nextI = std::min(i + 1, want.size());
    std::size_t nextJ = std::min(j + 1, got.size());
    bool resynced = false;
    for (std::size_t reach = 1; reach <= kResyncReach && !resynced; ++reach) {
      for (std::size_t shorter = reach + 1; shorter-- > 0 && !resynced;) {
        for (auto const& [a, b] :
             {std::pair{i + reach, j + shorter}, std::pair{i + shorter, j + reach}}) {
          if (!resynced && a <= want.size() && b <= got.size() && agreeAgain(want, a, got, b)) {
            nextI = a;
            nextJ = b;
            resynced = true;
          }
        }
      }
    }
    // Each record of the stretch is a difference; the earliest on the tape
    // of those that stand against one another is the one to report.
    differences += std::max(nextI - i, nextJ - j);
    bool const replaced = nextI - i == nextJ - j;
    for (std::size_t k = 0; k == 0 || (replaced && i + k < nextI); ++k) {
      if (k != 0 && same(want, i + k, got, j + k))
        continue;
      auto [found, order] = differenceAt(want, i + k, got, j + k);
      if (!first || order < firstOrder) {
        first = std::move(found);
        firstAt = i + k;
        firstOrder = order;
      }
    }
    i = nextI;
    j = nextJ;
  }
  if (first) {
    first->further = differences - 1;
    first->context = contextOf(want, firstAt, *first);
  }
  return first;
}

std::string differenceReport(TapeDifference const& difference, std::string const& name) {
  std::string report = name + ": the plug-in differs from the tape at call " +
                       std::to_string(difference.expectedCall) + " (call " +
                       std::to_string(difference.actualCall) + " of the replay), ";
  if (difference.step == 0) {
    report += "before the first step";
  } else {
    report += "in step " + std::to_string(difference.step) + " (the IModelAgent::execute of call " +
              std::to_string(difference.stepCall) + ")";
  }
  if (!difference.round.empty())
    report += ", in " + difference.round;
  if (!difference.object.empty())
    report += ", object " + difference.object;
  report = escapeForTerminal(report) + "\n";
  if (!difference.context.empty()) {
    report += "  on the tape before it:\n";
    for (std::string const& record : difference.context)
      report += "    " + escapeForTerminal(record) + "\n";
  }
  report += "  expected: " + escapeForTerminal(difference.expected) + "\n";
  report += "  actual:   " + escapeForTerminal(difference.actual) + "\n";
  if (difference.further != 0) {
    report += "  and " + std::to_string(difference.further) + " further record" +
              (difference.further == 1 ? " differs" : "s differ") + "\n";
  }
  return report;
}
