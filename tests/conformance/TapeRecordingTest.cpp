// Recording through the decorators: the plug-in does the same with a
// recorder on, the tape holds every call in order, each ended once and
// nested in the call it came in, with the library's log lines, and the
// tape stays within its limit, ending with a record that says so.
#include <cstddef>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conformance/CheckingPool.h"
#include "conformance/HostCallMonitor.h"
#include "conformance/TapeWriter.h"
#include "inmemory/ReferenceHost.h"
#include "model/Expression.h"
#include "model/IntegerParameter.h"
#include "model/LogicalListParameter.h"
#include "model/LogicalParameter.h"
#include "model/PlainText.h"
#include "model/RealParameter.h"
#include "model/StringParameter.h"
#include "inmemory/ScopedLoggerSettings.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

// The decorators write this path as its levels, [["Plant","p1"],["Pump","main"]], which is the
// form the expected tape lines below spell out.
ObjectPath const kMain("/Plant:p1/Pump:main");
ParameterPath const kSpeed(kMain, "speed");

// Splits at newlines. A newline at the very end adds no empty entry, so for a tape whose last
// record is ended by a newline, back() is that record; empty text gives an empty vector.
std::vector<std::string> lines(std::string const& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    result.push_back(line);
  return result;
}

// Two changes of the main pump's speed on a reference host with `options`;
// the pending callbacks after each.
std::vector<std::vector<std::string>> run(ReferenceHost::Options const& options) {
  // Each run builds its own host, so nothing carries over and two runs can be compared entry by
  // entry.
  ReferenceHost host(options);
  host.addObject(kMain);
  host.addCallback(std::make_shared<CallbackAgent>(
      "pumps", std::vector<ObjectPath>{ObjectPath("/*:Plant/*:Pump")},
      std::vector<std::string>{"Pump"}));
  std::vector<std::vector<std::string>> pending;
  // The first change gives speed an expression and the second puts a plain number in its place, so
  // the runs cover an expression both appearing and going away.
  for (ParameterValue const& value :
       {ParameterValue(RealParameter(Expression{"v"})), ParameterValue(RealParameter(2.0))}) {
    host.setParameter(kSpeed, value);
    host.applyChange();
    pending.push_back(host.pendingCallbacks());
    // Read first, then reset: without the reset, a callback left pending by the first change would
    // also show up in the second entry.
    host.resetPending();
  }
  return pending;
}

// Checks that every call line is ended by exactly one later line, the
// calls nested in the order they started; returns the number of calls.
std::size_t checkNesting(std::vector<std::string> const& tape) {
  // The header, the log lines and the final end record match neither pattern, so the loop passes
  // over them.
  std::regex const call(R"re(^\{"n":(\d+),"by":"(host|plugin)","call":"[^"]+","args":\{.*\}\}$)re");
  std::regex const end(R"re(^\{"n":(\d+),"(returned|threw)":.*\}$)re");
  std::vector<std::size_t> open;
  std::size_t calls = 0;
  for (std::string const& line : tape) {
    std::smatch match;
    if (std::regex_match(line, match, call)) {
      // Calls must be numbered 1, 2, 3 and so on without gaps, in the order they appear on the
      // tape.
      EXPECT_EQ(std::stoul(match[1]), ++calls) << line;
      open.push_back(calls);
    } else if (std::regex_match(line, match, end)) {
      EXPECT_FALSE(open.empty()) << line;
      // The expectation above does not stop the function, and back() on an empty vector is
      // undefined, so a stray end is reported and skipped.
      if (open.empty())
        continue;
      // An end must belong to the innermost open call. With calls 1 and 2 open, the ends must come
      // as 2, then 1; the other way round fails here.
      EXPECT_EQ(std::stoul(match[1]), open.back()) << line;
      open.pop_back();
    }
  }
  EXPECT_TRUE(open.empty()) << open.size() << " calls never ended";
  return calls;
}

