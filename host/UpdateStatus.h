#ifndef VORN_HOST_UPDATE_STATUS_H_
#define VORN_HOST_UPDATE_STATUS_H_

#include <cstdint>
#include <string>

/// The code of an update that went well.
inline constexpr std::int32_t kUpdateSucceeded = 1;

/// The result of updating a dependency node: kUpdateSucceeded, or another
/// code with a message.
struct UpdateStatus {
  std::int32_t code;
  std::string message;
};

#endif  // VORN_HOST_UPDATE_STATUS_H_
