#ifndef VORN_TESTS_FAULTS_THROWING_NODE_INFO_H_
#define VORN_TESTS_FAULTS_THROWING_NODE_INFO_H_

#include <cstddef>
#include <functional>

// Control of this test binary's own NodeInfo::type() and NodeInfo::name(),
// which take the place of the host library's: once armed, the `throwAt`-th
// read of either (counted from arm()) calls `raise`, which throws, and the
// readers disarm. Not thread-safe.
namespace throwingNodeInfo {

void arm(std::size_t throwAt, std::function<void()> raise);

// Stops counting; returns how many reads were made while armed.
std::size_t disarm();

// Whether a read threw since the last arm().
bool threw();

}  // namespace throwingNodeInfo

#endif  // VORN_TESTS_FAULTS_THROWING_NODE_INFO_H_