TEST(TapeRecordingTest, ThePlugInDoesTheSameWhileRecordedAndTheTapeHoldsEveryCallInOrder) {
  std::ostringstream out;
  std::vector<std::vector<std::string>> recorded;
  {
    TapeWriter writer(out, 1 << 20);
    // Declared after the writer and so destroyed before it: the writer whose sink is lent here
    // outlives these settings.
    ScopedLoggerSettings const logging(true, 5, writer.logSink());
    recorded = run(ReferenceHost::Options{true, &writer});
    // run() has destroyed its host by now, so calls made during the host's teardown still come
    // before the end record.
    writer.finish();
    EXPECT_TRUE(writer.ok());
  }
  EXPECT_EQ(recorded, run(ReferenceHost::Options{}));
  std::vector<std::string> const tape = lines(out.str());
  // Stops the test here if the tape is too short, since front() and back() below need lines to
  // read.
  ASSERT_GT(tape.size(), 2u);
  EXPECT_EQ(tape.front(), "{\"tape\":\"vorn-host-tape\",\"version\":2}");
  std::size_t const calls = checkNesting(tape);
  EXPECT_EQ(tape.back(), "{\"end\":\"complete\",\"calls\":" + std::to_string(calls) + "}");
  // What a reader of the tape looks for, as the decorators word it.
  EXPECT_THAT(tape, Contains("{\"n\":1,\"by\":\"plugin\",\"call\":"
                             "\"DependencyManager::registerObjectSource\",\"args\":"
                             "{\"nodeType\":\"CBCK\"}}"));
  // Matched by substring because the call's number is left open; only the very first call above is
  // pinned to its number.
  EXPECT_THAT(tape, Contains(HasSubstr("\"call\":\"INodeListener::nodeChanged\",\"args\":"
                                       "{\"existing\":false,\"node\":{\"name\":\"pumps\","
                                       "\"type\":\"CBCK\"}}}")));
  EXPECT_THAT(tape, Contains(HasSubstr("\"call\":\"IApplyable::apply\",\"args\":{\"entry\":"
                                       "{\"parameters\":[{\"kind\":\"Real\",\"name\":"
                                       "\"speed\",\"value\":{\"expression\":\"v\"}}],"
                                       "\"path\":{\"levels\":[[\"Plant\",\"p1\"],"
                                       "[\"Pump\",\"main\"]]}}}}")));
  EXPECT_THAT(tape, Contains(HasSubstr("\"call\":\"CallbackAgent::setPending\",\"args\":"
                                       "{\"callback\":\"pumps\"}}")));
  EXPECT_THAT(tape, Contains(HasSubstr("\"returned\":[{\"object\":{\"levels\":"
                                       "[[\"Plant\",\"p1\"],[\"Pump\",\"main\"]]},"
                                       "\"parameter\":\"speed\"}]")));
  EXPECT_THAT(tape, Contains("{\"log\":\"CallbackDependencyAgent::doExecute\"}"));
  EXPECT_THAT(tape, Contains("{\"log\":\"In CallbackDependencyAgent::notifyChangesForNewCallbacks, "
                             "notifying changes for: /Plant:p1/Pump:main\"}"));
}

TEST(TapeRecordingTest, ATapeStopsAtItsLimitWithAnEndRecordThatSaysSo) {
  std::ostringstream whole;
  {
    TapeWriter writer(whole, 1 << 20);
    run(ReferenceHost::Options{false, &writer});
    writer.finish();
  }
  // One limit cuts the tape soon after its header, which takes 38 bytes with its newline; the
  // other cuts it midway.
  for (std::size_t const limit : {std::size_t{200}, whole.str().size() / 2}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    std::ostringstream out;
    TapeWriter writer(out, limit);
    EXPECT_EQ(run(ReferenceHost::Options{false, &writer}), run(ReferenceHost::Options{}));
    // Asked before finish(), so it is the limit that ended the tape. The last line must still be
    // the size limit record after finish() has run.
    EXPECT_TRUE(writer.ended());
    writer.finish();
    std::vector<std::string> const tape = lines(out.str());
    ASSERT_FALSE(tape.empty());
    std::smatch match;
    ASSERT_TRUE(
        std::regex_match(tape.back(), match,
                         std::regex(R"re(^\{"end":"size limit","limit":(\d+),"calls":\d+\}$)re")))
        << tape.back();
    EXPECT_EQ(std::stoul(match[1]), limit);
    // Everything ahead of the end record; the 1 is that record's newline. Only this part is held
    // to the limit, so the end record itself may go past it.
    std::size_t const before = out.str().size() - tape.back().size() - 1;
    EXPECT_LE(before, limit);
    // The lines before the end are the whole tape's, cut.
    EXPECT_EQ(whole.str().compare(0, before, out.str(), 0, before), 0);
  }
}

// A pool whose answer for the callbacks of an aspect fails.
class FailingPool : public CallbackPool {
 public:
  // Throws on every call, so the decorator wrapped around this pool has an exception to record and
  // no result.
  std::vector<std::string> getCallbackNamesWithAspect(ModelAspect const&) const override {
    throw std::runtime_error("pool offline");
  }
};

TEST(TapeRecordingTest, AnExceptionIsRecordedAsTheCallsEndAndPassesOn) {
  std::ostringstream out;
  TapeWriter writer(out, 1 << 20);
  HostCallMonitor monitor(HostCallMonitor::Options{false, &writer});
  FailingPool failing;
  CheckingPool pool(failing, monitor);
  EXPECT_THROW(pool.getCallbackNamesWithAspect(ModelAspect("Pump")), std::runtime_error);
  // The text is compared whole: the throw ends call 1 under the same number and carries the
  // exception's message. No end record follows, as finish() is not called.
  EXPECT_EQ(out.str(),
            "{\"tape\":\"vorn-host-tape\",\"version\":2}\n"
            "{\"n\":1,\"by\":\"plugin\",\"call\":\"CallbackPool::getCallbackNamesWithAspect\","
            "\"args\":{\"aspect\":\"Pump\"}}\n"
            "{\"n\":1,\"threw\":\"pool offline\"}\n");
}

TEST(TapeRecordingTest, AFailedWriteStopsTheTape) {
  std::ostringstream out;
  TapeWriter writer(out, 1 << 20);
  EXPECT_TRUE(writer.ok());
  // With badbit set, every later write to the stream fails. The check before it shows that the
  // writer was still fine until then.
  out.setstate(std::ios::badbit);
  // No call 1 was ever started; any record will do here, as its only purpose is to make the writer
  // write.
  writer.returned(1, "null");
  EXPECT_FALSE(writer.ok());
  writer.finish();
  // The failure sticks: finishing the tape does not turn ok() back to true.
  EXPECT_FALSE(writer.ok());
}

}  // namespace
