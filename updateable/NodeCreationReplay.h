#ifndef VORN_UPDATEABLE_NODE_CREATION_REPLAY_H_
#define VORN_UPDATEABLE_NODE_CREATION_REPLAY_H_

#include <stdexcept>

#include "host/NodeInfo.h"
#include "host/NodeTypes.h"
#include "updateable/UpdateableCallbackSource.h"

// For a caller that would drop the node at once: makes the calls that
// source.createUpdateableObject(info, modelData) makes outside the node
// itself, in the same order and under the same handler, and builds no node.
// That is info.type(); for a "CBCK" info, info.name() and the pool's
// getCallback(), whose callback is released again. A std::runtime_error (or
// a class derived from it) from any of them is dropped, as node creation
// drops it; any other exception passes to the caller.
class NodeCreationReplay {
 public:
  static void replay(UpdateableCallbackSource const& source, NodeInfo const& info) {
    try {
      if (info.type() != kCallbackNodeType)
        return;
      source.callbackPool.getCallback(info.name());
    } catch (std::runtime_error const&) {
    }
  }
};

#endif  // VORN_UPDATEABLE_NODE_CREATION_REPLAY_H_
