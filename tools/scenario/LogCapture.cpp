#include "tools/scenario/LogCapture.h"

void LogCapture::clear() {
  lines_.clear();
  current_.clear();
}

LogCapture::int_type LogCapture::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return traits_type::not_eof(c);
  char const ch = traits_type::to_char_type(c);
  if (ch == '\n') {
    lines_.push_back(Line{current_, counter_()});
    current_.clear();
  } else {
    current_ += ch;
  }
  return c;
}
