#ifndef VORN_TESTS_SUPPORT_UPDATEABLE_CALLBACK_TEST_PEER_H_
#define VORN_TESTS_SUPPORT_UPDATEABLE_CALLBACK_TEST_PEER_H_

#include <vector>

#include "host/NodeInfo.h"
#include "updateable/UpdateableCallback.h"

// Lets tests reach the private members of an UpdateableCallback.
class UpdateableCallbackTestPeer {
 public:
  static void doFindParents(UpdateableCallback const& node, std::vector<NodeInfo>& foundParents) {
    node.doFindParents(foundParents);
  }

  // The parents list the node holds, without a fresh discovery.
  static std::vector<NodeInfo> const& storedParents(UpdateableCallback const& node) {
    return node.parents;
  }
};

#endif  // VORN_TESTS_SUPPORT_UPDATEABLE_CALLBACK_TEST_PEER_H_
