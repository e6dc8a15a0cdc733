#include "sidebyside/SideBySide.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "factory/CallbackAgentFactory.h"
#include "host/ObjectPathOutput.h"
#include "literal/LiteralAgent.h"
#include "sidebyside/RecordingHost.h"

namespace {

using Loop = literal::WalkOrder::Loop;

char const* lineOf(Loop loop) {
  return loop == Loop::kExistingCallbacks
             ? "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: "
             : "In CallbackDependencyAgent::notifyChangesForNewCallbacks, notifying changes for: ";
}

char const* queryOf(Loop loop) {
  return hostOpName(loop == Loop::kExistingCallbacks ? HostOp::kGetCallbackNamesWithAspect
                                                     : HostOp::kGetNewCallbackNamesWithAspect);
}

bool startsWith(std::string const& text, std::string const& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The literal model's walks over sets, made to follow the plug-in's walks
// of the same change as its host saw them. The plug-in's host gives each
// round of a loop a key: what the host can tell rounds apart by, the
// object's log line when lines are written, and the aspect the pool is
// asked under.
//
// The order of the rounds: a set's iteration order is the standard
// library's, so the plug-in may walk the objects in any order; what a host
// sees in each round (its announcements' `existing` flags above all)
// depends on the rounds before it. So the model walks its set in the
// plug-in's order, each round taking the first member with the round's
// key, and the remaining members after, in the set's order. The rounds are
// thereby compared as a multiset: the two transcripts agree only when the
// plug-in's rounds are the model's set's rounds, in some order.
//
// Equal paths with different rootTexts: a set keeps the first inserted of
// equal paths, and the order of insertion (the iteration order of the set
// of expression parameters) is not fixed either. A rootText shows only in a
// path without levels, which takes its type text, so the pool's aspect,
// from it; all paths without levels are equal, so a change holds at most
// one such object. The model inserts first the path whose rootText makes
// its rounds those of the plug-in.
class FollowTheLibrary : public literal::WalkOrder {
 public:
  // Takes the keys of the plug-in's rounds from `events`, its host's events
  // of one change from `from` on. `linesWritten`: whether the logger writes
  // the agent's lines.
  void follow(std::vector<Event> const& events, std::size_t from, bool linesWritten) {
    linesWritten_ = linesWritten;
    for (Loop loop : {Loop::kExistingCallbacks, Loop::kNewCallbacks}) {
      std::vector<std::string>& keys = keys_[static_cast<int>(loop)];
      keys.clear();
      for (std::size_t i = from; i < events.size(); ++i) {
        if (events[i].op != queryOf(loop))
          continue;
        bool const lined = i > from && events[i - 1].op == "log" &&
                           startsWith(events[i - 1].args, lineOf(loop));
        keys.push_back((lined ? events[i - 1].args : std::string()) + "|" + events[i].args);
      }
    }
  }

  std::vector<ParameterPath const*> insertion(
      std::unordered_set<ParameterPath> const& exprParams) override {
    std::vector<ParameterPath const*> order = WalkOrder::insertion(exprParams);
    std::vector<std::string> rootTexts;
    for (ParameterPath const* p : order) {
      ObjectPath const& object = p->getObjectPath();
      if (object.getLevels().empty() && std::find(rootTexts.begin(), rootTexts.end(),
                                                  object.getRootText()) == rootTexts.end())
        rootTexts.push_back(object.getRootText());
    }
    if (rootTexts.size() < 2)
      return order;
    for (std::string const& rootText : rootTexts) {
      if (!coversTheLibrarysRounds(exprParams, rootText))
        continue;
      std::stable_partition(order.begin(), order.end(), [&](ParameterPath const* p) {
        return p->getObjectPath().getLevels().empty() &&
               p->getObjectPath().getRootText() == rootText;
      });
      break;
    }
    return order;
  }

  std::vector<ObjectPath const*> rounds(std::unordered_set<ObjectPath> const& objects,
                                        Loop loop) override {
    std::vector<ObjectPath const*> members = WalkOrder::rounds(objects, loop);
    std::vector<ObjectPath const*> order;
    for (std::string const& key : keys_[static_cast<int>(loop)]) {
      for (ObjectPath const*& member : members) {
        if (member != nullptr && keyOf(*member, loop) == key) {
          order.push_back(member);
          member = nullptr;
          break;
        }
      }
    }
    for (ObjectPath const* member : members) {
      if (member != nullptr)
        order.push_back(member);
    }
    return order;
  }

 private:
  std::string keyOf(ObjectPath const& object, Loop loop) const {
    std::string const line = linesWritten_ ? lineOf(loop) + objectText(object) + "\n" : "";
    return line + "|" + aspectText(ModelAspect(typeText(object)));
  }

  // Whether the plug-in's rounds of the existing callbacks (all of them, or
  // those before a fault) are among the rounds of the change's objects when
  // the path without levels has `rootText`.
  bool coversTheLibrarysRounds(std::unordered_set<ParameterPath> const& exprParams,
                               std::string const& rootText) const {
    std::map<std::string, int> keys;
    std::unordered_set<ObjectPath> objects;
    for (ParameterPath const& p : exprParams) {
      ObjectPath const& object = p.getObjectPath();
      if (objects.insert(object).second) {
        ObjectPath const kept = object.getLevels().empty() ? ObjectPath({}, rootText) : object;
        ++keys[keyOf(kept, Loop::kExistingCallbacks)];
      }
    }
    for (std::string const& key : keys_[static_cast<int>(Loop::kExistingCallbacks)]) {
      if (--keys[key] < 0)
        return false;
    }
    return true;
  }

  std::vector<std::string> keys_[2];
  bool linesWritten_ = false;
};

bool linesWritten(LoggerSetting const& logger) {
  return logger.initialized && logger.verbosity >= 5;
}

// The first difference between the two hosts' events from `fromLibrary` and
// `fromLiteral` on, or the empty text.
std::string difference(std::vector<Event> const& library, std::size_t fromLibrary,
                       std::vector<Event> const& literal, std::size_t fromLiteral) {
  std::size_t i = 0;
  while (fromLibrary + i < library.size() && fromLiteral + i < literal.size() &&
         library[fromLibrary + i] == literal[fromLiteral + i])
    ++i;
  if (fromLibrary + i == library.size() && fromLiteral + i == literal.size())
    return "";
  std::ostringstream out;
  out << "the hosts differ at event " << i << " of the step\nplug-in's host:\n";
  for (std::size_t j = fromLibrary; j < library.size(); ++j)
    out << (j == fromLibrary + i ? "> " : "  ") << library[j] << "\n";
  out << "literal model's host:\n";
  for (std::size_t j = fromLiteral; j < literal.size(); ++j)
    out << (j == fromLiteral + i ? "> " : "  ") << literal[j] << "\n";
  return out.str();
}

}  // namespace

std::string compareSideBySide(Scenario const& scenario) {
  RecordingHost library(scenario);
  RecordingHost literal(scenario);
  FollowTheLibrary order;
  library.makeAgent([](IBasicRules const& rules, DependencyManager& manager, CallbackPool& pool) {
    return CallbackAgentFactory(rules, manager, pool).createAgent("CallbackDependency", {});
  });
  literal.makeAgent([&](IBasicRules const& rules, DependencyManager& manager, CallbackPool& pool) {
    return literal::createAgent(rules, manager, pool, &order);
  });
  std::string found = difference(library.events(), 0, literal.events(), 0);
  for (std::size_t i = 0; found.empty() && library.hasAgent() && i < scenario.steps.size(); ++i) {
    Step const& step = scenario.steps[i];
    std::size_t const fromLibrary = library.events().size();
    std::size_t const fromLiteral = literal.events().size();
    library.run(step);
    library.probe();
    if (step.kind == Step::Kind::kChange)
      order.follow(library.events(), fromLibrary, linesWritten(step.logger));
    literal.run(step);
    literal.probe();
    found = difference(library.events(), fromLibrary, literal.events(), fromLiteral);
    if (!found.empty())
      found = "step " + std::to_string(i) + ": " + found;
  }
  return found.empty() ? found : describe(scenario) + found;
}
