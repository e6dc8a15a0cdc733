#include "host/Logger.h"
#include "inmemory/ScopedLoggerSettings.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/ObjectPathOutput.h"
#include "model/ObjectPath.h"

namespace {

using kernel::logging::Logger;

// Captures the sink and restores the logger's shared state after each test.
class LoggerTest : public ::testing::Test {
 protected:
  std::ostringstream sink_;
  // Declared after sink_ because it is given that stream; it is also destroyed first, while the
  // stream still exists.
  ScopedLoggerSettings settings_{false, 0, sink_};
};

struct GuardCase {
  bool initialized;
  int verbosity;
  int level;
  bool on;
};

TEST_F(LoggerTest, GuardDecidesOverTheMessageAndTheSink) {
  std::vector<GuardCase> const cases = {
      {false, 5, 5, false}, {false, 9, 1, false}, {true, 0, 5, false}, {true, 4, 5, false},
      {true, 5, 5, true},   {true, 6, 5, true},   {true, 0, 0, false}, {true, 1, 0, true},
  };
  for (GuardCase const& c : cases) {
    SCOPED_TRACE("initialized " + std::to_string(c.initialized) + ", verbosity " +
                 std::to_string(c.verbosity) + ", level " + std::to_string(c.level));
    Logger::s_initialized = c.initialized;
    Logger::s_verbosity = c.verbosity;
    sink_.str("");
    {
      Logger logger(c.level);
      logger << "Changed object: " << ObjectPath("/Plant:p1/Pump:main") << std::endl;
      EXPECT_EQ(logger.enabled(), c.on);
      // With logging off the stream drops the unguarded insertions too.
      EXPECT_EQ(logger.text(), c.on ? "Changed object: /Plant:p1/Pump:main\n" : "");
      EXPECT_EQ(sink_.str(), "");
    }
    EXPECT_EQ(sink_.str(), c.on ? "Changed object: /Plant:p1/Pump:main\n" : "");
  }
}

TEST_F(LoggerTest, GuardedInsertionReturnsTheLoggersOwnStream) {
  for (bool const on : {false, true}) {
    SCOPED_TRACE(on ? "logging on" : "logging off");
    Logger::s_initialized = on;
    Logger::s_verbosity = 5;
    Logger logger(5);
    std::ostream& first = logger << "kept ";
    std::ostream& second = logger << 42;
    EXPECT_EQ(&first, &second);
    first << ObjectPath("/") << std::endl;
    EXPECT_EQ(logger.text(), on ? "kept 42/\n" : "");
  }
}

// A logger made with logging off drops its statement whole, even when
// logging is turned on before it ends; the next logger starts afresh.
TEST_F(LoggerTest, AStatementBegunWithLoggingOffReachesNothing) {
  Logger::s_initialized = true;
  Logger::s_verbosity = 4;
  {
    Logger logger(5);
    logger << "dropped " << ObjectPath("/Plant:p1") << std::endl;
    Logger::s_verbosity = 5;
    logger << "still dropped" << std::endl;
    EXPECT_EQ(logger.text(), "");
  }
  EXPECT_EQ(sink_.str(), "");
  Logger(5) << "written " << ObjectPath("/Plant:p1") << std::endl;
  EXPECT_EQ(sink_.str(), "written /Plant:p1\n");
}

TEST_F(LoggerTest, EachStatementWritesItsWholeLine) {
  Logger::s_initialized = true;
  Logger::s_verbosity = 5;
  Logger(5) << "first" << std::endl;
  Logger(5) << "root: " << ObjectPath("/") << std::endl;
  Logger(6) << "too detailed" << std::endl;
  EXPECT_EQ(sink_.str(), "first\nroot: /\n");
}

// Loggers reuse their streams: what one statement leaves in its stream
// (text, format, a failed state) reaches no later logger, and a logger made
// while another lives writes to a stream of its own.
TEST_F(LoggerTest, EachLoggerStartsWithAnEmptyStreamInItsFirstFormat) {
  Logger::s_initialized = true;
  Logger::s_verbosity = 5;
  // Width 6 pads the four characters of 0xff to "**0xff", and precision 2 turns 3.14159 into 3.1.
  // None of this may show in the "plain" line.
  Logger(5) << "hex " << std::hex << std::showbase << std::setprecision(2) << std::setfill('*')
            << std::setw(6) << 255 << ' ' << 3.14159 << std::endl;
  {
    Logger broken(5);
    (broken << "broken ").setstate(std::ios_base::failbit);
  }
  Logger(5) << "plain " << std::setw(4) << 255 << ' ' << 3.14159 << std::endl;
  {
    Logger outer(5);
    // The outer logger starts first but is destroyed last, so its line follows "inner" in the
    // sink.
    outer << "outer ";
    Logger(5) << "inner" << std::endl;
    outer << "line" << std::endl;
    EXPECT_EQ(outer.text(), "outer line\n");
  }
  EXPECT_EQ(sink_.str(), "hex **0xff 3.1\nbroken plain  255 3.14159\ninner\nouter line\n");
}

// Uses no fixture, so the sink is not redirected here.
TEST(LoggerSinkTest, DefaultSinkIsClog) {
  EXPECT_EQ(&Logger::sink(), &std::clog);
}

}  // namespace
