#ifndef VORN_TESTS_AGENT_CHANGE_RECORDER_H_
#define VORN_TESTS_AGENT_CHANGE_RECORDER_H_

#include <sstream>
#include <string>
#include <vector>

#include "host/INodeListener.h"
#include "host/NodeInfo.h"

// Records, as one sequence, what the host sees of an agent: the lines that
// reach the log sink handed out by logSink(), the nodeChanged() calls it
// receives as the agent's listener, and the events that other test doubles
// note. Log lines written since the last event are taken in before each new
// event, so the sequence keeps the order in which things happened.
class ChangeRecorder : public INodeListener {
 public:
  // The event that nodeChanged(existing, NodeInfo("CBCK", name)) records.
  static std::string announcement(bool existing, std::string const& name);

  // Whether `event` is one that nodeChanged() recorded.
  static bool isAnnouncement(std::string const& event);

  // `events` split before each event that is not an announcement: a log
  // line, or another double's note, with the announcements that follow it.
  static std::vector<std::vector<std::string>> blocks(std::vector<std::string> const& events);

  // Records the call, then throws InjectedHostFault if it is the call chosen
  // with failAtNodeChanged().
  void nodeChanged(bool existing, NodeInfo const& info) override;

  // Appends `event` after the log lines written so far.
  void note(std::string const& event);

  // The stream to install as the logger's sink.
  std::ostream& logSink() { return sink_; }

  // Everything recorded so far.
  std::vector<std::string> const& events();

  // The nodeChanged() events only.
  std::vector<std::string> announcements();

  // Forgets everything recorded so far.
  void clear();

  // The `n`th nodeChanged() from now on (1 for the next) throws.
  void failAtNodeChanged(int n) { failingCall_ = calls_ + n; }

 private:
  void takeLogLines();

  std::ostringstream sink_;
  std::vector<std::string> events_;
  int calls_ = 0;
  int failingCall_ = 0;
};

#endif  // VORN_TESTS_AGENT_CHANGE_RECORDER_H_
