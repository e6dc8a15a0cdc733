#ifndef VORN_HOST_UPDATE_STATUS_H_
#define VORN_HOST_UPDATE_STATUS_H_

#include <cstdint>
#include <string>

// The result of updating a dependency node. Code 1 means the update went well.
struct UpdateStatus {
  std::int32_t code;
  std::string message;
};

#endif  // VORN_HOST_UPDATE_STATUS_H_
