// The replayer's parts: the in-memory host's examples, recorded, replay
// clean; a tape that no longer matches the plug-in is reported at its first
// difference; iterations over unordered sets compare as multisets; a tape
// that cannot be read is refused with its line.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conformance/TapeWriter.h"
#include "formats/TapeOperation.h"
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
#include "tools/scenario/TraceExplain.h"

namespace {

using testing::HasSubstr;

// The tape of the runner's run of the example scenario `name`.
std::string recordExample(std::string const& name) {
  // The path is put together from adjacent string literals, so VORN_SOURCE_DIR must expand to a
  // literal; only `name` is joined at run time.
  Scenario const scenario = loadScenarioFile(VORN_SOURCE_DIR "/examples/" + name, ScenarioLimits{});
  std::ostringstream out;
  TapeWriter writer(out, 1 << 24);
  // The writer is handed over twice, as the recorder and through its log sink, so calls and log
  // lines land on one tape. Both observers are empty because only the tape is wanted here.
  runScenario(
      scenario, 0, [](Trace::Step const&, DependencyGraph const&) {}, [](DependencyGraph const&) {},
      true, ScenarioLimits{}, name, &writer, &writer.logSink());
  // The reader refuses a tape that has no end record, so the writer is finished before its text is
  // taken.
  writer.finish();
  EXPECT_TRUE(writer.ok());
  return out.str();
}

// `name` becomes the prefix of the reader's errors: with the default, an error on the third line
// starts with "tape:3:", which is the form the tests below expect.
Tape read(std::string const& text, char const* name = "tape") {
  std::istringstream in(text);
  return readTape(in, name);
}

// The first difference of the replay of `text` from `text`.
std::optional<TapeDifference> replayDifference(std::string const& text) {
  // The parsed tape plays two parts: it drives the replay, and it is the expected side of the
  // comparison. The replay's own text is read back under the name "replay", so an error in it can
  // be told from one in the input.
  Tape const expected = read(text);
  return compareTapes(expected, read(replayTape(expected, "tape", replayedAgent()), "replay"));
}

// Only the first occurrence is changed, so a `from` that appears more than once edits the earliest
// record that holds it. A `from` that is not found fails the test but returns the text unchanged,
// and the caller runs on.
std::string replaced(std::string text, std::string const& from, std::string const& to) {
  std::string::size_type const at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(TapeReplayTest, TheInMemoryHostsExamplesReplayClean) {
  for (char const* example : {"plant.json", "every-kind.json", "name-collision.json"}) {
    SCOPED_TRACE(example);
    std::string const tape = recordExample(example);
    // Without this guard a tape on which nothing was announced could replay clean and prove
    // nothing about announcements.
    ASSERT_THAT(tape, HasSubstr("INodeListener::nodeChanged"));
    std::optional<TapeDifference> const difference = replayDifference(tape);
    // The message is built only when the check fails, which is exactly when the optional holds a
    // value, so dereferencing it there is valid.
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
  // The edit is made to the tape and not to the plug-in, so the edited text is the expected side
  // and what the plug-in really does is the actual side. In the first case the tape now claims
  // "existing":true while the replay still announces false.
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
    // Calls on a tape are numbered from 1, so a number above 0 means the difference is tied to a
    // real call.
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
    // Reading stands outside the try: the edited tape must still parse as a tape, and only the
    // replay may refuse the value. A TapeError thrown here would escape and fail the test.
    Tape const bad = read(replaced(tape, c.from, c.to));
    try {
      replayTape(bad, "tape", replayedAgent());
      ADD_FAILURE() << "replayed";
    } catch (TapeError const& error) {
      // MatchesRegex must match the whole message, so nothing may stand before "tape:" or after
      // the expected text. The line number is left open because it depends on what the example
      // records.
      EXPECT_THAT(error.what(), testing::MatchesRegex("tape:[0-9]+" + c.error));
    }
  }
}

// A tape of one change of two parameters, whose visits come in the order
// of `first` and `second`.
std::string twoVisits(std::string const& first, std::string const& second) {
  // Each visit gives two lines, the call and its end, both carrying the same number. `type` goes
  // into the JSON unescaped, so it must hold no quotes or backslashes.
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
  // The visit of "a" pairs off on both sides, which leaves "b" against "c"; the report must name
  // those two and not the pair that matches.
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
      {"an operation of no tape",
       replaced(good, "\"call\":\"IModelData::getObject\"", "\"call\":\"IModelData::getObjekt\""),
       "tape:3: \"call\" names no operation of a tape: \"IModelData::getObjekt\""},
      {"a version with a fraction", "{\"tape\":\"vorn-host-tape\",\"version\":2.0}\n",
       "tape:1: not a tape of format \"vorn-host-tape\" version 2"},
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
      {"a call number past any count", replaced(good, "{\"n\":2,\"by\"", "{\"n\":1e44,\"by\""),
       "tape:3: \"n\" is a whole number from 1, not 1e+44"},
      {"a call number with a fraction", replaced(good, "{\"n\":2,\"by\"", "{\"n\":2.0,\"by\""),
       "tape:3: \"n\" is a whole number from 1, not 2.0"},
      {"a negative end", replaced(good, "{\"n\":2,\"returned\"", "{\"n\":-2,\"returned\""),
       "tape:4: \"n\" is a whole number from 1, not -2"},
      {"a count with a fraction", replaced(good, "\"calls\":3}", "\"calls\":1.9}"),
       "tape:8: \"calls\" is a whole number from 0, not 1.9"},
      {"deep arguments",
       replaced(good, "\"args\":{}}",
                "\"args\":{\"x\":" + std::string(70000, '[') + std::string(70000, ']') + "}}"),
       "tape:2: the record nests arrays and objects deeper than 64"},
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
  // This writer gets the same bound as the one in recordExample, but here the host is driven by
  // hand instead of through runScenario.
  TapeWriter writer(out, 1 << 24);
  {
    // The inner block ends the host and then the logger settings before the writer is finished, so
    // nothing they do can follow the end record. The settings are declared first, so they are
    // still in force while the host is built and while it is destroyed.
    ScopedLoggerSettings const logging(true, 5, writer.logSink());
    ReferenceHost host(ReferenceHost::Options{false, &writer});
    for (Scenario::Object const& object : scenario.objects) {
      host.addObject(object.path);
      for (Scenario::NamedValue const& parameter : object.parameters)
        host.loadParameter(ParameterPath(object.path, parameter.name), parameter.value);
    }
    // Callbacks present from the start and those a step adds go through the same lambda, so both
    // kinds are built and registered alike.
    auto add = [&host](Scenario::Callback const& callback) {
      host.addCallback(
          std::make_shared<CallbackAgent>(callback.name, callback.patterns, callback.types));
    };
    for (Scenario::Callback const& callback : scenario.callbacks)
      add(callback);
    // The order within a step matters: callbacks are removed before new ones are added, so a name
    // in both lists is dropped and then registered again. All edits come before applyChange, which
    // makes them one change, and the pending marks are reset only after it.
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
  // Each entry is "existing " or "new " followed by the callback's name, in the order of the
  // step's events.
  std::vector<std::string> announced;
  std::vector<std::string> pending;
  // One line for each updated callback node: its name and a colon, then " announced(new, object,
  // round)" for each announcement and " below(parent)" for each changed parent. A node without
  // causes leaves just "name:".
  std::vector<std::string> causes;
};

// Reduces a step to strings and leaves out the rest, so that two traces can be compared with plain
// equality and a failure prints readable text.
Told told(Trace::Step const& step) {
  Told result;
  for (Trace::Event const& event : step.events) {
    // get_if gives null for the other kinds of event, which are passed over.
    if (auto const* announcement = std::get_if<DependencyManager::Announcement>(&event)) {
      result.announced.push_back(std::string(announcement->existing ? "existing " : "new ") +
                                 announcement->info.name());
    }
  }
  result.pending = step.pending;
  // `updated` and `causes` run in parallel: entry i of one belongs to entry i of the other.
  // Skipping the nodes that are not callbacks therefore has to keep the index and not count
  // separately.
  for (std::size_t i = 0; i < step.updated.size(); ++i) {
    if (step.updated[i].type() != kCallbackNodeType)
      continue;
    std::string cause = step.updated[i].name() + ":";
    for (Trace::Announced const& announced : step.causes[i].announced) {
      // The round is printed as its number, so two announcements that differ only in their round
      // still compare as different.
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
  // The second trace comes from the tape alone: the scenario is recorded afresh with its log, read
  // back and turned into steps of the same type as the runner's.
  std::vector<Trace::Step> fromTape;
  traceOfTape(
      read(recordWithLog(scenario)), "tape",
      [&fromTape](Trace::Step const& step, DependencyGraph const&) { fromTape.push_back(step); });
  // The loop below indexes both vectors by the runner's count, so a different number of steps must
  // end the test here instead of reading past the end.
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
// rootText. Their tape holds them exactly and replays clean: one change a
// path, then one change of them all, which announces the callback for each.
TEST(TapeReplayTest, ATapeOfHostBuiltPathsReplaysClean) {
  // The second and third paths differ only in whether the colon is part of a text or stands
  // between two. 0xFF can appear nowhere in UTF-8 and 0xC3 is a lead byte with nothing after it,
  // so neither text is valid UTF-8.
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
  // The last list holds the first text of the last level of each of the five paths, in their
  // order, so the callback concerns every object. The patterns add a wildcard, a path of no levels
  // with only a rootText, and the path with the colon inside its text.
  scenario.callbacks.push_back({"every",
                                {ObjectPath({{"*", ""}}, ""), ObjectPath({}, "Plant"), paths[1]},
                                {"", "Pump:x", "Pump", "a/b", "Valve\xFF"}});
  // Collects one assignment for each path while the loop makes the single steps, giving six steps
  // in all. The values go from 1 to 2 in a path's own step and to 3 in the last, so each
  // assignment writes a new expression.
  Scenario::Step all;
  for (ObjectPath const& path : paths) {
    Scenario::Step step;
    step.set.push_back({ParameterPath(path, "x\xFE"), RealParameter(Expression{"2"})});
    scenario.steps.push_back(step);
    all.set.push_back({ParameterPath(path, "x\xFE"), RealParameter(Expression{"3"})});
  }
  scenario.steps.push_back(all);

  std::string const tape = recordWithLog(scenario);
  EXPECT_THAT(tape, HasSubstr("\"call\":\"INodeListener::nodeChanged\""));
  EXPECT_THAT(tape, HasSubstr("[\"Pump:x\",\"\"]"));
  EXPECT_THAT(tape, HasSubstr("[\"a/b\",\"c:d/e\"]"));
  EXPECT_THAT(tape, HasSubstr("\"rootText\":\"Plant\""));
  // A text that is not UTF-8 is on the tape as its bytes in hexadecimal: 56 61 6c 76 65 are the
  // letters of Valve and ff is the byte after them.
  EXPECT_THAT(tape, HasSubstr("{\"bytes\":\"56616c7665ff\"}"));
  std::optional<TapeDifference> const difference = replayDifference(tape);
  EXPECT_FALSE(difference) << "at call " << difference->expectedCall << ": expected "
                           << difference->expected << ", actual " << difference->actual;
}

}  // namespace

namespace {

// The text of a tape, built record by record: calls numbered in order and
// ended innermost first.
class TapeText {
 public:
  // The header is taken from a real TapeWriter, whose constructor has already written it, so these
  // tapes keep the header the reader asks for. The writer is never finished before the text is
  // taken; end() adds the end record by hand.
  TapeText() {
    std::ostringstream first;
    TapeWriter writer(first, 1 << 10);
    text_ = first.str();
  }

  // The number is raised before use, so the first call is 1. `arguments` is pasted in as it is and
  // must be a complete JSON value. Returning the object lets a call and its end be chained.
  TapeText& call(char const* by, std::string const& operation, std::string const& arguments) {
    open_.push_back(++calls_);
    text_ += "{\"n\":" + std::to_string(calls_) + ",\"by\":\"" + by + "\",\"call\":\"" + operation +
             "\",\"args\":" + arguments + "}\n";
    return *this;
  }
  // Ends the innermost open call, so at least one call must be open. Calls begun before this one
  // are still open and can only be ended after it.
  TapeText& returns(std::string const& result = "null") {
    text_ += "{\"n\":" + std::to_string(open_.back()) + ",\"returned\":" + result + "}\n";
    open_.pop_back();
    return *this;
  }
  // The line is not escaped, so it must hold no quotes, backslashes or control characters.
  TapeText& log(std::string const& line) {
    text_ += "{\"log\":\"" + line + "\"}\n";
    return *this;
  }
  // One iteration of the round of the existing callbacks: the object's log
  // line, the pool's answer for its type and one announcement of each of
  // `announced` (a name and its flag).
  TapeText& existingRound(std::string const& object,
                          std::vector<std::pair<std::string, bool>> const& announced) {
    log("In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes for: " +
        object);
    // The pool's answer is built from the same list as the announcements, so the two agree in
    // names and order: c and d give ["c","d"], and an empty list gives [].
    std::string names;
    for (auto const& [name, existing] : announced)
      names += (names.empty() ? "\"" : ",\"") + name + "\"";
    call("plugin", "CallbackPool::getCallbackNamesWithAspect", "{\"aspect\":\"Pump\"}")
        .returns("[" + names + "]");
    for (auto const& [name, existing] : announced) {
      call("plugin", "INodeListener::nodeChanged",
           std::string("{\"existing\":") + (existing ? "true" : "false") +
               ",\"node\":{\"name\":\"" + name + "\",\"type\":\"CBCK\"}}")
          .returns();
    }
    return *this;
  }
  // Leaves the text unchanged and returns a copy with the end record, whose count is the number of
  // calls begun. Each call should have been ended by then, since no ends are added here.
  std::string end() const {
    return text_ + "{\"end\":\"complete\",\"calls\":" + std::to_string(calls_) + "}\n";
  }

 private:
  std::string text_;
  // The numbers of the calls begun and not yet ended, innermost last.
  std::vector<std::size_t> open_;
  // The number of the latest call, which is also the total for the end record.
  std::size_t calls_ = 0;
};

using Announced = std::vector<std::pair<std::string, bool>>;

// A tape of one execute whose round of the existing callbacks goes over
// `objects` in order, each with its announcements.
std::string oneRound(std::vector<std::pair<std::string, Announced>> const& objects) {
  // The execute is call 1. Each object then takes one call for the pool's question and one for
  // each announcement: with two callbacks the first object has calls 2 to 4 and the second 5 to 7.
  TapeText tape;
  tape.call("host", "IModelAgent::execute", "{}");
  for (auto const& [object, announced] : objects)
    tape.existingRound(object, announced);
  return tape.returns().end();
}

TEST(TapeCompareTest, AnotherOrderOfTheObjectsOfARoundIsNoDifferenceWhateverTheFlagsItMoves) {
  // The first object of a round announces a callback as new, the second as
  // existing, whichever object comes first.
  std::string const tape = oneRound({{"/P:a", {{"c", false}}}, {"/P:b", {{"c", true}}}});
  EXPECT_FALSE(compareTapes(read(tape),
                            read(oneRound({{"/P:b", {{"c", false}}}, {"/P:a", {{"c", true}}}}))));

  // What the host does inside an announcement goes with it: here it fetches
  // the node when it hears of it first.
  auto fetching = [](char const* first, char const* second) {
    TapeText text;
    text.call("host", "IModelAgent::execute", "{}");
    for (char const* object : {first, second}) {
      // This compares pointers, not texts. The loop's values are `first` and `second` themselves,
      // so the first pass matches, provided the caller gives two different strings.
      bool const isFirst = object == first;
      text.log(
              "In CallbackDependencyAgent::notifyChangesForExistingCallbacks, notifying changes "
              "for: " +
              std::string(object))
          .call("plugin", "CallbackPool::getCallbackNamesWithAspect", "{\"aspect\":\"Pump\"}")
          .returns("[\"c\"]")
          .call("plugin", "INodeListener::nodeChanged",
                std::string("{\"existing\":") + (isFirst ? "false" : "true") +
                    ",\"node\":{\"name\":\"c\",\"type\":\"CBCK\"}}");
      if (isFirst) {
        // Made before the announcement is ended, so on the tape this host call lies inside the
        // plug-in's nodeChanged and has to move with it when the objects change places.
        text.call("host", "IUpdateableObjectSource::createUpdateableObject",
                  "{\"node\":{\"name\":\"c\",\"type\":\"CBCK\"}}")
            .returns("true");
      }
      text.returns();
    }
    return text.returns().end();
  };
  EXPECT_FALSE(compareTapes(read(fetching("/P:a", "/P:b")), read(fetching("/P:b", "/P:a"))));
}

TEST(TapeCompareTest, WhatAHostObservesOfARoundIsReportedWithItsStepObjectAndCall) {
  std::string const tape =
      oneRound({{"/P:a", {{"c", false}, {"d", false}}}, {"/P:b", {{"c", true}, {"d", true}}}});
  struct Case {
    char const* name;
    std::string replay;
    std::size_t call;  // on the tape
    char const* object;
    char const* expected;
    char const* actual;
    std::size_t further;
  };
  // The expected numbers are the tape's, not the replay's. In the first case c is announced with
  // the flags swapped, first seen at call 3. In the second, /P:b coming first is no difference in
  // itself; /P:a is matched by object and its question is call 2 on the tape, though call 5 in the
  // replay. In the third, the question for /P:b is call 5.
  Case const cases[] = {
      {"a node's flags in another order",
       oneRound({{"/P:a", {{"c", true}, {"d", false}}}, {"/P:b", {{"c", false}, {"d", true}}}}), 3,
       "/P:a", "{\"existing\":false,\"node\":{\"name\":\"c\"",
       "{\"existing\":true,\"node\":{\"name\":\"c\"", 0},
      {"an object's callbacks in another order",
       oneRound({{"/P:b", {{"c", false}, {"d", false}}}, {"/P:a", {{"d", true}, {"c", true}}}}), 2,
       "/P:a", "call returns [\"c\",\"d\"]", "call returns [\"d\",\"c\"]", 2},
      {"an announcement left out",
       oneRound({{"/P:a", {{"c", false}, {"d", false}}}, {"/P:b", {{"c", true}}}}), 5, "/P:b",
       "call returns [\"c\",\"d\"]", "call returns [\"c\"]", 4},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<TapeDifference> const difference = compareTapes(read(tape), read(c.replay));
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->expectedCall, c.call);
    // The tape has a single execute, which is both the first step and call 1.
    EXPECT_EQ(difference->step, 1u);
    EXPECT_EQ(difference->stepCall, 1u);
    EXPECT_EQ(difference->round, "the round of the existing callbacks");
    EXPECT_EQ(difference->object, c.object);
    EXPECT_THAT(difference->expected, HasSubstr(c.expected));
    EXPECT_THAT(difference->actual, HasSubstr(c.actual));
    EXPECT_EQ(difference->further, c.further);
    // The report is checked as well as the fields, since it is the text a user sees. The space
    // after the number keeps "call 3" from matching a longer number such as 30.
    std::string const report = differenceReport(*difference, "t.tape");
    EXPECT_THAT(report, HasSubstr("t.tape: the plug-in differs from the tape at call " +
                                  std::to_string(c.call) + " "));
    EXPECT_THAT(report, HasSubstr("in step 1 (the IModelAgent::execute of call 1), in the round "
                                  "of the existing callbacks, object " +
                                  std::string(c.object) + "\n"));
  }
}

TEST(TapeCompareTest, ParentDiscoverysVisitsCompareInOrder) {
  // Outside an execute the same visits in another order are a difference.
  auto visits = [](char const* first, char const* second) {
    // The visits sit inside findParents, not inside an execute as in twoVisits, so their order
    // counts. findParents is call 1 and the visits are calls 2 and 3.
    TapeText tape;
    tape.call("host", "IUpdateable::findParents", "{\"node\":{\"name\":\"c\",\"type\":\"CBCK\"}}");
    for (char const* path : {first, second})
      tape.call("plugin", "IModelData::getObject", std::string("{\"path\":\"") + path + "\"}")
          .returns("{}");
    return tape.returns("[]").end();
  };
  EXPECT_FALSE(compareTapes(read(visits("/a", "/b")), read(visits("/a", "/b"))));
  std::optional<TapeDifference> const difference =
      compareTapes(read(visits("/a", "/b")), read(visits("/b", "/a")));
  ASSERT_TRUE(difference);
  // With the visits swapped, the very first one already differs, so call 2 is named. No execute
  // has begun, which the difference gives as step 0 and the report words as "before the first
  // step".
  EXPECT_EQ(difference->expectedCall, 2u);
  EXPECT_EQ(difference->step, 0u);
  EXPECT_EQ(difference->round, "the host's IUpdateable::findParents of CBCK c");
  EXPECT_THAT(differenceReport(*difference, "t"),
              HasSubstr("before the first step, in the host's IUpdateable::findParents of CBCK c\n"));
}

TEST(TapeReadTest, CallsNestedDeeperThanTheLimitAreRefused) {
  // Both sides of the boundary are tried: a tape nested exactly to the limit is read, and one call
  // more is refused.
  for (std::size_t const depth : {kTapeCallDepthLimit, kTapeCallDepthLimit + 1}) {
    SCOPED_TRACE(depth);
    TapeText tape;
    for (std::size_t i = 0; i < depth; ++i)
      tape.call(i % 2 ? "plugin" : "host", "IUpdateable::update", "{}");
    for (std::size_t i = 0; i < depth; ++i)
      tape.returns();
    if (depth == kTapeCallDepthLimit) {
      // Each call gives two events, its start and its end; the header and the end record are not
      // among them.
      EXPECT_EQ(read(tape.end()).events.size(), 2 * depth);
      continue;
    }
    try {
      read(tape.end());
      ADD_FAILURE() << "read";
    } catch (TapeError const& error) {
      EXPECT_THAT(error.what(),
                  HasSubstr(":" + std::to_string(depth + 1) + ": calls nest deeper than " +
                            std::to_string(kTapeCallDepthLimit)));
    }
  }
}

// What --explain keeps of each step of `steps`, as the changed parameters
// it shows.
std::vector<std::vector<std::string>> explained(
    std::vector<std::pair<Trace::Step, DependencyGraph>> const& steps, std::string const& name) {
  // One TraceExplain is given the steps in order, and the result has one entry for each step,
  // empty where nothing is shown. Two runs can thus be compared step by step.
  TraceExplain explain(name);
  std::vector<std::vector<std::string>> changed;
  for (auto const& [step, graph] : steps)
    changed.push_back(explain.step(step, graph).changed);
  return changed;
}

TEST(TapeTraceTest, ExplainingACallbackOfATapeShowsTheChangedParentsTheRunnerShows) {
  Scenario const scenario =
      loadScenarioFile(VORN_SOURCE_DIR "/examples/plant.json", ScenarioLimits{});
  // Steps and graphs are stored as copies, because they are explained once for each callback after
  // the run is over, when the references given to the observer can no longer be relied on.
  std::vector<std::pair<Trace::Step, DependencyGraph>> runner;
  runScenario(
      scenario, 0,
      [&runner](Trace::Step const& step, DependencyGraph const& graph) {
        runner.emplace_back(step, graph);
      },
      [](DependencyGraph const&) {}, false, ScenarioLimits{}, "plant.json");
  std::vector<std::pair<Trace::Step, DependencyGraph>> fromTape;
  traceOfTape(read(recordWithLog(scenario)), "tape",
              [&fromTape](Trace::Step const& step, DependencyGraph const& graph) {
                fromTape.emplace_back(step, graph);
              });
  // onPumps is left out: the host drops its node from the graph when the
  // callback goes, which no call on the tape shows.
  for (char const* callback : {"tankBalance", "logPumps"}) {
    SCOPED_TRACE(callback);
    std::vector<std::vector<std::string>> const expected = explained(runner, callback);
    EXPECT_EQ(explained(fromTape, callback), expected);
    // Some step shows a changed parent, so the equality says something.
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                            [](std::vector<std::string> const& step) { return !step.empty(); }));
  }
}

}  // namespace

namespace {

// What the command `command` prints, standard error included, and its exit
// status.
std::pair<std::string, int> runCommand(std::string const& command) {
  std::string output;
  // popen hands the text to a shell, so spaces and special characters in a path would need quoting
  // by the caller. The redirection is added at the end and puts standard error into the same pipe.
  FILE* const pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe)
    return {"cannot run " + command, -1};
  char buffer[4096];
  // fread may return less than a full buffer, and 0 ends the loop. Appending by count keeps zero
  // bytes that a C string would stop at.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) != 0;)
    output.append(buffer, got);
  // pclose waits for the command and returns a wait status, not the exit code. The code can be
  // taken out only after a normal exit; a command ended by a signal gives -1, as does a pipe that
  // could not be opened.
  int const status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

namespace {

// The root named with two rootTexts: remembered as "Root", changed as "".
// Equal paths to the model, but of two types: the plug-in asks the existing
// callbacks of the change under the change's own rootText. A plug-in that
// lets the remembered copy stand in asks under "Root", which the replay
// reports at that question.
TEST(PlantedChangeTest, ARememberedRootStandingInForTheChangesOwnIsReportedAtThePoolsQuestion) {
  ObjectPath const stored({}, "Root");
  ObjectPath const renamed({}, "");
  Scenario scenario;
  scenario.objects.push_back({stored, {{"x", RealParameter(1.0)}}});
  // Each of the two rootTexts has a callback of its own, so the pool is asked about a type that
  // some callback names whichever text is used.
  scenario.callbacks.push_back({"rootcb", {}, {"Root"}});
  scenario.callbacks.push_back({"anon", {}, {""}});
  // The first step changes the root under its remembered name and the second under the other, so
  // only the second can show which of the two the plug-in asks with.
  for (ObjectPath const& path : {stored, renamed}) {
    Scenario::Step step;
    step.set.push_back({ParameterPath(path, "x"), RealParameter(Expression{"1 + 1"})});
    scenario.steps.push_back(step);
  }
  std::string const tape = recordWithLog(scenario);
  // The recording must hold the question under the change's own rootText; otherwise the comparison
  // with the planted replayer below would have nothing to differ from.
  ASSERT_THAT(tape, HasSubstr("\"aspect\":\"\""));
  std::optional<TapeDifference> const clean = replayDifference(tape);
  EXPECT_FALSE(clean) << clean->expected << " / " << clean->actual;

  // The call the planted plug-in first makes otherwise: the pool's question
  // for the existing callbacks in the second step.
  Tape const recorded = read(tape);
  // Counts the executes passed so far. Once it is 2, the first question to the pool is the one
  // looked for, and its number is taken from the tape so that the test does not depend on how many
  // calls come before.
  std::size_t executes = 0;
  // Stays 0 when no such question is found; as calls are numbered from 1, that cannot be mistaken
  // for one.
  std::size_t asked = 0;
  for (Tape::Event const& event : recorded.events) {
    if (event.kind != Tape::Event::Kind::kCall)
      continue;
    executes += event.operation == tapeOperationName(TapeOperation::kExecute);
    if (executes == 2 &&
        event.operation == tapeOperationName(TapeOperation::kGetCallbackNamesWithAspect)) {
      asked = event.call;
      break;
    }
  }
  ASSERT_NE(asked, 0u);
  // The process id keeps test processes running at the same time from writing to each other's
  // file.
  std::string const file =
      testing::TempDir() + "roottext-" + std::to_string(getpid()) + ".tape";
  {
    // The inner block closes the file, and so flushes it, before the replayer opens it. Binary
    // mode keeps the bytes as recorded.
    std::ofstream out(file, std::ios::binary);
    out << tape;
  }
  // The planted plug-in is in a program of its own, so it is run as a command and judged by its
  // output and exit status. The macro must expand to a string literal for the join to compile.
  auto const [report, status] = runCommand(VORN_PLANTED_ROOTTEXT_REPLAYER " " + file);
  // The file goes as soon as the command is done, before the checks, so it is not left behind when
  // they fail.
  std::remove(file.c_str());
  // Exit status 1 goes with a reported difference; the whole report is shown if the status is
  // another, for example -1 when the command could not be run.
  EXPECT_EQ(status, 1) << report;
  EXPECT_THAT(report, HasSubstr("differs from the tape at call " + std::to_string(asked) + " "));
  EXPECT_THAT(report, HasSubstr("in step 2 ("));
  EXPECT_THAT(report, HasSubstr("in the round of the existing callbacks"));
  // The two sides must differ in the aspect alone: the same operation, called by the plug-in both
  // times.
  EXPECT_THAT(report, HasSubstr("expected: plugin calls "
                                "\"CallbackPool::getCallbackNamesWithAspect\" {\"aspect\":\"\"}"));
  EXPECT_THAT(report,
              HasSubstr("actual:   plugin calls "
                        "\"CallbackPool::getCallbackNamesWithAspect\" {\"aspect\":\"Root\"}"));
}

}  // namespace
