#include "tools/replay/TapeCompare.h"

#include <algorithm>
#include <set>
#include <vector>

#include "formats/TapeOperation.h"

namespace {

// One record as compared: its text and the call it belongs to.
struct Item {
  std::string text;
  std::size_t call;
};

using Items = std::vector<Item>;

std::string text(Tape::Event const& event) {
  switch (event.kind) {
    case Tape::Event::Kind::kCall:
      return std::string(event.byHost ? "host" : "plugin") + " calls " +
             nlohmann::json(event.operation).dump() + " " + event.arguments.dump();
    case Tape::Event::Kind::kReturned:
      return "call returns " + event.arguments.dump();
    case Tape::Event::Kind::kThrew:
      return "call throws " + event.arguments.dump();
    case Tape::Event::Kind::kLog:
      return "log " + event.arguments.dump();
  }
  return "";
}

// The operations that go on one iteration begun by a call of `start`, or
// null when `start` begins none.
std::set<std::string> const* iterationBody(std::string const& start) {
  static std::set<std::string> const visit{tapeOperationName(TapeOperation::kGetEntries), tapeOperationName(TapeOperation::kApply)};
  static std::set<std::string> const announce{tapeOperationName(TapeOperation::kGetCallback),
                                              tapeOperationName(TapeOperation::kNodeChanged)};
  if (start == tapeOperationName(TapeOperation::kGetObject))
    return &visit;
  if (start == tapeOperationName(TapeOperation::kGetCallbackNamesWithAspect) ||
      start == tapeOperationName(TapeOperation::kGetNewCallbackNamesWithAspect))
    return &announce;
  return nullptr;
}

class Flattener {
 public:
  explicit Flattener(Tape const& tape) : tape_(tape) {}

  // The records of `siblings` and all inside them, with the iterations of
  // each loop among them in one order whatever order they came in.
  Items flatten(std::vector<std::size_t> const& siblings) const {
    Items items;
    for (std::size_t at = 0; at < siblings.size();) {
      std::string const start = iterationStart(siblings, at);
      if (start.empty()) {
        append(items, siblings[at++]);
        continue;
      }
      std::vector<Items> iterations;
      while (at < siblings.size() && iterationStart(siblings, at) == start) {
        Items iteration;
        if (event(siblings[at]).kind == Tape::Event::Kind::kLog)
          append(iteration, siblings[at++]);
        append(iteration, siblings[at++]);
        std::set<std::string> const& body = *iterationBody(start);
        while (at < siblings.size() && event(siblings[at]).kind == Tape::Event::Kind::kCall &&
               body.count(event(siblings[at]).operation) != 0)
          append(iteration, siblings[at++]);
        iterations.push_back(std::move(iteration));
      }
      std::sort(iterations.begin(), iterations.end(), [](Items const& a, Items const& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](Item const& x, Item const& y) { return x.text < y.text; });
      });
      for (Items const& iteration : iterations)
        items.insert(items.end(), iteration.begin(), iteration.end());
    }
    return items;
  }

 private:
  Tape::Event const& event(std::size_t index) const { return tape_.events[index]; }

  // The operation that begins an iteration at `at` (a call of it, or a log
  // line just before one), or the empty text.
  std::string iterationStart(std::vector<std::size_t> const& siblings, std::size_t at) const {
    if (event(siblings[at]).kind == Tape::Event::Kind::kLog && at + 1 < siblings.size())
      ++at;
    Tape::Event const& first = event(siblings[at]);
    bool const starts = first.kind == Tape::Event::Kind::kCall && iterationBody(first.operation);
    return starts ? first.operation : "";
  }

  // The record at `index`, what is inside it and its end.
  void append(Items& items, std::size_t index) const {
    Tape::Event const& record = event(index);
    items.push_back(Item{text(record), record.call});
    if (record.kind != Tape::Event::Kind::kCall)
      return;
    Items const inside = flatten(record.inside);
    items.insert(items.end(), inside.begin(), inside.end());
    Tape::Event end = event(record.end);
    // The members of a set, in an order of their own.
    if (record.operation == tapeOperationName(TapeOperation::kChangedParameters) && end.arguments.is_array())
      std::sort(end.arguments.begin(), end.arguments.end());
    items.push_back(Item{text(end), record.call});
  }

  Tape const& tape_;
};

// The call of the item at `at`, or past the end, of the last item.
std::size_t lastCall(Items const& items, std::size_t at) {
  if (at < items.size())
    return items[at].call;
  return items.empty() ? 0 : items.back().call;
}

}  // namespace

std::optional<TapeDifference> compareTapes(Tape const& expected, Tape const& actual) {
  Items const want = Flattener(expected).flatten(expected.top);
  Items const got = Flattener(actual).flatten(actual.top);
  for (std::size_t at = 0; at < std::max(want.size(), got.size()); ++at) {
    bool const same = at < want.size() && at < got.size() && want[at].text == got[at].text;
    if (same)
      continue;
    TapeDifference difference;
    difference.expectedCall = lastCall(want, at);
    difference.actualCall = lastCall(got, at);
    difference.expected = at < want.size() ? want[at].text : "nothing";
    difference.actual = at < got.size() ? got[at].text : "nothing";
    return difference;
  }
  return std::nullopt;
}
