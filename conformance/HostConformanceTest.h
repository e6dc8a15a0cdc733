#ifndef VORN_CONFORMANCE_HOST_CONFORMANCE_TEST_H_
#define VORN_CONFORMANCE_HOST_CONFORMANCE_TEST_H_

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "conformance/HostPromise.h"
#include "conformance/hostPromises.h"

// The GoogleTest face of the host conformance kit: one test per promise of
// hostPromises(), named after it, for the host whose adapters a factory
// makes. A host runs the kit with one line in a test file of its own:
//
//   VORN_HOST_CONFORMANCE_TESTS(MyHost, [] { return std::make_unique<MyHostAdapter>(); });
//
// which gives the tests MyHost/MyHostConformance.Holds/<promise name>. A
// failing test says which promise broke and what the host did instead. Each
// check runs in a child process (checkHostPromise()), so a host that
// crashes one fails that test only.
class HostConformanceTest : public testing::TestWithParam<HostPromise> {
 protected:
  // Checks the test's promise on adapters from `makeAdapter`, adding a
  // failure that describes the breach, if any.
  void checkPromise(HostPromise::MakeAdapter const& makeAdapter) const;
};

// The name of the test of one promise.
std::string hostPromiseTestName(testing::TestParamInfo<HostPromise> const& info);

// Prints the promise's name, for GoogleTest's messages.
void PrintTo(HostPromise const& promise, std::ostream* out);

// Defines the conformance tests of host HOST (an identifier) whose adapters
// MAKE_ADAPTER (a HostPromise::MakeAdapter) makes, once per test binary and
// host.
#define VORN_HOST_CONFORMANCE_TESTS(HOST, MAKE_ADAPTER)                                \
  using HOST##Conformance = HostConformanceTest;                                       \
  TEST_P(HOST##Conformance, Holds) {                                                   \
    checkPromise(MAKE_ADAPTER);                                                        \
  }                                                                                    \
  INSTANTIATE_TEST_SUITE_P(HOST, HOST##Conformance, testing::ValuesIn(hostPromises()), \
                           hostPromiseTestName)

#endif  // VORN_CONFORMANCE_HOST_CONFORMANCE_TEST_H_
