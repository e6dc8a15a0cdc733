#include "tools/scenario/ScenarioRunner.h"

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/CallbackAgent.h"
#include "host/Logger.h"
#include "inmemory/ReferenceHost.h"
#include "tools/scenario/LogCapture.h"

namespace {

using kernel::logging::Logger;

// Sets the logger's statics and sink for one run and restores them.
class LoggerSettings {
 public:
  LoggerSettings(int verbosity, std::ostream& sink)
      : initialized_(Logger::s_initialized),
        verbosity_(Logger::s_verbosity),
        sink_(Logger::sink()) {
    Logger::s_initialized = true;
    Logger::s_verbosity = verbosity;
    Logger::setSink(sink);
  }

  ~LoggerSettings() {
    Logger::s_initialized = initialized_;
    Logger::s_verbosity = verbosity_;
    Logger::setSink(sink_);
  }

  LoggerSettings(LoggerSettings const&) = delete;
  LoggerSettings& operator=(LoggerSettings const&) = delete;

 private:
  bool initialized_;
  int verbosity_;
  std::ostream& sink_;
};

std::shared_ptr<CallbackAgent> makeCallback(Scenario::Callback const& callback) {
  return std::make_shared<CallbackAgent>(callback.name, callback.patterns, callback.types);
}

// The log lines and the announcements of one change in the order they
// happened: a line stamped N came after the first N announcements.
std::vector<Trace::Event> merge(std::vector<LogCapture::Line> const& lines,
                                std::vector<DependencyManager::Announcement> const& announcements) {
  std::vector<Trace::Event> events;
  std::size_t next = 0;
  for (LogCapture::Line const& line : lines) {
    while (next < line.stamp && next < announcements.size())
      events.emplace_back(announcements[next++]);
    events.emplace_back(Trace::LogLine{line.text});
  }
  while (next < announcements.size())
    events.emplace_back(announcements[next++]);
  return events;
}

std::vector<Trace::Affected> affectedParameters(CallbackPool const& pool) {
  std::vector<Trace::Affected> affected;
  for (std::string const& name : pool.getCallbackNames()) {
    Trace::Affected entry{name, {}};
    for (ParameterPath const& parameter : pool.getCallback(name)->affectedExprParams())
      entry.parameters.push_back(parameter.str());
    affected.push_back(std::move(entry));
  }
  return affected;
}

void applyEdits(Scenario::Step const& step, ReferenceHost& host) {
  for (std::string const& name : step.removeCallbacks)
    host.removeCallback(name);
  for (Scenario::Callback const& callback : step.addCallbacks)
    host.addCallback(makeCallback(callback));
  for (Scenario::Parameter const& parameter : step.set)
    host.setParameter(parameter.path, parameter.value);
  for (ParameterPath const& parameter : step.remove)
    host.removeParameter(parameter);
}

}  // namespace

DependencyGraph runScenario(Scenario const& scenario, int verbosity,
                            std::function<void(Trace::Step const&)> const& onStep, bool checkHost) {
  ReferenceHost host(ReferenceHost::Options{checkHost});
  LogCapture capture([&host] { return host.dependencyManager().announcements().size(); });
  std::ostream sink(&capture);
  LoggerSettings const settings(verbosity, sink);

  for (Scenario::Object const& object : scenario.objects) {
    host.addObject(object.path);
    for (Scenario::NamedValue const& parameter : object.parameters)
      host.loadParameter(ParameterPath(object.path, parameter.name), parameter.value);
  }
  for (Scenario::Callback const& callback : scenario.callbacks)
    host.addCallback(makeCallback(callback));

  for (Scenario::Step const& step : scenario.steps) {
    applyEdits(step, host);
    capture.clear();
    ReferenceHost::ChangeResult const result = host.applyChange();
    Trace::Step traced;
    traced.title = step.title;
    traced.events = merge(capture.lines(), result.announcements);
    traced.updated = result.pass.updated;
    traced.failures = result.pass.failures;
    traced.pending = host.pendingCallbacks();
    host.resetPending();
    traced.affected = affectedParameters(host.pool());
    onStep(traced);
  }
  return host.propagatingManager()->graph();
}
