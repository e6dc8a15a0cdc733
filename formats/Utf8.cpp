/*
 * Validates UTF-8 by walking the text one sequence at a time, with the lead byte fixing the length
 * and the bounds of the second byte.
 */
#include "formats/Utf8.h"

namespace {

// An index past the end counts as out of range, so a sequence cut short fails without a read
// beyond the text.
bool inRange(std::string_view text, std::size_t i, unsigned char low, unsigned char high) {
  if (i >= text.size())
    return false;
  unsigned char const byte = static_cast<unsigned char>(text[i]);
  return byte >= low && byte <= high;
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  // The ranges of the second byte are those of the UTF-8 definition; they
  // rule out overlong forms, surrogates and code points above U+10FFFF.
  unsigned char const lead = static_cast<unsigned char>(text[at]);
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // With lead 0xE0, a second byte of 0x80 is refused, as it would be overlong.
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (!inRange(text, at + 1, low, high))
    return 0;
  // Later bytes have the full range; a two-byte sequence skips this loop.
  for (std::size_t k = 2; k < length; ++k) {
    if (!inRange(text, at + k, 0x80, 0xBF))
      return 0;
  }
  return length;
}

bool isUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // ASCII is stepped over here because utf8SequenceLength answers 0 for it, which below means
    // invalid.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    std::size_t const length = utf8SequenceLength(text, at);
    if (length == 0)
      return false;
    at += length;
  }
  return true;
}
