/*
 * Explains why a propagation pass updated each node, by joining the pass's own record with the
 * library's log. placed() walks the log lines and announcements together and gives each
 * announcement the round and object the log named last; traceCauses() then looks up the pass's
 * announcement indexes in that result. Both lists must come from the same change, since stamps and
 * indexes count its announcements from the first.
 */
#include "tools/scenario/TraceCauses.h"

#include <string>
#include <utility>

namespace {

char const* const kObjectMark = ", notifying changes for: ";

// The round and object that `text` opens, or kUnknown when it opens none.
Trace::Announced roundOf(std::string const& text) {
  std::size_t const mark = text.find(kObjectMark);
  if (mark == std::string::npos)
    return Trace::Announced{false, std::string(), Trace::Round::kUnknown};
  // Only the text before the mark is searched, so an object whose name contains one of the
  // function names cannot alter the round.
  std::string const function = text.substr(0, mark);
  Trace::Round round = Trace::Round::kUnknown;
  if (function.find("notifyChangesForExistingCallbacks") != std::string::npos)
    round = Trace::Round::kExistingCallbacks;
  else if (function.find("notifyChangesForNewCallbacks") != std::string::npos)
    round = Trace::Round::kNewCallbacks;
  if (round == Trace::Round::kUnknown)
    return Trace::Announced{false, std::string(), round};
  return Trace::Announced{false, text.substr(mark + std::string(kObjectMark).size()), round};
}

// For each of `announcements`, the round and object of the last log line
// that opened one before it.
std::vector<Trace::Announced> placed(
    std::vector<LogCapture::Line> const& lines,
    std::vector<DependencyManager::Announcement> const& announcements) {
  std::vector<Trace::Announced> result;
  Trace::Announced current{false, std::string(), Trace::Round::kUnknown};
  std::size_t next = 0;
  for (std::size_t i = 0; i < announcements.size(); ++i) {
    // A line stamped i or less came before announcement i. With lines stamped 0 and 2 and three
    // announcements, the first two take the line stamped 0 and the third the line stamped 2.
    // Stamps must not decrease, as the loop stops at the first later one.
    for (; next < lines.size() && lines[next].stamp <= i; ++next) {
      Trace::Announced const opened = roundOf(lines[next].text);
      // Lines that open no round leave the current one in force.
      if (opened.round != Trace::Round::kUnknown)
        current = opened;
    }
    result.push_back(Trace::Announced{announcements[i].existing, current.object, current.round});
  }
  return result;
}

}  // namespace

std::vector<Trace::Causes> traceCauses(
    PropagatingDependencyManager::PassResult const& pass,
    std::vector<LogCapture::Line> const& lines,
    std::vector<DependencyManager::Announcement> const& announcements) {
  std::vector<Trace::Announced> const context = placed(lines, announcements);
  std::vector<Trace::Causes> causes;
  for (PropagatingDependencyManager::Causes const& found : pass.causes) {
    Trace::Causes entry;
    for (PropagatingDependencyManager::AnnouncementCause const& cause : found.announcements) {
      Trace::Announced announced{cause.existing, std::string(), Trace::Round::kUnknown};
      // An index beyond the announcements keeps kUnknown and an empty object.
      if (cause.index < context.size()) {
        announced.object = context[cause.index].object;
        announced.round = context[cause.index].round;
      }
      entry.announced.push_back(std::move(announced));
    }
    for (NodeInfo const& parent : found.changedAbove)
      entry.changedParents.push_back(parent.name());
    causes.push_back(std::move(entry));
  }
  return causes;
}
