#ifndef VORN_MODEL_PLAIN_TEXT_H_
#define VORN_MODEL_PLAIN_TEXT_H_

#include <string>

// The alternative of a real parameter given as text the host keeps verbatim.
// It is not an expression.
struct PlainText {
  std::string text;

  bool operator==(PlainText const& other) const { return text == other.text; }
};

#endif  // VORN_MODEL_PLAIN_TEXT_H_
