// The replayer's parts: the in-memory host's examples, recorded, replay
// clean; a tape that no longer matches the plug-in is reported at its first
// difference; iterations over unordered sets compare as multisets; a tape
// that cannot be read is refused with its line.
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conformance/TapeWriter.h"
#include "host/CallbackAgent.h"
#include "host/NodeTypes.h"
#include "inmemory/ReferenceHost.h"
#include "inmemory/ScopedLoggerSettings.h"
#include "tools/replay/Tape.h"
#include "tools/replay/TapeCompare.h"
#include "tools/replay/TapeReplay.h"
#include "tools/replay/TapeTrace.h"
#include "tools/scenario/ScenarioLimits.h"
#include "tools/scenario/ScenarioLoader.h"
#include "tools/scenario/ScenarioRunner.h"

namespace {

using testing::HasSubstr;

// The tape of the runner's run of the example scenario `name`.
std::string recordExample(std::string const& name) {
  Scenario const scenario = loadScenarioFile(VORN_SOURCE_DIR "/examples/" + name, ScenarioLimits{});
  std::ostringstream out;
  TapeWriter writer(out, 1 << 24);
  runScenario(
      scenario, 0, [](Trace::Step const&, DependencyGraph const&) {},
      [](DependencyGraph const&) {}, true, ScenarioLimits{}, name, &writer);
  writer.finish();
  EXPECT_TRUE(writer.ok());
  return out.str();
}

Tape read(std::string const& text, char const* name = "tape") {
  std::istringstream in(text);
  return readTape(in, name);
}

// The first difference of the replay of `text` from `text`.
std::optional<TapeDifference> replayDifference(std::string const& text) {
  Tape const expected = read(text);
  return compareTapes(expected, read(replayTape(expected, "tape", replayedAgent()), "replay"));
}

std::string replaced(std::string text, std::string const& from, std::string const& to) {
  std::string::size_type const at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(TapeReplayTest, TheInMemoryHostsExamplesReplayClean) {
  for (char const* example : {"plant.json", "every-kind.json", "name-collision.json"}) {
    SCOPED_TRACE(example);
    std::string const tape = recordExample(example);
    ASSERT_THAT(tape, HasSubstr("INodeListener::nodeChanged"));
    std::optional<TapeDifference> const difference = replayDifference(tape);
    EXPECT_FALSE(difference) << "at call " << difference->expectedCall << ": expected "
                             << difference->expected << ", actual " << difference->actual;
  }
}

TEST(TapeReplayTest, ATapeThatNoLongerMatchesThePlugInIsReportedAtItsFirstDifference) {
  std::string const tape = recordExample("plant.json");
  struct Case {
    char const* name;
    std::string from;
    std::string to;
    std::string expected;
    std::string actual;
  };
  Case const cases[] = {
      {"existing inverted", "\"existing\":false", "\"existing\":true", "\"existing\":true",
       "\"existing\":false"},
      {"another pending mark", "\"call\":\"CallbackAgent::setPending\"",
       "\"call\":\"CallbackAgent::print\"", "CallbackAgent::print", "CallbackAgent::setPending"},
      {"another result of the plug-in", "\"returned\":{\"code\":1,", "\"returned\":{\"code\":2,",
       "call returns {\"code\":2", "call returns {\"code\":1"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<TapeDifference> const difference = replayDifference(replaced(tape, c.from, c.to));
    ASSERT_TRUE(difference);
    EXPECT_THAT(difference->expected, HasSubstr(c.expected));
    EXPECT_THAT(difference->actual, HasSubstr(c.actual));
    EXPECT_GT(difference->expectedCall, 0u);
  }
}

TEST(TapeReplayTest, AValueThatCannotBeReadBackEndsTheReplayNamingItsLine) {
  std::string const tape = recordExample("plant.json");
  struct Case {
    char const* name;
    std::string from;
    std::string to;
    std::string error;
  };
  Case const cases[] = {
      {"a presented value", "\"kind\":\"Real\"", "\"kind\":\"Nope\"",
       ": a kind is one of the nine parameter kinds, not \"Nope\""},
      // Read inside the plug-in's node creation, which turns a runtime_error
      // into no node.
      {"a callback's pattern", "\"patterns\":[{", "\"patterns\":[5,{",
       ": a path is an object, not 5"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Tape const bad = read(replaced(tape, c.from, c.to));
    try {
      replayTape(bad, "tape", replayedAgent());
      ADD_FAILURE() << "replayed";
    } catch (TapeError const& error) {
      EXPECT_THAT(error.what(), testing::MatchesRegex("tape:[0-9]+" + c.error));
    }
  }
}

// A tape of one change of two parameters, whose visits come in the order
// of `first` and `second`.
std::string twoVisits(std::string const& first, std::string const& second) {
  auto visit = [](int n, std::string const& type) {
    std::string const object = "{\"path\":{\"levels\":[[\"" + type + "\",\"\"]]}}";
    std::string const number = std::to_string(n);
    return "{\"n\":" + number +
           ",\"by\":\"plugin\",\"call\":\"IModelData::getObject\",\"args\":" + object +
           "}\n{\"n\":" + number + ",\"returned\":{}}\n";
  };
  return "{\"tape\":\"vorn-host-tape\",\"version\":2}\n"
         "{\"n\":1,\"by\":\"host\",\"call\":\"IModelAgent::execute\",\"args\":{}}\n" +
         visit(2, first) + visit(3, second) +
         "{\"n\":1,\"returned\":null}\n{\"end\":\"complete\",\"calls\":3}\n";
}

TEST(TapeCompareTest, IterationsOverAnUnorderedSetCompareAsAMultiset) {
  EXPECT_FALSE(compareTapes(read(twoVisits("a", "b")), read(twoVisits("b", "a"))));
  std::optional<TapeDifference> const difference =
      compareTapes(read(twoVisits("a", "b")), read(twoVisits("a", "c")));
  ASSERT_TRUE(difference);
  EXPECT_THAT(difference->expected, HasSubstr("[\"b\",\"\"]"));
  EXPECT_THAT(difference->actual, HasSubstr("[\"c\",\"\"]"));
}

TEST(TapeReadTest, ATapeThatCannotBeReadIsRefusedWithItsLine) {
  std::string const good = twoVisits("a", "b");
  struct Case {
    char const* name;
    std::string text;
    std::string error;
  };
  Case const cases[] = {
      {"empty", "", "tape:1: the tape is empty"},
      {"another format", "{\"tape\":\"other\",\"version\":2}\n",
       "tape:1: not a tape of format \"vorn-host-tape\" version 2"},
      {"a tape of version 1", "{\"tape\":\"vorn-host-tape\",\"version\":1}\n",
       "tape:1: a tape of version 1, which holds paths as text"},
      {"a tape of a later version", "{\"tape\":\"vorn-host-tape\",\"version\":3}\n",
       "tape:1: a tape of version 3; this replayer reads tapes of format \"vorn-host-tape\" "
       "version 2"},
      {"not JSON", replaced(good, "{\"n\":2,\"returned\":{}}", "{\"n\":2,"), "tape:4: not JSON"},
      {"a call out of order", replaced(good, "{\"n\":3,\"by\"", "{\"n\":4,\"by\""),
       "tape:5: call 4 where call 3 was due"},
      {"an end of another call", replaced(good, "{\"n\":3,\"returned\"", "{\"n\":1,\"returned\""),
       "tape:6: ends call 1, which is not the innermost running"},
      {"cut short", good.substr(0, good.rfind("{\"end\"")),
       "tape:7: the tape has no end record: it was cut short"},
      {"at its size limit",
       replaced(good, "{\"end\":\"complete\",\"calls\":3}",
                "{\"end\":\"size limit\",\"limit\":500,\"calls\":3}"),
       "tape:8: the tape ended at its size limit"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      read(c.text);
      ADD_FAILURE() << "read";
    } catch (TapeError const& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.error));
    }
  }
}

}  // namespace

namespace {

// The tape of `scenario` run on the reference host as the runner runs it,
// with the library's log on the tape.
std::string recordWithLog(Scenario const& scenario) {
  std::ostringstream out;
  TapeWriter writer(out, 1 << 24);
  {
    ScopedLoggerSettings const logging(true, 5, writer.logSink());
    ReferenceHost host(ReferenceHost::Options{false, &writer});
    for (Scenario::Object const& object : scenario.objects) {
      host.addObject(object.path);
      for (Scenario::NamedValue const& parameter : object.parameters)
        host.loadParameter(ParameterPath(object.path, parameter.name), parameter.value);
    }
    auto add = [&host](Scenario::Callback const& callback) {
      host.addCallback(
          std::make_shared<CallbackAgent>(callback.name, callback.patterns, callback.types));
    };
    for (Scenario::Callback const& callback : scenario.callbacks)
      add(callback);
    for (Scenario::Step const& step : scenario.steps) {
      for (std::string const& name : step.removeCallbacks)
        host.removeCallback(name);
      for (Scenario::Callback const& callback : step.addCallbacks)
        add(callback);
      for (Scenario::Parameter const& parameter : step.set)
        host.setParameter(parameter.path, parameter.value);
      for (ParameterPath const& parameter : step.remove)
        host.removeParameter(parameter);
      host.applyChange();
      host.resetPending();
    }
  }
  writer.finish();
  return out.str();
}

// What a step says of the plug-in: its announcements, its pending
// callbacks, and the causes of each callback node's update.
struct Told {
  std::vector<std::string> announced;
  std::vector<std::string> pending;
  std::vector<std::string> causes;
};

Told told(Trace::Step const& step) {
  Told result;
  for (Trace::Event const& event : step.events) {
    if (auto const* announcement = std::get_if<DependencyManager::Announcement>(&event)) {
      result.announced.push_back(std::string(announcement->existing ? "existing " : "new ") +
                                 announcement->info.name());
    }
  }
  result.pending = step.pending;
  for (std::size_t i = 0; i < step.updated.size(); ++i) {
    if (step.updated[i].type() != kCallbackNodeType)
      continue;
    std::string cause = step.updated[i].name() + ":";
    for (Trace::Announced const& announced : step.causes[i].announced) {
      cause += " announced(" + std::string(announced.existing ? "existing" : "new") + ", " +
               announced.object + ", " + std::to_string(static_cast<int>(announced.round)) + ")";
    }
    for (std::string const& parent : step.causes[i].changedParents)
      cause += " below(" + parent + ")";
    result.causes.push_back(cause);
  }
  return result;
}

TEST(TapeTraceTest, ATapeOfTheExampleTellsTheAnnouncementsPendingMarksAndCausesOfTheRunnersTrace) {
  Scenario const scenario =
      loadScenarioFile(VORN_SOURCE_DIR "/examples/plant.json", ScenarioLimits{});
  std::vector<Trace::Step> runner;
  runScenario(
      scenario, 5,
      [&runner](Trace::Step const& step, DependencyGraph const&) { runner.push_back(step); },
      [](DependencyGraph const&) {}, false, ScenarioLimits{}, "plant.json");
  std::vector<Trace::Step> const fromTape = traceOfTape(read(recordWithLog(scenario)), "tape");
  ASSERT_EQ(fromTape.size(), runner.size());
  std::size_t causes = 0;
  for (std::size_t i = 0; i < runner.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    Told const expected = told(runner[i]);
    Told const actual = told(fromTape[i]);
    EXPECT_EQ(actual.announced, expected.announced);
    EXPECT_EQ(actual.pending, expected.pending);
    EXPECT_EQ(actual.causes, expected.causes);
    causes += expected.causes.size();
  }
  // The example's causes hold both kinds, so the equality says something.
  EXPECT_GT(causes, 4u);
}

// Paths as a host builds them, which no text form holds: an empty last
// level, ":" and "/" inside level texts, bytes that are not UTF-8 and a
// rootText. Their tape holds them exactly and replays clean. One change a
// path, so that no change announces a callback for two objects, whose
// order the replay does not yet set aside.
TEST(TapeReplayTest, ATapeOfHostBuiltPathsReplaysClean) {
  std::vector<ObjectPath> const paths = {
      ObjectPath({{"Plant", "p1"}, {"", ""}}, ""),
      ObjectPath({{"Pump:x", ""}}, ""),
      ObjectPath({{"Pump", "x"}}, ""),
      ObjectPath({{"a/b", "c:d/e"}}, ""),
      ObjectPath({{"Valve\xFF", "\xC3"}}, "rooted"),
  };
  Scenario scenario;
  for (ObjectPath const& path : paths)
    scenario.objects.push_back({path, {{"x\xFE", RealParameter(Expression{"1"})}}});
  scenario.callbacks.push_back({"every",
                                {ObjectPath({{"*", ""}}, ""), ObjectPath({}, "Plant"), paths[1]},
                                {"", "Pump:x", "Pump", "a/b", "Valve\xFF"}});
  for (ObjectPath const& path : paths) {
    Scenario::Step step;
    step.set.push_back({ParameterPath(path, "x\xFE"), RealParameter(Expression{"2"})});
    scenario.steps.push_back(step);
  }

  std::string const tape = recordWithLog(scenario);
  EXPECT_THAT(tape, HasSubstr("\"call\":\"INodeListener::nodeChanged\""));
  EXPECT_THAT(tape, HasSubstr("[\"Pump:x\",\"\"]"));
  EXPECT_THAT(tape, HasSubstr("[\"a/b\",\"c:d/e\"]"));
  EXPECT_THAT(tape, HasSubstr("\"rootText\":\"Plant\""));
  EXPECT_THAT(tape, HasSubstr("{\"bytes\":\"56616c7665ff\"}"));
  std::optional<TapeDifference> const difference = replayDifference(tape);
  EXPECT_FALSE(difference) << "at call " << difference->expectedCall << ": expected "
                           << difference->expected << ", actual " << difference->actual;
}

}  // namespace
