/*
 * Turns a breach text from checkHostPromise() into a non-fatal GoogleTest failure, and labels the
 * tests and GoogleTest's messages with the promise's name.
 */
#include "conformance/HostConformanceTest.h"

#include "conformance/hostPromises.h"

void HostConformanceTest::checkPromise(HostPromise::MakeAdapter const& makeAdapter) const {
  std::string const breach = checkHostPromise(GetParam(), makeAdapter);
  if (!breach.empty())
    ADD_FAILURE() << breach;
}

std::string hostPromiseTestName(testing::TestParamInfo<HostPromise> const& info) {
  return info.param.name;
}

void PrintTo(HostPromise const& promise, std::ostream* out) {
  *out << promise.name;
}
