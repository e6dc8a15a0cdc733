#ifndef VORN_FORMATS_UTF8_H_
#define VORN_FORMATS_UTF8_H_

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence of two or more bytes that starts at
// `at` in `text`, or 0 when none starts there (an ASCII byte, a byte that
// cannot lead, a sequence cut short, an overlong form, a surrogate or a code
// point above U+10FFFF). REQUIRES: at < text.size().
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

// Whether all of `text` is valid UTF-8.
bool isUtf8(std::string_view text);

#endif  // VORN_FORMATS_UTF8_H_
