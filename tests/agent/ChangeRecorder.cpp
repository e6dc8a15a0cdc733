/*
 * Merges log text and noted events into one sequence. Events and reads both drain the sink first,
 * so log lines land ahead of whatever followed them.
 */
#include "agent/ChangeRecorder.h"

#include "support/faults/FaultKind.h"

std::string ChangeRecorder::announcement(bool existing, std::string const& name) {
  return std::string("nodeChanged(") + (existing ? "true" : "false") + ", CBCK " + name + ")";
}

bool ChangeRecorder::isAnnouncement(std::string const& event) {
  return event.rfind("nodeChanged(", 0) == 0;
}

void ChangeRecorder::nodeChanged(bool existing, NodeInfo const& info) {
  note(std::string("nodeChanged(") + (existing ? "true" : "false") + ", " + info.type() + " " +
       info.name() + ")");
  // Calls count from 1, so the initial 0 matches none. After three calls, failAtNodeChanged(1)
  // selects the fourth.
  if (++calls_ == failingCall_)
    throwFault(FaultKind::kDerivedRuntimeError);
}

void ChangeRecorder::note(std::string const& event) {
  takeLogLines();
  events_.push_back(event);
}

std::vector<std::string> const& ChangeRecorder::events() {
  takeLogLines();
  return events_;
}

std::vector<std::string> ChangeRecorder::announcements() {
  std::vector<std::string> found;
  for (std::string const& event : events()) {
    if (isAnnouncement(event))
      found.push_back(event);
  }
  return found;
}

std::vector<std::vector<std::string>> ChangeRecorder::blocks(
    std::vector<std::string> const& events) {
  std::vector<std::vector<std::string>> found;
  for (std::string const& event : events) {
    // The empty check gives a leading announcement a block, since back() needs one.
    if (found.empty() || !isAnnouncement(event))
      found.emplace_back();
    found.back().push_back(event);
  }
  return found;
}

void ChangeRecorder::clear() {
  takeLogLines();
  events_.clear();
}

void ChangeRecorder::takeLogLines() {
  std::istringstream lines(sink_.str());
  // Emptied after copying, so that no line is taken twice.
  sink_.str(std::string());
  for (std::string line; std::getline(lines, line);)
    events_.push_back(line);
}
