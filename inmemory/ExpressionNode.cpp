/*
 * Answers for a parameter's node from stored data alone: updating always succeeds without work,
 * and its reads are its parents.
 */
#include "inmemory/ExpressionNode.h"

UpdateStatus ExpressionNode::update() {
  return UpdateStatus{kUpdateSucceeded, std::string()};
}

std::vector<NodeInfo> ExpressionNode::findParents() const {
  return reads_;
}

void ExpressionNode::collect(IUpdateableInfoCollector&) {}

std::string ExpressionNode::debugInfo() const {
  return "expression parameter " + name_;
}
