#ifndef VORN_MODEL_EXPRESSION_H_
#define VORN_MODEL_EXPRESSION_H_

#include <string>

// The alternative of a real, integer or logical parameter whose value is given
// by an expression. Only which alternative a parameter holds matters to the
// expression test; `text` is never read, and an empty text still counts.
struct Expression {
  std::string text;

  bool operator==(Expression const& other) const { return text == other.text; }
};

#endif  // VORN_MODEL_EXPRESSION_H_
