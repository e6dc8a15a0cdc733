#ifndef VORN_HOST_NODE_TYPES_H_
#define VORN_HOST_NODE_TYPES_H_

// The node types of the dependency graph that plug-ins and host share.

/// A callback node, named by its callback's name.
inline constexpr char kCallbackNodeType[] = "CBCK";

/// An expression-parameter node, named by ParameterPath::str().
inline constexpr char kExpressionNodeType[] = "EXRF";

#endif  // VORN_HOST_NODE_TYPES_H_
