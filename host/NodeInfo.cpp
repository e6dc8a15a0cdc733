/*
 * Hands out copies of both texts, so callers hold no reference into the node.
 */
#include "host/NodeInfo.h"

std::string NodeInfo::type() const {
  return type_;
}

std::string NodeInfo::name() const {
  return name_;
}
