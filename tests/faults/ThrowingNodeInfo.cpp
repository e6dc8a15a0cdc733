// The definitions here interpose on the host library's, for the plug-in's
// objects linked into this binary and for the host library alike.
#include "faults/ThrowingNodeInfo.h"

#include <string>
#include <utility>

#include "host/NodeInfo.h"

namespace {

bool gArmed = false;
bool gThrew = false;
std::size_t gThrowAt = 0;
std::size_t gCount = 0;
std::function<void()> gRaise;

void countRead() {
  if (!gArmed || ++gCount != gThrowAt)
    return;
  gArmed = false;
  gThrew = true;
  gRaise();
}

}  // namespace

namespace throwingNodeInfo {

void arm(std::size_t throwAt, std::function<void()> raise) {
  gThrowAt = throwAt;
  gRaise = std::move(raise);
  gCount = 0;
  gThrew = false;
  gArmed = true;
}

std::size_t disarm() {
  gArmed = false;
  return gCount;
}

bool threw() {
  return gThrew;
}

}  // namespace throwingNodeInfo

std::string NodeInfo::type() const {
  countRead();
  return type_;
}

std::string NodeInfo::name() const {
  countRead();
  return name_;
}
