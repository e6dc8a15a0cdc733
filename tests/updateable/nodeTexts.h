#ifndef VORN_TESTS_UPDATEABLE_NODE_TEXTS_H_
#define VORN_TESTS_UPDATEABLE_NODE_TEXTS_H_

#include <string>
#include <vector>

#include "host/NodeInfo.h"

// "TYPE name" for each node, in order, so that test failures print readably.
inline std::vector<std::string> nodeTexts(std::vector<NodeInfo> const& nodes) {
  std::vector<std::string> texts;
  for (NodeInfo const& node : nodes)
    texts.push_back(node.type() + " " + node.name());
  return texts;
}

#endif  // VORN_TESTS_UPDATEABLE_NODE_TEXTS_H_
