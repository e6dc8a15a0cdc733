/*
 * Gathers written characters into one pending text, which is stamped and kept as a line once a
 * newline arrives alone or ends a write.
 */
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
    end();
  } else {
    current_ += ch;
  }
  return c;
}

std::streamsize LogCapture::xsputn(char const* text, std::streamsize count) {
  if (count == 0)
    return 0;
  std::size_t const size = static_cast<std::size_t>(count);
  // Only the last character is checked, so "a\nb\n" in one write becomes the single line "a\nb".
  bool const ended = text[size - 1] == '\n';
  current_.append(text, ended ? size - 1 : size);
  if (ended)
    end();
  return count;
}

void LogCapture::end() {
  lines_.push_back(Line{current_, counter_()});
  if (copy_)
    *copy_ << current_ << '\n';
  // Cleared last, because the copy above still reads it.
  current_.clear();
}
